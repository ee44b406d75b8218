#pragma once

// The sound pop-up menus of the preferences.

class QComboBox;

namespace SoundUtil {

// Appends one row per sound, the display names in table order, so that the
// row index is the sound index. Neither clears the menu nor adds a "none" row.
void InitPmSound(QComboBox* popup);

} // namespace SoundUtil
