// The Save button's run. The window's choices are read at once, before the
// external link's selection and the folder dialog (so that nothing a dialog
// sets off can change the names between the user's click and the run); the
// run itself is StampSplitRun, on the document window's document in memory.
// The run begins as the folder is chosen: the document split and every
// document open in a window are kept (an output of one of their names takes a
// free one), and the files the outputs would replace are named in one
// question; Cancel writes nothing, and a file that comes at a name after
// the question is never replaced. The progress window closes on every way
// out (WaitScope).

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "platform/Folders.h"
#include "tools/LinkModule.h"
#include "tools/StampSplitRun.h"
#include "tools/wStampSplit.h"
#include "windowkit/ReplaceQuestion.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>

void wStampSplit::bSave_Action() {
    SplittingThreadLaunch();
}

StampSplitRun::Choices wStampSplit::ReadChoices() const {
    StampSplitRun::Choices choices;
    for (int row = 0; row < lbTitle_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = lbTitle_->topLevelItem(row);
        choices.rows.push_back(
            {item->text(ColNumber), item->text(ColFrom), item->text(ColTo), item->text(ColTitle)});
    }
    choices.numberPages = CBNumberPages()->isChecked();
    choices.generateAllFiles = CBGenerateAllFiles()->isChecked();
    choices.generateDoc = CBGenerateDoc()->isChecked();
    choices.useStampCounter = CBUseStampCounter()->isChecked();
    choices.lists = form_->Lists();
    choices.header = form_->Header();
    choices.firstNumber = TFDocNumber()->text();
    choices.docName = TFDocName()->text();
    if (WCaller)
        choices.numberedName = StampSplitRun::NumberedName(WCaller->TheSourceFile());
    return choices;
}

void wStampSplit::SplittingThreadLaunch() {
    if (!WCaller || running_)
        return;
    const StampSplitRun::Choices choices = ReadChoices();
    HandleExternalLink(choices);
    QStringList staying;
    const QString folder = DestinationFolder(&staying);
    if (folder.isEmpty() || !WCaller)
        return;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    RunTargets targets = StampSplitRun::BeginRun(folder, KeptDocuments() + staying);
    if (!ReplaceQuestion::ConfirmReplacing(
            StampSplitRun::ReplacedFiles(app_, choices, folder, targets), this) ||
        !WCaller)
        return;
    WaitScope wait;
    wait.SetMaximum(static_cast<int>(choices.rows.size()));
    wait.SetHeading(Strings::kSavingDocument());
    wait.ShowWithin(this);
    SplitDoc(wait, folder, choices, std::move(targets));
}

QStringList wStampSplit::KeptDocuments() const {
    QStringList kept;
    for (const SourceDoc& source : WCaller->doc().sources())
        kept << source.path;
    // Every document window's file, the working windows of the document
    // list included.
    return kept + LinkModule::OpenDocuments();
}

void wStampSplit::HandleExternalLink(const StampSplitRun::Choices& choices) {
    if (!app_.Pref_ExternalLink)
        return;
    // Nothing to tick, no selection window.
    const QStringList names = StampSplitRun::OutputNames(app_, choices);
    if (!names.isEmpty())
        LinkModule::SelectDoc(bSave_, this, names);
}

QString wStampSplit::DestinationFolder(QStringList* staying) {
    // A fixed output folder is cleared only when it is a folder of its own,
    // never one that holds the document being split.
    QStringList documents;
    for (const SourceDoc& source : WCaller->doc().sources())
        documents << source.path;
    return LinkModule::DestinationFolder(
        app_, documents,
        [this] {
            return ChooseDestinationFolder ? ChooseDestinationFolder()
                                           : LinkModule::ChooseFolder(this);
        },
        staying);
}

void wStampSplit::SplitDoc(WaitScope& wait, const QString& folder,
                           const StampSplitRun::Choices& choices, RunTargets targets) {
    wMain& caller = *WCaller;
    const StampSplitRun::Result result =
        StampSplitRun::SplitDoc(app_, caller.doc(), choices, folder, platform::DataFolder(),
                                std::move(targets), [&wait] { wait.Step(); });
    if (result.pageNumbersAdded) {
        // The page numbers are stamps of the document now: it differs from
        // its file.
        caller.setDocIsModified(true);
        caller.MyMacPdfCC()->WinDisplayCanvas1->update();
    }
    // The list shows the titles as the files were named.
    if (lbTitle_->topLevelItemCount() == result.titles.size()) {
        for (int row = 0; row < result.titles.size(); ++row)
            lbTitle_->topLevelItem(row)->setText(ColTitle, result.titles[row]);
    }
    DoExternalLink(folder, wait, result.written);
    SoundUtil::PlaySound(true, app_);
    wait.Close();
}

void wStampSplit::DoExternalLink(const QString& folder, WaitScope& wait,
                                 const QStringList& written) {
    if (folder.isEmpty() || !app_.Pref_ExternalLink)
        return;
    LinkModule::RecordWritten(app_, folder, written);
    LinkModule::GetFileToLink(folder, written, app_);
    wait.Close();
    LinkModule::HandOver(app_.Pref_LinkOrder);
    CloseExternalLink();
}

void wStampSplit::CloseExternalLink() {
    LinkModule::CloseLink(app_);
}
