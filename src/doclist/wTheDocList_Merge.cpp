// Merging: the pages of every listed document as its working window holds
// them, stamps drawn in, written once as one new PDF (with one outline entry
// per exhibit for the index run). The working windows are only read: their
// titles, files and modified marks stay as they are.

#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/RunGuard.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfFilter.h"
#include "platform/pdf/PdfFromPictures.h"
#include "platform/pdf/PdfWrittenFile.h"
#include "tools/LinkModule.h"
#include "windowkit/NSPAnelModule.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The test upload's file: a blank page under a name with a decomposed
// accent (e and a combining grave), the form in which some file systems
// hand names over, so that the upload shows how it sends such a name.
QString WriteTestUploadFile(const QString& folder) {
    const QString name = QStringLiteral("Pie\u0300ce n\u00B0 1.pdf");
    const QString path = QDir(folder).filePath(name);
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    const platform::PdfWriteResult written = platform::WritePdfFromPictures(
        path, {{white, QSizeF(595, 842)}}, platform::PdfPictureEncoding::Flate);
    return written.ok ? path : QString();
}

} // namespace

QString wTheDocList::GetPieceName(qint64 number, const QString& separator) const {
    return Marquillo::GetPieceName(state_, QString::number(number), separator);
}

void wTheDocList::CCFusion_Action() {
    if (RunInProgress() || docLB_->rowCount() < 1)
        return;
    // The panel gives the file and its filter together; nothing of it is
    // kept, so no later run writes through this choice.
    const std::optional<NSPAnelModule::SaveChoice> chosen =
        NSPAnelModule::SavePanelRun(this, QString(), Strings::kMergedDocument(),
                                    [this](const QString& text) { state_.ShowMessage(text); });
    if (!chosen)
        return;
    RunGuard guard(*this);
    WaitScope wait;
    wait.SetMaximum(docLB_->rowCount());
    wait.SetHeading(Strings::kSavingDocument());
    wait.ShowWithin(this);
    MergeDoc(wait, chosen->file, false, false, chosen->filter, {}, RunTargets::ChosenFile());
}

// The pages are taken from the working window's document as it stands, with
// its stamps, without a copy on disk; the run log still names the document
// at each step, in the lines that other programs read.
void wTheDocList::LogMergedDocument(int number, const QString& file) const {
    const QString doc = QStringLiteral("Corvelle : Merge - Doc n°%1").arg(number);
    const QFileInfo info(file);
    state_.WriteCommandLineDebugLog(doc + QStringLiteral(" Saving ") + info.fileName());
    state_.WriteCommandLineDebugLog(doc + QStringLiteral(" Saved : ") + info.fileName());
    state_.WriteCommandLineDebugLog(doc + QStringLiteral(" Creating PDFDOC ") + info.fileName() +
                                    (info.exists() ? QString() : QStringLiteral(" not found")));
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge -path : ") +
                                    QDir::toNativeSeparators(info.absoluteFilePath()));
}

bool wTheDocList::MergeDoc(WaitScope& wait, const QString& file, bool keepWait, bool silent,
                           const std::optional<platform::PdfFilter>& filter,
                           const QStringList& outline, const platform::Replaceable& replaceable) {
    ProgramState& app = state_;
    const int n = docLB_->rowCount();
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge for %1 Documents").arg(n));
    std::vector<platform::PdfAssemblyPart> parts;
    std::vector<int> partOfRow(static_cast<size_t>(n), -1);
    int insertAt = 0; // pages of the merged document so far
    for (int row = 0; row < n; ++row) {
        const QString source = docLB_->RowTag(row);
        wMain* window = WorkingWindowOfRow(row);
        if (source.isEmpty() || !QFileInfo::exists(source) || !window) {
            if (!window)
                UpdateStatus(::DocLB::Failed, row);
            app.WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : Merge - Doc n°%1 skipped: ").arg(row + 1) + source);
            wait.Yield();
            continue;
        }
        LogMergedDocument(row + 1, window->TheSourceFile());
        partOfRow[static_cast<size_t>(row)] = static_cast<int>(parts.size());
        parts.push_back({&window->doc().pdf(), window->doc().picturesForOutput(), 0, -1});
        // Other programs read the run log: one line per page the merge takes.
        for (int page = 0; page < window->doc().pageCount(); ++page)
            app.WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : Merge - Doc n°%1 -Insert page %2")
                    .arg(row + 1)
                    .arg(++insertAt));
        wait.Step();
    }
    wait.SetHeading(Strings::kFinalization());
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge - Saving final doc"));

    platform::PdfAssemblyOptions options;
    options.info.title = QFileInfo(file).fileName();
    options.info.author = Marquillo::ProductCredit();
    options.info.creator = Marquillo::ProductCredit();
    options.outlineRoot = !outline.isEmpty(); // the index run's merge has its outline
    options.replaceable = replaceable;
    for (int row = 0; row < outline.size() && row < n; ++row) {
        const int part = partOfRow[static_cast<size_t>(row)];
        if (part < 0) {
            app.WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : Merge - no outline entry for Doc n°%1: no page")
                    .arg(row + 1));
            continue;
        }
        options.outline.push_back({outline[row], part});
    }
    bool ok = false;
    if (parts.empty()) {
        // A merge without pages writes nothing and says so.
        app.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") +
                        tr("No document could be merged: no file was written."));
    } else {
        // Through a filter the merge is protected again as its sources are.
        const platform::PdfAssemblyResult result =
            filter ? platform::PdfAssembleFiltered(parts, file, options, *filter)
                   : platform::PdfAssemble(parts, file, options);
        ok = result.ok;
        if (!ok) {
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge failed: ") +
                                         result.message);
            app.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + result.message);
        } else if (!result.note.isEmpty()) {
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge - ") + result.note);
            app.ShowMessage(result.note);
        }
    }
    if (!silent)
        SoundUtil::PlaySound(true, app);
    if (!keepWait)
        wait.Close();
    return ok;
}

void wTheDocList::CCExtraire_Action() {
    const int row = ListIndex();
    wMain* window = WorkingWindowOfRow(row);
    if (row < 0 || !window || docLB_->RowTag(row).isEmpty() || RunInProgress())
        return;
    if (ShowExtraction)
        ShowExtraction(*this, docLB_->RowTag(row), *window);
}

void wTheDocList::bDebugFTP_Action() {
    const QString file =
        state_.TempFolder.isEmpty() ? QString() : WriteTestUploadFile(state_.TempFolder);
    if (file.isEmpty()) {
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : External Link : the test file could not be written in ") +
            state_.TempFolder);
        return;
    }
    LinkModule::FileToTransfer << file;
    LinkModule::CurrentSteps().SendFtpNew(LinkModule::FileToTransfer);
}
