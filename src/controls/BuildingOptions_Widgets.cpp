/*
 * Finds the Help menu among the bar's descendants by object name, not by its title, and ends it
 * with a separator.
 */
#include "controls/BuildingOptions_Widgets.h"

#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace BuildingOptions {

void SetHelpMenu(QMenuBar* menuBar) {
    QMenu* help = menuBar ? menuBar->findChild<QMenu*>(QStringLiteral("HelpMenu")) : nullptr;
    if (help == nullptr) {
        throw std::invalid_argument("BuildingOptions::SetHelpMenu: the menu bar has no HelpMenu");
    }
    help->addSeparator();
}

} // namespace BuildingOptions
