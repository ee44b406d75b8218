/*
 * Builds the shared menus and offers the lookups, window bars and shortcut parsing that work on
 * them. The constructor runs the six menu builders, creates the application's handler table and
 * only then connects the commands, which need both. Each builder passes a table of entries to
 * BuildMenu, which gives every action its object name; Item and Menu later search by that name, so
 * it has to be unique among the actions or menus.
 */
#include "windowkit/MenuBar1.h"

#include "common/BuildingOptions.h"
#include "common/L10n.h"
#include "common/MenuStrings.h"
#include "common/Strings.h"
#include "windowkit/MenuHandlers.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The holder outlives the bar: after destroy() it is empty, and the next instance() builds a new
// bar with new menus, so pointers into the old one must not be kept.
std::unique_ptr<MenuBar1>& Instance() {
    static std::unique_ptr<MenuBar1> instance;
    return instance;
}

// One entry of a menu. An empty caption function makes a separator.
struct Entry {
    const char* name;
    std::function<QString()> caption;
    const char* shortcut;
    // NoRole replaces Qt's default, under which macOS may move an item to the application menu
    // because of its caption.
    QAction::MenuRole role = QAction::NoRole;
};

QMenu* BuildMenu(QMenuBar* bar, const char* name, const QString& caption,
                 const std::vector<Entry>& entries) {
    auto* menu = new QMenu(caption, bar);
    menu->setObjectName(QLatin1String(name));
    // The menu and its action share the name, so Menu finds the one and Item the other.
    menu->menuAction()->setObjectName(QLatin1String(name));
    bar->addMenu(menu);
    for (const Entry& entry : entries) {
        QAction* action = nullptr;
        // A nullptr in the tables becomes an empty std::function, which tests false here.
        if (!entry.caption) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(entry.caption());
            action->setShortcut(MenuBar1::ShortcutFromText(QLatin1String(entry.shortcut)));
            action->setMenuRole(entry.role);
        }
        action->setObjectName(QLatin1String(entry.name));
    }
    return menu;
}

// Default arguments are not part of a function's type, so a caption function called through F
// needs its language passed explicitly. BuildMenu calls the result once, while building.
template <typename F> std::function<QString()> Text(F constant) {
    return [constant] { return constant(QString()); };
}

} // namespace

QString MenuBar1::kFileQuit(const QString& language) {
    return L10n::Text("App", "kFileQuit", "Quit", language);
}

MenuBar1* MenuBar1::instance() {
    auto& instance = Instance();
    if (!instance) {
        // The constructor is private, so make_unique could not call it.
        instance.reset(new MenuBar1);
    }
    return instance.get();
}

void MenuBar1::destroy() {
    Instance().reset();
}

MenuBar1::MenuBar1() {
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    application_ = new MenuHandlers(this);
    ConnectCommands();
}

void MenuBar1::Untitled0() {
    BuildMenu(this, "FileMenu", Strings::kFileMenu(),
              {{"MenuOpen", Text(Strings::kOpen), "Cmd+O"},
               {"MenuClose", Text(Strings::kClose), "Cmd+W"},
               {"MenuSave", Text(Strings::kSave), "Cmd+S"},
               {"UntitledSeparator", nullptr, ""},
               {"MenuInformations", Text(Strings::kInformations), "Cmd+I"},
               {"UntitledSeparator1", nullptr, ""},
               {"MenuPrint", Text(Strings::kPrint), "Cmd+P"},
               {"UntitledSeparator2", nullptr, ""},
               {"MenuQuit", Text(MenuBar1::kFileQuit), "Cmd+Cmd+Q", QAction::QuitRole}});
}

// The names beginning with "Edit" matter: TextFieldFor considers no others, so Cut or Select All
// can go to the focused text field while MenuEditUndo goes straight to the handler tables.
void MenuBar1::Untitled1() {
    BuildMenu(this, "EditMenu", Strings::kEditMenu(),
              {{"MenuEditUndo", Text(Strings::kUndo), "Cmd+Z"},
               {"MenuEditRedo", Text(Strings::kRedo), "Cmd+Shift+Z"},
               {"UntitledMenu1", nullptr, ""},
               {"EditCut", Text(Strings::KEditCut), "Cmd+X"},
               {"EditCopy", Text(Strings::kEditCopy), "Cmd+C"},
               {"EditPaste", Text(Strings::kEditPaste), "Cmd+V"},
               {"EditClear", Text(MenuStrings::kEditClear), ""},
               {"UntitledMenu0", nullptr, ""},
               {"EditSelectAll", Text(Strings::kEditSelectAll), "Cmd+A"},
               {"MenuStampOne", Text(Strings::kStampOne), "Cmd+T"},
               {"MenuSelectStamps", Text(Strings::kSelectAllStamps), ""},
               {"MenuReNumberStamps", Text(Strings::kRenumberStamps), ""},
               {"UntitledSeparator4", nullptr, ""},
               {"MenuPref", Text(Strings::kPreferences), "Cmd+,", QAction::PreferencesRole}});
}

// Starts empty; GestionMenuFenetre looks this menu up by its name and fills it.
void MenuBar1::Untitled2() {
    BuildMenu(this, "WindowMenu", Strings::kWindow(), {});
}

// No QActionGroup ties the three items, so checking one does not uncheck the others; whoever marks
// the mode has to clear them.
void MenuBar1::Untitled3() {
    QMenu* view = BuildMenu(this, "PresentationMenu", Strings::kView(),
                            {{"PresentationContents", Text(Strings::kContents), ""},
                             {"PresentationThumNail", Text(Strings::kThumbNails), ""},
                             {"PresentationTOC", Text(Strings::kTableOfContents), ""}});
    // A one-of-three choice: the front document window marks its view mode.
    for (QAction* item : view->actions())
        item->setCheckable(true);
}

void MenuBar1::Untitled4() {
    BuildMenu(this, "ToolsMenu", Strings::kTools(),
              {{"MenuDocList", Text(Strings::kDocumentsList), "Cmd+D"},
               {"MenuRoundStamp", Text(Strings::kCreateAStamp), ""},
               {"MenuGestionTampon", Text(Strings::kStampLibrary), "Cmd+B"},
               {"MenuPicConverter", Text(Strings::kPicToPdf), ""}});
}

void MenuBar1::Untitled5() {
    BuildMenu(this, "HelpMenu", Strings::kHelp(),
              {{"MenuHelp", Text(BuildingOptions::kHelpMarquillo), ""},
               {"UntitledSeparator0", nullptr, ""},
               {"MenuCheckForUpdate", Text(Strings::kCheckForUpdate), ""},
               {"MenuAbout", Text(BuildingOptions::kAboutMarquillo), "", QAction::AboutRole}});
}

// The search goes through all descendants, which reaches actions owned by the menus. Given a null
// name, findChild would return the first action it meets, hence the test.
QAction* MenuBar1::Item(const QString& name) const {
    return name.isEmpty() ? nullptr : findChild<QAction*>(name);
}

QMenu* MenuBar1::Menu(const QString& name) const {
    return name.isEmpty() ? nullptr : findChild<QMenu*>(name);
}

// The new bar refers to the same menu actions without owning them, so deleting it with its window
// leaves the menus intact. The list is taken once: a menu added to MenuBar1 later does not appear
// in bars already attached.
QMenuBar* MenuBar1::AttachTo(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    for (QAction* menu : actions()) {
        bar->addAction(menu);
    }
    return bar;
}

// The last part is the key, the rest are modifiers. "Cmd+Cmd+Q" splits into Cmd, Cmd and Q; both
// modifiers become Ctrl, the second is dropped, and the result is Ctrl+Q. Since plus separates the
// parts, it cannot itself be the key.
QKeySequence MenuBar1::ShortcutFromText(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    QStringList parts = text.split(QLatin1Char('+'));
    const QString key = parts.takeLast();
    QStringList modifiers;
    for (const QString& part : parts) {
        const QString modifier = part.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0
                                     ? QStringLiteral("Ctrl")
                                     : part;
        if (!modifiers.contains(modifier)) {
            modifiers << modifier;
        }
    }
    modifiers << key;
    // PortableText reads the English modifier names whatever the user's language.
    return QKeySequence(modifiers.join(QLatin1Char('+')), QKeySequence::PortableText);
}
