// Rows and their working windows: adding one document, removing one or all,
// the lookups between rows and windows, the status of a row.

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "windowkit/AppHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

// The password check of `file`: the document as it opened, with its password
// when it needs one; nothing when the file is refused (the reason told,
// unless the user cancelled).
std::optional<PdfPasswordCheck> Checked(const ProgramState& state, AppHost& host,
                                        const QString& file) {
    PdfPasswordCheck check = host.Mac_IsPdfEncrypted(file);
    switch (check.result) {
    case PdfPasswordCheck::Result::NotEncrypted:
        // A document that opens without a password passes none on, whatever the check left in the
        // field.
        check.password.clear();
        return check;
    case PdfPasswordCheck::Result::Unlocked:
        return check;
    case PdfPasswordCheck::Result::Cancelled:
        return std::nullopt;
    case PdfPasswordCheck::Result::WrongPassword:
        state.ShowMessage(QFileInfo(file).fileName() + QStringLiteral(": ") +
                          QObject::tr("the password does not open this document."));
        return std::nullopt;
    // NotAPdf leaves the switch for the message below, which also serves a result that has no case
    // of its own.
    case PdfPasswordCheck::Result::NotAPdf:
        break;
    }
    state.ShowMessage(QFileInfo(file).fileName() + QStringLiteral(": ") +
                      QObject::tr("cannot be opened as a PDF."));
    return std::nullopt;
}

} // namespace

// Checks the password, opens the working window, then appends the row. A refusal on the way
// returns false and lists nothing. The window joins TheWorkingWindows before the row is appended,
// because ComputeLBCounter at the end may need a row's window to count its pages.
bool wTheDocList::AddFileToLB(const QString& file) {
    ProgramState& app = state_;
    const QFileInfo info(file);
    const std::optional<PdfPasswordCheck> check = Checked(app, host_, file);
    if (!check)
        return false;
    DocumentToOpen document;
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path stands in.
    // The window gets the path with links resolved, while the row below keeps the absolute one.
    document.path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    document.password = check->password;
    // The document the check opened is the window's: each file is read once.
    document.opened = check->opened;
    wMain* window = wMain::Open(app, host_, document, true);
    if (!window)
        return false; // the window told why
    // displayBox(0) further down needs a first page. The window is not in TheWorkingWindows yet,
    // so disposing of it is all there is to undo.
    if (window->doc().pageCount() == 0) {
        app.ShowMessage(info.fileName() + QStringLiteral(": ") +
                        tr("the document has no page and cannot be listed."));
        window->WorkingWindowCloseMe = true;
        window->deleteLater();
        return false;
    }
    window->WorkingWindow = true;
    window->setWindowTitle(info.fileName());
    // Keys count down: after -3 comes -4. The row stores the same key as its windowIndex, and the
    // pair is matched by key alone, since removals shift both the rows and the entries of
    // TheWorkingWindows.
    window->WIndowIndice = --WorkingWindowIndiceCounter;
    // A working window shown, then hidden, or whose save failed: its row
    // shows how the document was left.
    window->WorkingWindowHidden = [this](wMain& hidden) { RowFollowsWindow(hidden); };
    window->DocListStatusChanged = [this](const wMain& shown) { RowFollowsWindow(shown); };
    // A page deleted in the shown window: the row shows the new count and
    // counts as stamped work to save.
    connect(&window->doc(), &DocumentModel::pageRemoved, this,
            [this, key = window->WIndowIndice](int, PageId) {
                // The row is looked up at each deletion, not captured, because it may have moved
                // since. A row already gone gives -1, for which WorkingWindowOfRow returns null.
                const int row = FindMyWorkingWindow(key);
                const wMain* changed = WorkingWindowOfRow(row);
                if (row < 0 || !changed)
                    return;
                docLB_->item(row, ::DocLB::NbPages)
                    ->setText(QString::number(changed->doc().pageCount()));
                UpdateStatus(::DocLB::Stamped, row);
            });
    // The entry is a QPointer and turns null by itself when the window is deleted, so readers test
    // it before use.
    TheWorkingWindows.emplace_back(window);

    const platform::PdfRect box = window->doc().displayBox(0);
    ::DocLB::Row values;
    values.fileName = info.fileName();
    values.path = info.absoluteFilePath();
    values.pages = window->doc().pageCount();
    values.width = static_cast<int>(box.width());
    values.height = static_cast<int>(box.height());
    // Provisional: the third document starts with 3. ComputeLBCounter below then writes the number
    // counted from the counter field into rows still at NothingDone.
    values.counter = docLB_->rowCount() + 1;
    values.perPage = app.Pref_DocListParPage;
    values.x = app.Pref_DocListX;
    values.y = app.Pref_DocListY;
    const qint64 position = app.Pref_DocListPositionInd;
    // A stored index outside the list gives an empty position: with four names only 0 to 3 count.
    values.position = position >= 0 && position < app.TabPosition.size()
                          ? app.TabPosition[static_cast<int>(position)]
                          : QString();
    values.windowIndex = static_cast<int>(window->WIndowIndice);
    values.file = info.absoluteFilePath();
    docLB_->AppendRow(values);
    ComputeLBCounter();
    return true;
}

// Does nothing for a key that no live window carries. The erase shifts later entries, so an index
// from GetWorkingWindowInd must not be kept across this call; a key may be.
void wTheDocList::CloseWorkingWindow(qint64 key) {
    const int index = GetWorkingWindowInd(key);
    if (index < 0)
        return;
    if (wMain* window = TheWorkingWindows[static_cast<size_t>(index)]) {
        window->WorkingWindowCloseMe = true;
        // Cleared before close(), so that closing cannot call RowFollowsWindow through it for a
        // row about to go.
        window->WorkingWindowHidden = nullptr;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->close();
    }
    TheWorkingWindows.erase(TheWorkingWindows.begin() + index);
}

void wTheDocList::RemoveAllDoc() {
    // The rows stay in place during this pass, as only the window entries are erased, so no row is
    // skipped.
    for (int row = 0; row < docLB_->rowCount(); ++row)
        CloseWorkingWindow(docLB_->WindowIndex(row));
    for (const QPointer<wMain>& window : TheWorkingWindows) {
        if (window) { // a window whose row went another way
            window->WorkingWindowCloseMe = true;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->close();
        }
    }
    docLB_->setRowCount(0);
    TheWorkingWindows.clear();
}

void wTheDocList::CCRemove_Action() {
    if (RunInProgress())
        return;
    // With Option held the whole list goes, whatever is selected.
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        RemoveAllDoc();
        UpdateButtons();
        return;
    }
    const int row = ListIndex();
    if (row < 0) {
        UpdateButtons();
        return;
    }
    // The window goes first: its key is read from the row, which removeRow takes away.
    CloseWorkingWindow(docLB_->WindowIndex(row));
    docLB_->removeRow(row);
    // The rows below move up in number too: with one number each, 5, 6, 7 without the first become
    // 5, 6.
    ComputeLBCounter();
    UpdateButtons();
}

int wTheDocList::GetWorkingWindowInd(qint64 key) const {
    for (size_t i = 0; i < TheWorkingWindows.size(); ++i) {
        if (TheWorkingWindows[i] && TheWorkingWindows[i]->WIndowIndice == key)
            return static_cast<int>(i);
    }
    return -1;
}

int wTheDocList::FindMyWorkingWindow(qint64 key) const {
    for (int row = 0; row < docLB_->rowCount(); ++row) {
        if (docLB_->WindowIndex(row) == key)
            return row;
    }
    return -1;
}

// Goes from row to key to window. A row out of range gives null, so callers can pass on the -1 of
// ListIndex or FindMyWorkingWindow untested.
wMain* wTheDocList::WorkingWindowOfRow(int row) const {
    if (row < 0 || row >= docLB_->rowCount())
        return nullptr;
    const int index = GetWorkingWindowInd(docLB_->WindowIndex(row));
    return index < 0 ? nullptr : TheWorkingWindows[static_cast<size_t>(index)].data();
}

wMain* wTheDocList::GetMyWorkingWindow() const {
    return WorkingWindowOfRow(ListIndex());
}

// The topmost selected row, or -1 without a selection. There is one item per selected cell, in no
// order to rely on, so the smallest row is kept: items in rows 4, 2 and 2 give 2.
int wTheDocList::ListIndex() const {
    int first = -1;
    for (const QTableWidgetItem* item : docLB_->selectedItems()) {
        if (first < 0 || item->row() < first)
            first = item->row();
    }
    return first;
}

void wTheDocList::UpdateStatus(int status, int row) {
    if (row >= 0 && row < docLB_->rowCount())
        docLB_->SetStatus(row, status);
}

void wTheDocList::keyPressEvent(QKeyEvent* event) {
    // Option makes Remove act on all rows, so the button comes on even without a selection.
    if (event->modifiers() & Qt::AltModifier)
        ccRemove_->Enable(true);
    if ((event->modifiers() & Qt::AltModifier) && (event->modifiers() & Qt::ControlModifier) &&
        event->key() == Qt::Key_R && ShowSettingsWindow)
        ShowSettingsWindow();
    QMainWindow::keyPressEvent(event);
}

void wTheDocList::keyReleaseEvent(QKeyEvent* event) {
    // Remove follows the selection again once Option is let go.
    if (!RunInProgress())
        UpdateButtons();
    QMainWindow::keyReleaseEvent(event);
}

void wTheDocList::RowFollowsWindow(const wMain& window) {
    const int row = FindMyWorkingWindow(window.WIndowIndice);
    if (row < 0)
        return;
    // The Path test covers a row renamed earlier: its cell already matches the window, so a
    // repeated call changes nothing.
    if (!window.DocIsModified() && window.TheSourceFile() != docLB_->RowTag(row) &&
        window.TheSourceFile() != docLB_->item(row, ::DocLB::Path)->text()) {
        // Saved from its own window under another name.
        docLB_->item(row, ::DocLB::Title)->setText(QFileInfo(window.TheSourceFile()).fileName());
        docLB_->item(row, ::DocLB::Path)->setText(window.TheSourceFile());
        UpdateStatus(::DocLB::Saved, row);
    } else if (window.DocIsModified()) {
        // A changed document left without stamps goes back to NothingDone: ComputeLBCounter
        // numbers it again and save-all passes it over.
        UpdateStatus(window.GetNumberOfStampsInDoc() > 0 ? ::DocLB::Stamped : ::DocLB::NothingDone,
                     row);
    }
}
