// The merge-and-index run: every listed document stamped (and numbered page
// by page when asked) in its working window, then, as chosen, the merged
// document with one outline entry per exhibit, the documents list, and one
// PDF per exhibit; and the writer of the documents list.
//
// Every output name comes from outside text and goes through SafeFileName;
// within one run no output replaces another (RunTargets).

#include "common/CounterNotice.h"
#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "common/UT.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/RunGuard.h"
#include "doclist/wIndex.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "document/DocumentsList.h"
#include "docwindow/wMain.h"
#include "engine/Marquillo.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "platform/Folders.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A title without its ".pdf" (the list's titles are file names).
QString WithoutPdf(const QString& title) {
    return title.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? title.chopped(4) : title;
}

// The choices with, when their pieces are numbered by the stamp counter,
// each piece named by the number the run printed on its document's first
// page (`printed`, in row order): whatever moved the counter since the
// pieces were numbered, the index cites the numbers on the documents.
IndexChoices NamedAsPrinted(const IndexChoices& choices, const std::vector<qint64>& printed) {
    IndexChoices named = choices;
    if (!choices.numberedByCounter)
        return named;
    for (size_t row = 0; row < named.rows.size() && row < printed.size(); ++row)
        named.rows[row].number = QString::number(printed[row]);
    return named;
}

} // namespace

void wTheDocList::CCFusionIndex_Action() {
    if (RunInProgress() || docLB_->rowCount() < 2)
        return;
    if (ShowIndexWindow)
        ShowIndexWindow(*this);
    else
        wIndex::CCFusionIndex_Action(*this);
}

QStringList wTheDocList::IndexDoc(const QString& folder, const QString& documentName,
                                  const IndexChoices& choices,
                                  const ExternalLinkStep& externalLink) {
    QStringList written;
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || RunInProgress())
        return written;
    ProgramState& app = state_;
    // The index was numbered from the counter as it stood: when another run
    // used those numbers meanwhile, nothing is stamped.
    if (!TakeRunNumbers(true))
        return written;
    RunGuard guard(*this);
    RunTargets targets;
    // No output replaces a file that comes into the folder once the run is
    // under way.
    targets.Begin(folder);
    for (const QString& file : choices.kept)
        targets.Keep(file);
    const int n = docLB_->rowCount();
    WaitScope wait;
    wait.SetMaximum(2 * n);
    wait.SetHeading(Strings::kDocProcessing());
    wait.ShowWithin(this);
    UpdateTheCounter = false;
    const std::vector<qint64> printed = StampForIndex(wait, choices.numberPages);
    UpdateTFCounter();
    UpdateTheCounter = true;
    const IndexChoices named = NamedAsPrinted(choices, printed);

    if (BeforeSavingRow)
        BeforeSavingRow(-1);
    if (named.generateDoc) {
        QStringList outline;
        for (const IndexRow& row : named.rows)
            outline << GetPieceName(NumberText::LeadingInteger(row.number), QStringLiteral(" : ")) +
                           row.title;
        const QString merged = targets.Claim(
            folder, SafeFileName::Name(WithoutPdf(documentName), QStringLiteral(".pdf"),
                                       WithoutPdf(Strings::kMergedDocument())));
        if (MergeDoc(wait, merged, true, true, std::nullopt, outline, targets.Replaceable(merged)))
            written << merged;
        app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : After MergeDoc : "));
    }
    written << SaveBordereau(folder, documentName, named, targets);

    if (named.generateAllFiles) {
        for (int row = 0; row < n; ++row) {
            wait.Step();
            if (BeforeSavingRow)
                BeforeSavingRow(row);
            wMain* window = WorkingWindowOfRow(row);
            if (!window) {
                UpdateStatus(::DocLB::Failed, row);
                continue;
            }
            const IndexRow piece = static_cast<size_t>(row) < named.rows.size()
                                       ? named.rows[static_cast<size_t>(row)]
                                       : IndexRow{};
            const QString name = SafeFileName::Name(
                Marquillo::ComputeDocName(app, piece.number, WithoutPdf(piece.title)),
                QStringLiteral(".pdf"));
            const QString target = targets.Claim(folder, name);
            if (target.isEmpty())
                app.ShowMessage(Strings::kSaveError() + QStringLiteral("\n") + name);
            if (target.isEmpty() ||
                !window->SaveFileMac(target, std::nullopt, {}, targets.Replaceable(target))) {
                targets.Release(target);
                continue;
            }
            written << target;
            docLB_->item(row, ::DocLB::Title)->setText(QFileInfo(target).fileName());
            docLB_->item(row, ::DocLB::Path)->setText(target);
            UpdateStatus(::DocLB::Saved, row);
        }
    }
    if (externalLink)
        externalLink(written, wait);
    wait.Close();
    SoundUtil::PlaySound(false, app);
    return written;
}

std::vector<qint64> wTheDocList::StampForIndex(WaitScope& wait, bool numberPages) {
    ProgramState& app = state_;
    const int n = docLB_->rowCount();
    // Every picture of the stamping pass, composed on worker threads; the
    // pass places them in row and page order.
    const std::vector<std::vector<ReadyStamp>> ready = ComposeRunStamps();
    const std::vector<std::vector<std::shared_ptr<CustomPic>>> numbers =
        numberPages ? PageNumberStamps() : std::vector<std::vector<std::shared_ptr<CustomPic>>>();

    std::vector<qint64> printed;
    // The counter fields are told once, at the end of the pass.
    const CounterNotice::Hold once;
    for (int row = 0; row < n; ++row) {
        wait.Step();
        if (const auto& preset = StampyModule_Shared::TheCurrentStamp)
            printed.push_back(preset->Counter);
        UpdateStatus(::DocLB::BeingProcessed, row);
        app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : After StampPosition "));
        const bool perPage = docLB_->CellTag(row, ::DocLB::PerPage).toBool();
        wMain* window = WorkingWindowOfRow(row);
        if (!window || !QFileInfo::exists(docLB_->RowTag(row))) {
            UpdateStatus(::DocLB::Failed, row);
        } else {
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : After GetWorkingWindowInd: ") +
                                         QString::number(window->WIndowIndice));
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : DocName : ") +
                                         QFileInfo(window->TheSourceFile()).fileName());
            app.WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : wIndex WorkingWindow.MacCurrentPage : ") +
                QString::number(window->MyMacPdfCC()->MacCurrentPage));
            StampOnePage(*window, row, ready[static_cast<size_t>(row)]);
            app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : After StampOnePage: ") +
                                         QString::number(row));
            UpdateStatus(::DocLB::Stamped, row);
            if (numberPages) {
                DocumentModel& doc = window->doc();
                const int pages = doc.pageCount();
                app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Tot Pages : ") +
                                             QString::number(pages));
                const std::vector<std::shared_ptr<CustomPic>>& made =
                    numbers[static_cast<size_t>(row)];
                for (int i = 0; i < pages && static_cast<size_t>(i) < made.size(); ++i) {
                    // Appended, drawn over the stamps already there.
                    doc.editStamps(i, [&](PicturesToDraw& list) {
                        list.ThePictures.push_back(made[static_cast<size_t>(i)]);
                    });
                }
            }
            window->setDocIsModified(true);
            window->MyMacPdfCC()->WinDisplayCanvas1->update();
        }
        if (!perPage && StampyModule_Shared::TheCurrentStamp)
            DocumentStamping::AdvanceRun(app, *StampyModule_Shared::TheCurrentStamp);
    }
    EndRunNumbers();
    return printed;
}

std::vector<std::vector<std::shared_ptr<CustomPic>>> wTheDocList::PageNumberStamps() const {
    ProgramState& app = state_;
    const int n = docLB_->rowCount();
    std::vector<Marquillo::PageNumberRequest> requests;
    std::vector<size_t> firstOfRow;
    for (int row = 0; row < n; ++row) {
        firstOfRow.push_back(requests.size());
        const wMain* window = WorkingWindowOfRow(row);
        if (!window || !QFileInfo::exists(docLB_->RowTag(row)))
            continue;
        // The exhibit name of the row's counter as the run started, then its
        // title: page numbers restart with every document.
        const QString label = UT::FilterChrforFileNames(
            Marquillo::ComputeDocName(app, docLB_->item(row, ::DocLB::Counter)->text(),
                                      WithoutPdf(docLB_->item(row, ::DocLB::Title)->text())));
        const DocumentModel& doc = window->doc();
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i)
            requests.push_back(Marquillo::PageNumberRequestFor(label, i + 1, pages, *doc.page(i)));
    }
    firstOfRow.push_back(requests.size());
    const std::vector<std::shared_ptr<CustomPic>> made = Marquillo::PageNumberPics(app, requests);
    std::vector<std::vector<std::shared_ptr<CustomPic>>> rows(static_cast<size_t>(n));
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row].assign(made.begin() + static_cast<std::ptrdiff_t>(firstOfRow[row]),
                         made.begin() + static_cast<std::ptrdiff_t>(firstOfRow[row + 1]));
    return rows;
}

QStringList wTheDocList::SaveBordereau(const QString& folder, const QString& documentName,
                                       const IndexChoices& choices, RunTargets& targets) {
    ProgramState& app = state_;
    const QByteArray text = DocumentsList::Text(DocumentsList::Lines(app, choices.Entries()));
    return DocumentsList::Write(folder, DocumentsList::TextFileName(documentName), text,
                                {choices.txt, choices.bcp, choices.rtf}, choices.header,
                                platform::DataFolder(), targets, app.messages());
}
