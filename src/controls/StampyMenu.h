#pragma once

// The stamp buttons' preset menus over the preset library: the entries are the
// presets of StampyModule::TheStampies in library order, and the preset in use
// (App.Pref_StampyToUseID, which the application hands over when it installs
// the menus' source) carries the check mark.

#include "controls/CanvasButton.h"

class CC1Button;

namespace StampyModule {

// The library as a preset menu lists it, with the preset of that ID in use.
CanvasButton::PresetList LibraryPresetMenu(qint64 inUseID);

// Rebuilds the preset menu of a stamp button (its icon part's menu), done
// whenever the window that holds it becomes active.
void BtnLoadStampyMenu(CC1Button& button);

} // namespace StampyModule
