// The application's menu commands and its step of the menu enabling. Each
// command looks up the window it acts on when it runs: the front document
// window (any class of document kind), the front main window (a document
// window only), or the window heading the list. The windows are known
// through the registry, which keeps them in front-to-back order.
//
// Save and Print are the document window's own commands (its table answers
// them while it is in front), so the application binds neither.

#include "core/App.h"

#include "controls/CC1Button.h"
#include "controls/General_Utilities_Widgets.h"
#include "core/MenuEnabling.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "stampeditor/wRoundStamp.h"
#include "stampeditor/wStamps.h"
#include "tools/wPicConverter.h"
#include "windowkit/MenuBar1.h"
#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

MenuEnabling::Front FrontOf(const QWidget* window) {
    using MenuEnabling::Front;
    if (!window)
        return Front::None;
    if (WindowRegistry::IsA(window, "wMain"))
        return Front::DocWindow;
    if (WindowRegistry::IsA(window, "wRoundStamp"))
        return Front::RoundStamp;
    if (WindowRegistry::IsA(window, "wStamps"))
        return Front::StampLibrary;
    if (WindowRegistry::IsA(window, "wPicConverter"))
        return Front::PicConverter;
    if (WindowRegistry::IsA(window, "wTheDocList"))
        return Front::DocList;
    return Front::Other;
}

} // namespace

void App::AddMenuHandlers() {
    KeyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    // The stamp editor: the one editor window, made on first use.
    // The editor works with the installed program state: the application's
    // own, or a test's.
    ShowStampLibrary = [] {
        WindowRegistry::BringForward(wStamps::instance(CurrentApp(), CurrentApp()));
    };
    // The picture converter: the one window, made on first use with the menus.
    ShowPicConverter = [] {
        WindowRegistry::BringForward(wPicConverter::instance(
            CurrentApp(), [](QWidget* window) { return MenuBar1::instance()->AttachTo(window); }));
    };
    MenuHandlers& table = MenuBar1::instance()->ApplicationHandlers();
    const auto bind = [this, &table](const char* name, bool (App::*command)(),
                                     std::function<bool()> available = {}) {
        table.Bind(
            QLatin1String(name), [this, command] { (this->*command)(); }, std::move(available));
    };
    // A command whose window comes with other work answers once its hook is
    // set.
    const auto hooked = [](const auto& hook) {
        return [&hook] { return static_cast<bool>(hook); };
    };
    const auto frontIs = [this](const char* className) {
        return [this, className] {
            const QWidget* front = GetFrontMostDocumentWindow();
            return front && WindowRegistry::IsA(front, className);
        };
    };
    bind("MenuAbout", &App::_MenuAbout_Action, hooked(MakeAboutWindow));
    bind("MenuPref", &App::_MenuPref_Action,
         [this] { return MakePreferencesWindow || IsPrefWindowOpen(); });
    bind("MenuClose", &App::_MenuClose_Action,
         [] { return WindowRegistry::instance().Head() != nullptr; });
    bind("MenuOpen", &App::_MenuOpen_Action);
    bind("MenuHelp", &App::_MenuHelp_Action);
    bind("MenuDocList", &App::_MenuDocList_Action);
    bind("MenuCheckForUpdate", &App::_MenuCheckForUpdate_Action, hooked(TestForUpdate));
    bind("MenuSelectStamps", &App::_MenuSelectStamps_Action, frontIs("wMain"));
    bind("MenuQuit", &App::_MenuQuit_Action);
    bind("MenuInformations", &App::_MenuInformations_Action, hooked(ShowInformations));
    bind("MenuRoundStamp", &App::_MenuRoundStamp_Action);
    bind("MenuGestionTampon", &App::_MenuGestionTampon_Action, hooked(ShowStampLibrary));
    bind("MenuStampOne", &App::_MenuStampOne_Action,
         [docWindow = frontIs("wMain"), docList = frontIs("wTheDocList")] {
             return docWindow() || docList();
         });
    bind("MenuPicConverter", &App::_MenuPicConverter_Action, hooked(ShowPicConverter));
    bind("EditClear", &App::_EditClear_Action, frontIs("wMain"));
    bind("MenuReNumberStamps", &App::_MenuReNumberStamps_Action,
         [this] { return ShowReNumberStamps && GetFrontMostMainWindow(); });
    bind("MenuInterfaceSettings", &App::_MenuInterfaceSettings_Action);
    table.EnableMenuItems = [this] { Event_EnableMenuItems(); };
}

// ---- The front windows ----

QWidget* App::GetFrontMostDocumentWindow() const {
    return WindowRegistry::instance().FrontMostDocumentWindow();
}

wMain* App::GetFrontMostMainWindow() const {
    return qobject_cast<wMain*>(WindowRegistry::instance().FrontMost("wMain"));
}

QWidget* App::IsPrefWindowOpen() const {
    return WindowRegistry::instance().FirstOf("wPalette");
}

bool App::UnableToSaveHelpDoc(const wMain& window) {
    return IsHelpDocName(QFileInfo(window.TheSourceFile()).fileName());
}

// ---- The commands ----

bool App::_MenuAbout_Action() {
    if (!MakeAboutWindow)
        return true;
    const QPointer<QDialog> about = MakeAboutWindow();
    if (!about)
        return true;
    const QPointer<QWidget> front = GetFrontMostDocumentWindow();
    if (front)
        General_Utilities::WinCenter(front, about);
    about->exec();
    if (about)
        about->deleteLater();
    if (front)
        WindowRegistry::BringForward(front);
    return true;
}

bool App::_MenuPref_Action() {
    if (QWidget* open = IsPrefWindowOpen())
        WindowRegistry::BringForward(open);
    else if (MakePreferencesWindow)
        MakePreferencesWindow();
    return true;
}

bool App::_MenuClose_Action() {
    const QList<QWidget*> windows = WindowRegistry::instance().Windows();
    if (windows.isEmpty())
        return true;
    QWidget* target = windows.first();
    // The floating information window heads the list while the user works
    // in the window behind it: that window is the one to close.
    if (WindowRegistry::IsA(target, "wInfo") && !target->isActiveWindow())
        target = windows.size() > 1 ? windows.at(1) : nullptr;
    // The window's own close handling runs (a document with unsaved changes
    // asks first, and may stay open).
    if (target)
        target->close();
    return true;
}

bool App::_MenuOpen_Action() {
    OpenNewDoc();
    return true;
}

bool App::_MenuHelp_Action() {
    OpenHelpDoc();
    return true;
}

bool App::_MenuDocList_Action() {
    OpenDocList();
    return true;
}

bool App::_MenuCheckForUpdate_Action() {
    if (TestForUpdate)
        TestForUpdate(true);
    return true;
}

bool App::_MenuSelectStamps_Action() {
    auto* window = qobject_cast<wMain*>(GetFrontMostDocumentWindow());
    if (!window)
        return true;
    // Shift held deselects every stamp; every page is walked, not only the
    // one shown. Selection is no change of the document: nothing is marked
    // modified or recorded for undo.
    const bool select = !(KeyboardModifiers && (KeyboardModifiers() & Qt::ShiftModifier));
    const DocumentModel& document = window->doc();
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const auto& stamp : document.stamps(page)->ThePictures) {
            if (stamp)
                stamp->IsSelected = select;
        }
    }
    window->update();
    window->MyMacPdfCC()->WinDisplayCanvas1->update();
    return true;
}

bool App::_MenuQuit_Action() {
    // Every window's own close handling runs first, as for any quit: a
    // window that keeps its unsaved changes by refusing to close keeps the
    // program running, and nothing is lost. Document windows go first (a
    // working window of the document list only when the user has shown
    // it); the list comes next, asks its one save-all question for all its
    // documents and closes its working windows itself, so that saving them
    // all still writes through them.
    const bool listOpen = wDocList && !wDocList->IsClosing();
    if (!wMain::CloseAllForQuit(listOpen))
        return true;
    if (listOpen && !wDocList->close())
        return true;
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : WindowRegistry::instance().Windows())
        windows << window;
    for (const QPointer<QWidget>& window : std::as_const(windows)) {
        if (window && window->isVisible() && !window->close())
            return true;
    }
    QCoreApplication::exit(0);
    return true;
}

bool App::_MenuInformations_Action() {
    if (ShowInformations)
        ShowInformations();
    return true;
}

bool App::_MenuRoundStamp_Action() {
    WindowRegistry::BringForward(wRoundStamp::instance(CurrentApp(), CurrentApp()));
    return true;
}

bool App::_MenuGestionTampon_Action() {
    if (ShowStampLibrary)
        ShowStampLibrary();
    return true;
}

bool App::_MenuStampOne_Action() {
    QWidget* front = GetFrontMostDocumentWindow();
    if (auto* window = qobject_cast<wMain*>(front)) {
        window->BStampOneAction();
    } else if (auto* list = qobject_cast<wTheDocList*>(front)) {
        // Exactly what the list's Stamp button does, and only while it is
        // enabled (the list holds documents).
        if (list->CCTampon()->isEnabled())
            emit list->CCTampon()->Action();
    }
    return true;
}

bool App::_MenuPicConverter_Action() {
    if (ShowPicConverter)
        ShowPicConverter();
    return true;
}

bool App::_EditClear_Action() {
    if (auto* window = qobject_cast<wMain*>(GetFrontMostDocumentWindow())) {
        window->EditClear_Action();
        window->UpdateTamponMultiple();
    }
    return true;
}

bool App::_MenuReNumberStamps_Action() {
    if (wMain* window = GetFrontMostMainWindow(); window && ShowReNumberStamps)
        ShowReNumberStamps(*window);
    return true;
}

// ---- Enabling ----

void App::Event_EnableMenuItems() {
    MenuEnabling::Facts facts;
    QWidget* front = GetFrontMostDocumentWindow();
    facts.front = FrontOf(front);
    if (!front) {
        const QWidget* head = WindowRegistry::instance().Head();
        facts.headIsPreferences = head && WindowRegistry::IsA(head, "wPalette");
    } else if (const auto* window = qobject_cast<const wMain*>(front)) {
        facts.stampCount = window->GetNumberOfStampsInDoc();
        facts.helpDocument = UnableToSaveHelpDoc(*window);
        facts.shift = KeyboardModifiers && (KeyboardModifiers() & Qt::ShiftModifier);
        facts.scanFound = MenuEnabling::SelectionScan(window->doc(), facts.shift);
    } else if (const auto* list = qobject_cast<const wTheDocList*>(front)) {
        facts.docListStampEnabled = list->CCTampon()->isEnabled();
    }
    MenuBar1* bar = MenuBar1::instance();
    for (const MenuEnabling::Setting& setting : MenuEnabling::Refresh(facts)) {
        QAction* item = bar->Item(setting.item);
        if (!item)
            continue;
        // An item is enabled only while something answers it: a command
        // whose window is still to come stays off.
        if (setting.enabled)
            item->setEnabled(*setting.enabled && bar->Answered(setting.item));
        if (setting.uncheck)
            item->setChecked(false);
        if (setting.caption)
            item->setText(*setting.caption);
    }
}
