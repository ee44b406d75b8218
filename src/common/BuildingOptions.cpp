#include "common/BuildingOptions.h"

#include "common/L10n.h"

#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace BuildingOptions {

#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("BuildingOptions", name, english)
#include "common/BuildingOptions_Table.inc"
#undef MQ_TEXT

void SetHelpMenu(QMenuBar* menuBar) {
    QMenu* help = menuBar ? menuBar->findChild<QMenu*>(QStringLiteral("HelpMenu")) : nullptr;
    if (help == nullptr) {
        throw std::invalid_argument("BuildingOptions::SetHelpMenu: the menu bar has no HelpMenu");
    }
    help->addSeparator();
}

} // namespace BuildingOptions
