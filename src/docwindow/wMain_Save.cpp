// Saving a document window through the save panel, and closing it: the save
// question, a save that must succeed before the window closes, and the
// working windows of the document list, which hide instead of closing.
//
// What the window shows follows the saved file only once the file is
// written: a cancelled panel or a failed write leaves the title, the file the
// window names and the unsaved mark as they were, and keeps a closing window
// open (a quit stops with it).

#include "common/ProgramState.h"
#include "common/RunLog.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "windowkit/NSPAnelModule.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

bool wMain::_MenuSave_Action() {
    SaveDoc();
    return true;
}

bool wMain::SaveDoc(bool silent, const QString& destination) {
    QString file = destination;
    std::optional<platform::PdfFilter> filter; // a silent save is never filtered
    if (!silent || destination.isEmpty()) {
        const auto choice =
            NSPAnelModule::SavePanelRun(this, proposedFolder(), proposedName(),
                                        [this](const QString& text) { app_.ShowMessage(text); });
        file = choice ? choice->file : QString();
        filter = choice ? choice->filter : std::nullopt;
    }
    if (file.isEmpty()) {
        RunLog::SystemLog(QStringLiteral("App.saveDoc : SavingPath is nil "));
        return false;
    }
    bool saved = false;
    {
        WaitScope wait;
        if (!silent) {
            wait.HideBar();
            wait.SetHeading(Strings::kSavingDocument());
            wait.ShowWithin(this);
            if (wait.window())
                wait.window()->repaint(); // drawn before the write holds the thread
        }
        saved = SaveFileMac(file, filter);
    }
    if (!saved) {
        if (WorkingWindow)
            UpdateStatusInDocList();
        return false;
    }
    savedAs(QFileInfo(file).absoluteFilePath());
    return true;
}

QString wMain::proposedFolder() const {
    // The document's own folder, unless it lies in the temporary folder (a
    // document made from the clipboard): that folder is emptied at quit, so
    // a file saved there would be lost.
    const QString folder = QFileInfo(sourceFile_).absolutePath();
    const QString temp = QDir(app_.TempFolder).absolutePath();
    if (!app_.TempFolder.isEmpty() &&
        (folder == temp || folder.startsWith(temp + QLatin1Char('/'))))
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString wMain::proposedName() const {
    // Never a file the pages are read from: saving over the document opened
    // takes a choice of the user's, not two presses of Return. The suffix is
    // the one the document list's Save All proposes.
    const QFileInfo file(sourceFile_);
    if (proposedFolder() != file.absolutePath())
        return file.fileName(); // another folder: the same name replaces nothing
    bool isSource = false;
    for (const SourceDoc& source : doc().sources())
        isSource = isSource || QFileInfo(source.path) == file;
    if (!isSource)
        return file.fileName();
    QString stem = file.fileName();
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        stem.chop(4);
    else
        stem = file.completeBaseName();
    return stem + QStringLiteral("_.pdf");
}

void wMain::savedAs(const QString& path) {
    // The pages are still read from the file as it was opened: the window
    // only names the new file, so that a later save draws each stamp once.
    sourceFile_ = path;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*]"));
    setDocIsModified(false);
    app_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : SaveDoc return ") + path);
    emit documentSaved(path);
}

int wMain::askCaution(const QString& message, const QString& explanation, const QString& action,
                      const QString& other) {
    const int answer = AlertModule::Alert(AlertModule::Caution, message, explanation, action,
                                          Strings::kCancel(), other, this);
    switch (answer) {
    case AlertModule::kActionButton:
        return 1;
    case AlertModule::kCancelButton:
        return -1;
    default:
        return 0;
    }
}

int wMain::HandleModifedDoc() {
    // A working window is hidden when it is asked about (a quit, the list):
    // the question says which document it means.
    const QString explanation =
        WorkingWindow ? QStringLiteral("\u201C%1\u201D\n\n%2")
                            .arg(QFileInfo(sourceFile_).fileName(), Strings::kSaveExplanation())
                      : Strings::kSaveExplanation();
    return askCaution(Strings::kSaveMessage(), explanation, Strings::kSave(), Strings::kDontSave());
}

void wMain::UpdateStatusInDocList() {
    if (DocListStatusChanged && DocIsModified())
        DocListStatusChanged(*this);
}

bool wMain::Event_CancelClose(bool appQuitting) {
    view_->AnnotationsClose();
    if (!WorkingWindow) {
        // A silent run shows no question: its windows close as they are.
        if (!DocIsModified() || AlertModule::IsSilent())
            return false;
        switch (HandleModifedDoc()) {
        case 1:
            return !SaveDoc(); // unsaved work never goes with the window
        case -1:
            return true;
        default:
            return false;
        }
    }
    if (WorkingWindowCloseMe)
        return false;
    // A working window belongs to the document list: while the program runs
    // it keeps its edits, hidden, whatever the answer. A quit would end it
    // with them, so there Cancel (or a save that wrote nothing) stops the
    // quit, as it does at an ordinary window; only "Don't save" drops them.
    if (DocIsModified() && !AlertModule::IsSilent()) {
        const int answer = HandleModifedDoc();
        if (answer != 1 || !SaveDoc()) {
            UpdateStatusInDocList();
            if (appQuitting && answer != 0)
                return true;
        }
    }
    // Hidden, the window could no longer take back the pieces of its
    // stamp-and-split window: that window closes as with a closing window.
    CloseStampAndSplitWindow();
    hide();
    DocInfoDisplay(this);
    if (WorkingWindowHidden)
        WorkingWindowHidden(*this); // the list shows how the row was left
    return !appQuitting;
}

void wMain::closeEvent(QCloseEvent* event) {
    if (!closeChecked_ && Event_CancelClose(quitting_)) {
        event->ignore();
        return;
    }
    closeChecked_ = true;
    Event_Close();
    QMainWindow::closeEvent(event);
}

bool wMain::CloseAllForQuit(bool listClosesWorkingWindows) {
    QList<QPointer<wMain>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<wMain*>(widget))
            windows << window;
    }
    const auto refused = [&windows] {
        for (const QPointer<wMain>& other : windows) {
            if (other)
                other->quitting_ = false;
        }
        return false;
    };
    for (const QPointer<wMain>& window : windows) {
        if (!window)
            continue;
        if (listClosesWorkingWindows && window->WorkingWindow && !window->WorkingWindowCloseMe) {
            // A hidden working window is the list's alone: its state goes to
            // its row, and the list's Save All question, asked once for
            // every row, covers it. One the user has shown is asked as at
            // any quit, and hidden with its edits.
            if (!window->isVisible()) {
                window->UpdateStatusInDocList();
                continue;
            }
            if (window->Event_CancelClose(true))
                return refused();
            continue;
        }
        window->quitting_ = true;
        if (!window->close())
            return refused();
    }
    return true;
}
