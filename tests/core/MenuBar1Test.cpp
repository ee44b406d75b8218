// The menu bar: every menu and item with its caption and shortcut, the shared
// actions, and the Help menu after the start-up changes.

#include "windowkit/MenuBar1.h"

#include "common/BuildingOptions.h"
#include "controls/BuildingOptions_Widgets.h"
#include "core/Veltrane.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One expected row of the menu bar. The menu and item are given by object name, not by caption, so
// a caption can change without breaking the lookup. An empty shortcut means that the item must
// have none.
struct ItemCase {
    const char* menu;
    const char* name;
    const char* caption; // nullptr: a separator
    const char* shortcut;
};

// The row order matters as well as the content: ItemsStandInTableOrderWithinTheirMenus builds its
// expected lists by reading this table from top to bottom. WindowMenu has no rows because it is
// expected to be empty. Adding or removing a row also changes the totals checked at the end of
// EveryItemHasItsCaptionShortcutAndPlace.
const ItemCase kItems[] = {
    {"FileMenu", "MenuOpen", "Open...", "Ctrl+O"},
    {"FileMenu", "MenuClose", "Close", "Ctrl+W"},
    {"FileMenu", "MenuSave", "Save...", "Ctrl+S"},
    {"FileMenu", "UntitledSeparator", nullptr, ""},
    {"FileMenu", "MenuInformations", "Informations", "Ctrl+I"},
    {"FileMenu", "UntitledSeparator1", nullptr, ""},
    {"FileMenu", "MenuPrint", "Print...", "Ctrl+P"},
    {"FileMenu", "UntitledSeparator2", nullptr, ""},
    {"FileMenu", "MenuQuit", "Quit", "Ctrl+Q"},
    {"EditMenu", "MenuEditUndo", "Undo", "Ctrl+Z"},
    {"EditMenu", "MenuEditRedo", "Redo", "Ctrl+Shift+Z"},
    {"EditMenu", "UntitledMenu1", nullptr, ""},
    {"EditMenu", "EditCut", "Cut", "Ctrl+X"},
    {"EditMenu", "EditCopy", "Copy", "Ctrl+C"},
    {"EditMenu", "EditPaste", "Paste", "Ctrl+V"},
    {"EditMenu", "EditClear", "Clear", ""},
    {"EditMenu", "UntitledMenu0", nullptr, ""},
    {"EditMenu", "EditSelectAll", "Select All", "Ctrl+A"},
    {"EditMenu", "MenuStampOne", "Stamp", "Ctrl+T"},
    {"EditMenu", "MenuSelectStamps", "Select all stamps", ""},
    {"EditMenu", "MenuReNumberStamps", "Re-Number  stamps...", ""},
    {"EditMenu", "UntitledSeparator4", nullptr, ""},
    {"EditMenu", "MenuPref", "Preferences", "Ctrl+,"},
    {"PresentationMenu", "PresentationContents", "Contents", ""},
    {"PresentationMenu", "PresentationThumNail", "Thumbnails", ""},
    {"PresentationMenu", "PresentationTOC", "Table of Contents", ""},
    {"ToolsMenu", "MenuDocList", "Documents List", "Ctrl+D"},
    {"ToolsMenu", "MenuRoundStamp", "Create a stamp...", ""},
    {"ToolsMenu", "MenuGestionTampon", "Stamps Library", "Ctrl+B"},
    {"ToolsMenu", "MenuPicConverter", "Pictures to Pdf...", ""},
    {"HelpMenu", "MenuHelp", "Marquillo Help", ""},
    {"HelpMenu", "UntitledSeparator0", nullptr, ""},
    {"HelpMenu", "MenuCheckForUpdate", "Check for update...", ""},
    {"HelpMenu", "MenuAbout", "About Marquillo", ""},
};

// Keeps the order of the actions and gives an empty string for one without a name, so comparing
// two results checks position and count too.
QStringList Names(const QList<QAction*>& actions) {
    QStringList names;
    for (const QAction* action : actions) {
        names << action->objectName();
    }
    return names;
}

TEST(MenuBar1, HoldsTheSixMenusInOrder) {
    const MenuBar1* bar = MenuBar1::instance();
    EXPECT_EQ(Names(bar->actions()), QStringList({"FileMenu", "EditMenu", "WindowMenu",
                                                  "PresentationMenu", "ToolsMenu", "HelpMenu"}));
    // Captions are compared apart from the object names because the two differ: PresentationMenu,
    // for example, is shown as "View".
    QStringList captions;
    for (const QAction* menu : bar->actions()) {
        captions << menu->text();
        EXPECT_TRUE(menu->shortcut().isEmpty());
    }
    EXPECT_EQ(captions, QStringList({"File", "Edit", "Window", "View", "Tools", "Help"}));
    EXPECT_TRUE(bar->Menu(QStringLiteral("WindowMenu"))->actions().isEmpty());
}

TEST(MenuBar1, EveryItemHasItsCaptionShortcutAndPlace) {
    const MenuBar1* bar = MenuBar1::instance();
    int commands = 0;
    int separators = 0;
    for (const ItemCase& item : kItems) {
        // Adds the item's name to a failure message, since the checks below are the same for each
        // row.
        SCOPED_TRACE(item.name);
        QAction* action = bar->Item(QLatin1String(item.name));
        // An ASSERT, because the lines below dereference the action; a missing item ends the test
        // here.
        ASSERT_NE(action, nullptr);
        // Only membership is checked here, so this still holds for HelpMenu after the start-up
        // changes have appended a separator to it.
        EXPECT_TRUE(bar->Menu(QLatin1String(item.menu))->actions().contains(action));
        EXPECT_TRUE(action->isVisible());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isChecked());
        if (item.caption == nullptr) {
            EXPECT_TRUE(action->isSeparator());
            ++separators;
            // A separator has no caption or shortcut to compare, so the rest of the loop is for
            // commands only.
            continue;
        }
        ++commands;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        // The portable form is the same on every platform and in every language, so it can be
        // compared with the table's plain "Ctrl+Shift+Z".
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText),
                  QString::fromUtf8(item.shortcut));
    }
    // The commands add up as File 6, Edit 11, View 3, Tools 4 and Help 3; the separators as File
    // 3, Edit 3 and Help 1.
    EXPECT_EQ(commands, 27);
    EXPECT_EQ(separators, 7);
}

TEST(MenuBar1, ItemsStandInTableOrderWithinTheirMenus) {
    const MenuBar1* bar = MenuBar1::instance();
    // HelpMenu is left out because ChangeMenuItems adds a separator to the shared bar that the
    // table does not list, so an exact comparison would depend on which test ran first.
    for (const char* menu : {"FileMenu", "EditMenu", "PresentationMenu", "ToolsMenu"}) {
        QStringList expected;
        for (const ItemCase& item : kItems) {
            // Compares the text, as equal string literals need not share one address.
            if (qstrcmp(item.menu, menu) == 0) {
                expected << QLatin1String(item.name);
            }
        }
        EXPECT_EQ(Names(bar->Menu(QLatin1String(menu))->actions()), expected) << menu;
    }
}

TEST(MenuBar1, CmdBecomesCtrlAndARepeatedModifierCountsOnce) {
    EXPECT_EQ(MenuBar1::ShortcutFromText(QStringLiteral("Cmd+Cmd+Q")),
              QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(MenuBar1::ShortcutFromText(QStringLiteral("Cmd+Shift+Z")),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Empty text gives an empty sequence, not an error.
    EXPECT_TRUE(MenuBar1::ShortcutFromText(QString()).isEmpty());
}

TEST(MenuBar1, WindowsShareTheSameActions) {
    QMainWindow first, second;
    first.setMenuBar(MenuBar1::instance()->AttachTo(&first));
    second.setMenuBar(MenuBar1::instance()->AttachTo(&second));
    QAction* save = MenuBar1::instance()->Item(QStringLiteral("MenuSave"));
    save->setEnabled(false);
    // The lists hold pointers, so equality means the very same action objects, not lookalikes.
    EXPECT_EQ(first.menuBar()->actions(), second.menuBar()->actions());
    EXPECT_EQ(first.menuBar()->findChildren<QAction*>().size(), 0); // nothing copied
    EXPECT_FALSE(save->isEnabled());
    // The bar is one instance for the whole process, and EveryItemHasItsCaptionShortcutAndPlace
    // expects each item enabled, so the state is put back.
    save->setEnabled(true);
}

TEST(MenuBar1, HelpMenuAfterStartUpEndsWithAnUnnamedSeparator) {
    MenuBar1* bar = MenuBar1::instance();
    // Taken before the changes, since the check below is for exactly one added action. That needs
    // a bar on which ChangeMenuItems has not yet run in this process.
    const qsizetype before = bar->Menu(QStringLiteral("HelpMenu"))->actions().size();
    BuildingOptions::SetHelpMenu(bar);
    Veltrane::ChangeMenuItems(bar);
    const QList<QAction*> help = bar->Menu(QStringLiteral("HelpMenu"))->actions();
    ASSERT_EQ(help.size(), before + 1);
    // Guards the indexing below: the four Help rows of the table plus the new separator make five.
    ASSERT_GE(help.size(), 5);
    EXPECT_EQ(help[0]->text(), QStringLiteral("Marquillo Help"));
    EXPECT_TRUE(help[1]->isSeparator());
    EXPECT_EQ(help[2]->text(), QStringLiteral("Check for update..."));
    EXPECT_TRUE(help[2]->isVisible());
    EXPECT_EQ(help[3]->text(), QStringLiteral("About Marquillo"));
    EXPECT_TRUE(help.last()->isSeparator());
    EXPECT_TRUE(help.last()->objectName().isEmpty());

    Veltrane::ChangeMenuItems(bar); // a second run changes nothing
    // Compares pointers in order, so a second run may neither append another separator nor replace
    // an action.
    EXPECT_EQ(bar->Menu(QStringLiteral("HelpMenu"))->actions(), help);
    EXPECT_EQ(help[0]->text(), QStringLiteral("Marquillo Help"));
}

TEST(MenuBar1, ChangeMenuItemsRefusesABarWithoutHelpMenu) {
    QMenuBar empty;
    EXPECT_THROW(Veltrane::ChangeMenuItems(&empty), std::runtime_error);
    // A null bar is refused with the same exception as one that lacks the menu.
    EXPECT_THROW(Veltrane::ChangeMenuItems(nullptr), std::runtime_error);
}

} // namespace
