// Merging: the pages of every listed document as its working window holds
// them, stamps drawn in, written once as one new PDF (with one outline entry
// per exhibit for the index run). The working windows are only read: their
// titles, files and modified marks stay as they are.

#include "common/ProgramState.h"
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
#include "windowkit/NSPAnelModule.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Writes through `filter`: the merged file and its filtered form are made
// beside the target, and the checked result replaces the target.
platform::PdfAssemblyResult AssembleFiltered(const std::vector<platform::PdfAssemblyPart>& parts,
                                             const QString& target,
                                             const platform::PdfAssemblyOptions& options,
                                             const platform::PdfFilter& filter) {
    const QString folder = QFileInfo(target).absolutePath();
    QTemporaryFile merged(QDir(folder).filePath(QStringLiteral(".merged-XXXXXX.pdf")));
    QTemporaryFile filtered(QDir(folder).filePath(QStringLiteral(".filtered-XXXXXX.pdf")));
    platform::PdfAssemblyResult result;
    if (!merged.open() || !filtered.open()) {
        result.message = Strings::kSaveError();
        return result;
    }
    result = platform::PdfAssemble(parts, merged.fileName(), options);
    if (!result.ok)
        return result;
    const platform::PdfFilterResult applied = filter.apply(merged.fileName(), filtered.fileName());
    if (!applied.ok || std::rename(QFile::encodeName(filtered.fileName()).constData(),
                                   QFile::encodeName(target).constData()) != 0) {
        result.ok = false;
        result.message = applied.ok ? Strings::kSaveError() : applied.message;
        return result;
    }
    filtered.setAutoRemove(false); // it is the target now
    return result;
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
    MergeDoc(wait, chosen->file, false, false, chosen->filter);
}

bool wTheDocList::MergeDoc(WaitScope& wait, const QString& file, bool keepWait, bool silent,
                           const std::optional<platform::PdfFilter>& filter,
                           const QStringList& outline) {
    ProgramState& app = state_;
    const int n = docLB_->rowCount();
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge for %1 Documents").arg(n));
    std::vector<platform::PdfAssemblyPart> parts;
    std::vector<int> partOfRow(static_cast<size_t>(n), -1);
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
        app.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : Merge - Doc n°%1 Saving ").arg(row + 1) +
            QFileInfo(window->TheSourceFile()).fileName());
        partOfRow[static_cast<size_t>(row)] = static_cast<int>(parts.size());
        parts.push_back({&window->doc().pdf(), window->doc().picturesForOutput(), 0, -1});
        wait.Step();
    }
    wait.SetHeading(Strings::kFinalization());
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge - Saving final doc"));

    platform::PdfAssemblyOptions options;
    options.info.title = QFileInfo(file).fileName();
    options.info.author = Marquillo::ProductCredit();
    options.info.creator = Marquillo::ProductCredit();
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
        const platform::PdfAssemblyResult result =
            filter ? AssembleFiltered(parts, file, options, *filter)
                   : platform::PdfAssemble(parts, file, options);
        ok = result.ok;
        if (!ok) {
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Merge failed: ") +
                                         result.message);
            app.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + result.message);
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
