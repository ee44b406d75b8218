#pragma once

// The Help menu's last separator, for the builds that list their own items
// after the About item.

class QMenuBar;

namespace BuildingOptions {

// Appends a separator as the last item of the menu bar's Help menu (its child
// menu named "HelpMenu"), after the About item. Each call adds one. Throws
// std::invalid_argument when there is no menu bar or no Help menu, leaving the
// menus unchanged.
void SetHelpMenu(QMenuBar* menuBar);

} // namespace BuildingOptions
