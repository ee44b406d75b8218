// Save: the window's choices are read at once, before the external link's
// selection and the folder dialog, so that nothing those dialogs set off can
// change the names between the user's click and the run; then the link's
// first step, the destination folder, the run of the document list with
// the window hidden, the link's second step with the files the run wrote,
// and the window closes. A Save that finds no folder leaves the window open
// as it was.

#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "doclist/DocLB.h"
#include "doclist/wIndex.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentsList.h"
#include "engine/Marquillo.h"
#include "tools/LinkModule.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const QString kPdf = QStringLiteral(".pdf");

QString WithoutPdf(const QString& name) {
    return name.endsWith(kPdf, Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// The merged document's name as the run is given it: the typed name with
// one ".pdf".
QString DocumentName(const IndexChoices& choices) {
    return WithoutPdf(choices.docName) + kPdf;
}

} // namespace

IndexChoices wIndex::ReadChoices() const {
    IndexChoices choices;
    for (int row = 0; row < lbTitle_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = lbTitle_->topLevelItem(row);
        choices.rows.push_back(
            {item->text(ColNumber), item->text(ColFrom), item->text(ColTo), item->text(ColTitle)});
    }
    choices.numberPages = CBNumberPages()->isChecked();
    choices.generateDoc = cbGenerateDoc_->isChecked();
    choices.generateAllFiles = cbGenerateAllFiles_->isChecked();
    choices.txt = cbTxt_->isChecked();
    choices.bcp = cbBCP_->isChecked();
    choices.rtf = cbRTF_->isChecked();
    choices.header = form_->Header();
    choices.docName = tfDocName_->text();
    choices.numberedByCounter = cbUseStampCounter_->isChecked();
    return choices;
}

QStringList wIndex::OutputNames(const ProgramState& state, const IndexChoices& choices) {
    QStringList names;
    if (choices.generateAllFiles) {
        for (const IndexRow& row : choices.rows)
            names << SafeFileName::Name(
                Marquillo::ComputeDocName(state, row.number, WithoutPdf(row.title)), kPdf);
    }
    if (choices.bcp || choices.rtf)
        names << DocumentsList::TemplateFileName(state.messages());
    if (choices.txt)
        names << DocumentsList::TextFileName(DocumentName(choices));
    if (choices.generateDoc)
        names << SafeFileName::Name(WithoutPdf(choices.docName), kPdf,
                                    WithoutPdf(Strings::kMergedDocument()));
    return LinkModule::DistinctNames(names);
}

void wIndex::bSave_Action() {
    if (!CallingWindow)
        return;
    const IndexChoices choices = ReadChoices();
    HandleExternalLink(choices);
    QStringList documents;
    for (int row = 0; row < CallingWindow->DocLB()->rowCount(); ++row)
        documents << CallingWindow->DocLB()->RowTag(row);
    IndexChoices run = choices;
    const QString folder = LinkModule::DestinationFolder(
        state_, documents,
        [this] {
            return ChooseDestinationFolder ? ChooseDestinationFolder()
                                           : LinkModule::ChooseFolder(this);
        },
        &run.kept);
    if (folder.isEmpty() || !CallingWindow)
        return;
    hide();
    CallingWindow->IndexDoc(folder, DocumentName(choices), run,
                            [this, &folder](const QStringList& written, WaitScope& wait) {
                                DoExternalLink(folder, wait, written);
                            });
    accept();
}

void wIndex::HandleExternalLink(const IndexChoices& choices) {
    ProgramState& app = state_;
    if (!app.Pref_ExternalLink)
        return;
    LinkModule::SelectDoc(bSave_, this, OutputNames(app, choices));
}

void wIndex::DoExternalLink(const QString& folder, WaitScope& wait, const QStringList& written) {
    ProgramState& app = state_;
    if (folder.isEmpty() || !app.Pref_ExternalLink)
        return;
    LinkModule::RecordWritten(app, folder, written);
    LinkModule::GetFileToLink(folder, written, app);
    wait.Close();
    LinkModule::HandOver(app.Pref_LinkOrder);
    CloseExternalLink();
}

void wIndex::CloseExternalLink() {
    LinkModule::CloseLink(state_);
}
