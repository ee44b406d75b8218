/*
 * Relabels the help and about items of a menu bar's HelpMenu and shows its update item, finding
 * them by object name. A null menu bar is treated like one without that menu.
 */
#include "core/Veltrane.h"

#include "common/BuildingOptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace Veltrane {

void ChangeMenuItems(QMenuBar* menuBar) {
    QMenu* help = menuBar ? menuBar->findChild<QMenu*>(QStringLiteral("HelpMenu")) : nullptr;
    if (help == nullptr) {
        throw std::runtime_error("Veltrane::ChangeMenuItems: the menu bar has no HelpMenu");
    }
    auto* menuHelp = help->findChild<QAction*>(QStringLiteral("MenuHelp"));
    auto* menuAbout = help->findChild<QAction*>(QStringLiteral("MenuAbout"));
    auto* menuUpdate = help->findChild<QAction*>(QStringLiteral("MenuCheckForUpdate"));
    // The three items are checked before the first is changed, so a throw leaves the menu as it
    // was.
    if (!menuHelp || !menuAbout || !menuUpdate) {
        throw std::runtime_error("Veltrane::ChangeMenuItems: a Help menu item is missing");
    }
    menuHelp->setText(BuildingOptions::kHelpMarquillo());
    menuAbout->setText(BuildingOptions::kAboutMarquillo());
    menuUpdate->setVisible(true);
}

} // namespace Veltrane
