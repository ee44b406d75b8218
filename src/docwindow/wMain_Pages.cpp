// The page commands of the toolbar that change or pick the page: deleting
// the page shown after the user confirms, the page field (a number or a
// label, then the keyboard focus back to the page), and the tool timer that
// gives the focus back a moment later, outside the field's own event.

#include "common/Strings.h"
#include "common/ToolTimer.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

int wMain::DeletePageConfirmationMessage() {
    return askCaution(Strings::kDeletePage(), Strings::kIrreversibleAction(), Strings::kDelete());
}

void wMain::deletePageShown() {
    const int shown = view_->CurrentPage();
    // The handler keeps the last page itself, not only the disabled button.
    if (doc_->pageCount() <= 1 || !doc_->isValidIndex(shown))
        return;
    if (DeletePageConfirmationMessage() != 1)
        return;
    view_->AnnotationsClose();
    // The model takes the page with its stamps, label and thumbnail; the
    // view shows the page that took its place (or the new last page), and
    // undo records of the page find it gone.
    if (!doc_->removePage(shown))
        return;
    RefreshDocInfos();
    UpdateButtons();
    if (ShowStampAndSplit)
        HandleStampAnSplitWIndow(false);
    if (WorkingWindow)
        UpdateStatusInDocList();
}

bool wMain::TFNumPage_KeyDown(int key) {
    if (key != Qt::Key_Return)
        return false;
    TFNumPageChange(TFNumPage->text());
    TheToolTimerSetFocus();
    return true;
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TFNumPage) {
        if (event->type() == QEvent::KeyPress &&
            TFNumPage_KeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
        if (event->type() == QEvent::FocusOut)
            TFNumPage_LostFocus();
    }
    return QMainWindow::eventFilter(watched, event);
}

void wMain::TFNumPage_LostFocus() {
    TFNumPageChange(TFNumPage->text());
    TheToolTimerSetFocus();
}

void wMain::TheToolTimerSetFocus() {
    TheToolTimer->setInterval(2);
    TheToolTimer->RunOnce(1);
}

void wMain::TheToolTimer_Action() {
    // Action 3 (a yield per page after renumbering) has nothing to do here:
    // the event loop already runs between pages.
    if (TheToolTimer->ActionType == 1)
        SetFocusToCCVavUdo();
}

void wMain::SetFocusToCCPdfWin() {
    // The twin page view is never made here: nothing to focus.
}
