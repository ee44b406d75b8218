#pragma once

// The edition's menu changes, applied at every start-up: the titles of the
// Help menu's help and about items, and the update item shown.

class QMenuBar;

namespace Veltrane {

// Sets the captions of MenuHelp and MenuAbout in the menu bar's HelpMenu and
// makes MenuCheckForUpdate visible. Throws std::runtime_error when the menu
// or one of the items is missing, changing nothing.
void ChangeMenuItems(QMenuBar* menuBar);

} // namespace Veltrane
