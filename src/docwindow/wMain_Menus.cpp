// Activation and the shared menu bar. Every window shows the one MenuBar1.
// The window binds the items it answers in its own table (AddMenuHandlers),
// which the menu bar asks only while this window is the front document
// window; an item that nothing answers is disabled by the menus' automatic
// state, so no item is enabled without doing anything. The window's own
// enabling step (Event_EnableMenuItems) runs last in every enabling pass
// while it is in front, and sets the items it serves from its own state. The
// page commands of the toolbar (zoom, rotate, delete the page) are here too.

#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "controls/CC1Button.h"
#include "controls/StampyMenu.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "windowkit/GestionMenuFenetre.h"
#include "windowkit/MenuBar1.h"
#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace {

// The View items, by the page view's mode (0 page only, 1 thumbnails, 2 table
// of contents).
const char* const kViewItems[] = {"PresentationContents", "PresentationThumNail",
                                  "PresentationTOC"};

void SetEnabled(const char* name, bool enabled) {
    if (QAction* item = wMain::MenuItem(QLatin1String(name)))
        item->setEnabled(enabled);
}

} // namespace

QAction* wMain::MenuItem(const QString& name) {
    return MenuBar1::instance()->Item(name);
}

bool wMain::isFrontWindow() const {
    return WindowRegistry::instance().FrontMostDocumentWindow() == this;
}

void wMain::AddMenuHandlers() {
    auto* handlers = new MenuHandlers(this);
    // Each item this window answers, by name; a handler's result is not
    // looked at: the window answered the item.
    const auto bind = [this, handlers](const char* name, auto handler) {
        handlers->Bind(QLatin1String(name), [this, handler] { (this->*handler)(); });
    };
    bind("MenuEditUndo", &wMain::_MenuEditUndo_Action);
    bind("MenuEditRedo", &wMain::_MenuEditRedo_Action);
    bind("PresentationContents", &wMain::_PresentationContents_Action);
    bind("PresentationThumNail", &wMain::_PresentationThumNail_Action);
    bind("PresentationTOC", &wMain::_PresentationTOC_Action);
    bind("MenuSave", &wMain::_MenuSave_Action);
    bind("MenuPrint", &wMain::_MenuPrint_Action);
    bind("MenuReNumberStamps", &wMain::_MenuReNumberStamps_Action);
    handlers->EnableMenuItems = [this] { Event_EnableMenuItems(); };
}

void wMain::Event_Activate() {
    RefreshDocInfos();
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp) {
        // Another window may have changed the shared preset's values.
        ShowCounter();
        TFPrefix->setText(preset->CounterPrefix);
        TFSuffix->setText(preset->CounterSuffix);
        host_.MakePresetCurrent(preset->ID);
    }
    GestionMenuFenetre::CheckWindowInMenu(this);
    SetFocusToCCVavUdo();
    UpdateTF();
    markViewMode();
    StampyModule::BtnLoadStampyMenu(*CCTampon);
    Event_EnableMenuItems();
}

void wMain::Event_EnableMenuItems() {
    for (const char* name : kViewItems)
        SetEnabled(name, true);
    const UndoManager& undo = doc_->TheUndoManager();
    const auto last = static_cast<qint64>(undo.UndoActionArray().size()) - 1;
    SetEnabled("MenuEditUndo", last >= 0);
    SetEnabled("MenuEditRedo", last >= 0 && undo.UndoCurrentIndice() < last);
    bool selected = false;
    for (int i = 0; i < doc_->pageCount() && !selected; ++i) {
        for (const auto& stamp : doc_->stamps(i)->ThePictures)
            selected = selected || (stamp && stamp->IsSelected);
    }
    // A text field with a selection answers Clear as well.
    SetEnabled("EditClear", selected || MenuBar1::TextFieldFor(QStringLiteral("EditClear")));
    // The window answers Re-Number itself: there is something to renumber
    // from two stamps on.
    SetEnabled("MenuReNumberStamps", GetNumberOfStampsInDoc() >= 2);
}

void wMain::markViewMode() {
    const int mode = std::clamp(view_->ViewNumber, 0, 2);
    MenuChecked(QLatin1String(kViewItems[mode]));
}

void wMain::MenuChecked(const QString& itemName) {
    for (const char* name : kViewItems) {
        if (QAction* item = MenuItem(QLatin1String(name)))
            item->setChecked(itemName == QLatin1String(name));
    }
}

bool wMain::_MenuEditUndo_Action() {
    doc_->TheUndoManager().UndoAction();
    view_->update();
    view_->WinDisplayCanvas1->update();
    Event_EnableMenuItems();
    return true;
}

bool wMain::_MenuEditRedo_Action() {
    doc_->TheUndoManager().RedoAction();
    view_->update();
    view_->WinDisplayCanvas1->update();
    Event_EnableMenuItems();
    return true;
}

bool wMain::_PresentationContents_Action() {
    view_->HandleViewMenu(0);
    MenuChecked(QLatin1String(kViewItems[0]));
    return true;
}

bool wMain::_PresentationThumNail_Action() {
    view_->HandleViewMenu(1);
    MenuChecked(QLatin1String(kViewItems[1]));
    return true;
}

bool wMain::_PresentationTOC_Action() {
    view_->HandleViewMenu(2);
    MenuChecked(QLatin1String(kViewItems[2]));
    return true;
}

void wMain::EditClear_Action() {
    ClearStamps();
    UpdateTamponMultiple();
    Event_EnableMenuItems();
}

void wMain::SetFocusToCCVavUdo() {
    view_->WinDisplayCanvas1->setFocus(Qt::OtherFocusReason);
}

void wMain::CCZoom_Action(int segment) {
    const double scale = view_->ScaleFactor();
    if (segment == 1)
        view_->SetScaleFactor(scale * 1.1);
    else if (segment == 2)
        view_->SetScaleFactor(1.0);
    else if (segment == 3)
        view_->SetScaleFactor(scale / 1.1);
}

void wMain::CCPivoter_Action() {
    view_->RotatePage();
    RefreshDocInfos();
}

void wMain::CCDeletePage_Action() {
    deletePageShown();
}

void wMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    else if (event->type() == QEvent::WindowTitleChange)
        keepTitleMark();
}

void wMain::keepTitleMark() {
    // A title given by the opener (the file's name) gets the place of the
    // unsaved-changes mark; a file name's control characters are dropped.
    QString title = windowTitle();
    title.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    if (!title.contains(QLatin1String("[*]")))
        title += QLatin1String("[*]");
    if (title != windowTitle())
        setWindowTitle(title);
}
