#include "tools/PageExtraction.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "engine/Marquillo.h"
#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfResourceTrim.h"
#include "platform/pdf/PdfWrittenFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <deque>
#include <memory>

namespace PageExtraction {

namespace {

const QString kPdf = QStringLiteral(".pdf");

int PageIndex(const QString& pageNumber, int pageCount) {
    const qint64 index = WholeVal(pageNumber) - 1;
    return static_cast<int>(std::clamp<qint64>(index, 0, std::max(pageCount - 1, 0)));
}

void TellFailure(ProgramState& state, const QString& detail) {
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Extraction : ") + detail);
    state.ShowMessage(detail.isEmpty() ? Strings::kSaveError()
                                       : Strings::kSaveError() + QStringLiteral("\n") + detail);
}

// Writes the row's file to a temporary file beside `path`; `written` gets it
// when that succeeds, to be checked and put in place.
platform::PdfAssemblyResult WriteRow(const platform::PdfDocument& source, const Row& row,
                                     const QString& path, const platform::Replaceable& replaceable,
                                     std::unique_ptr<platform::PdfWrittenFile>& written) {
    // The range asked for within the file's pages as every reader counts
    // them: a page missing from the document fails the row's read-back.
    const auto [first, last] = PageRange(row.from, row.to, source.expectedPageCount());
    platform::PdfAssemblyOptions options;
    options.info.title = QFileInfo(path).fileName();
    options.info.author = Marquillo::ProductCredit();
    options.info.creator = Marquillo::ProductCredit();
    options.resourcesTrimmed = true;
    options.keepProtection = false;
    options.replaceable = replaceable;
    return platform::PdfAssembleUnfinished({{&source, {}, first, last}}, path, options, written);
}

// The rows written but not yet settled, oldest first. Each row's file is
// read back, synced and renamed on one worker thread while the next rows are
// written on the calling thread; the outcomes are taken in row order, so
// that messages, the list of files and the steps come as they would one row
// at a time. At most kInFlight rows wait: a run holds a few temporary files,
// never one per row.
class RowsInFlight {
public:
    RowsInFlight(ProgramState& state, RunTargets& targets, Result& result,
                 const std::function<void()>& step)
        : state_(state), targets_(targets), result_(result), step_(step) {
        pool_.setMaxThreadCount(1); // one file placed at a time, in row order
    }
    // Left early (an exception): no worker is left with a file of this run;
    // the rows not settled are not reported.
    ~RowsInFlight() {
        for (Pending& row : rows_)
            row.outcome.waitForFinished();
    }
    RowsInFlight(const RowsInFlight&) = delete;
    RowsInFlight& operator=(const RowsInFlight&) = delete;

    bool Empty() const { return rows_.empty(); }

    // A row written to its temporary file: checked and placed on the worker.
    void AddWritten(const QString& path, std::unique_ptr<platform::PdfWrittenFile> file) {
        platform::PdfWrittenFile* finishing = file.get();
        rows_.push_back({path, std::move(file),
                         QtConcurrent::run(&pool_, [finishing] { return finishing->finish(); })});
        SettleBeyond(kInFlight);
    }

    // A row that failed before its file was complete (`path` empty: no name
    // could be claimed; `message` empty: nothing more to say).
    void AddFailed(const QString& path, const QString& message) {
        platform::PdfWriteResult failed;
        failed.message = message;
        rows_.push_back({path, nullptr, QtFuture::makeReadyFuture(failed)});
        SettleBeyond(kInFlight);
    }

    void SettleAll() { SettleBeyond(0); }

private:
    static constexpr size_t kInFlight = 2;

    struct Pending {
        QString path;
        std::unique_ptr<platform::PdfWrittenFile> file; // owned here, finished on the worker
        QFuture<platform::PdfWriteResult> outcome;
    };

    void SettleBeyond(size_t kept) {
        while (rows_.size() > kept) {
            Settle(rows_.front());
            rows_.pop_front();
        }
    }

    void Settle(Pending& row) {
        const platform::PdfWriteResult outcome = row.outcome.result();
        if (outcome.ok) {
            result_.written << row.path;
        } else {
            ++result_.failures;
            TellFailure(state_, outcome.message);
            if (!row.path.isEmpty())
                targets_.Release(row.path);
        }
        if (step_)
            step_();
    }

    ProgramState& state_;
    RunTargets& targets_;
    Result& result_;
    const std::function<void()>& step_;
    QThreadPool pool_;
    std::deque<Pending> rows_;
};

// The path of the row's file. A name this run already used gets a new one,
// unless the row that used it fails: the rows still in flight are settled
// first, so that a failed row's name is free again as it would be one row
// at a time.
QString ClaimPath(RunTargets& targets, RowsInFlight& inFlight, const QString& folder,
                  const QString& name) {
    QString path = targets.Claim(folder, name);
    if (!path.isEmpty() && !inFlight.Empty() && QFileInfo(path).fileName() != name) {
        targets.Release(path);
        inFlight.SettleAll();
        path = targets.Claim(folder, name);
    }
    return path;
}

} // namespace

QString OpenErrorText() {
    return L10n::Text("QuickPdf", "kQPDFOpenError", "Unable to open the document");
}

QString PagesLeftOutText(int pageCount) {
    return L10n::Text("PageExtraction", "kPagesLeftOut",
                      "The list holds at most %1 documents: pages %2 to %3 are left out.")
        .arg(kMaxRows)
        .arg(kMaxRows + 1)
        .arg(pageCount);
}

QString OutputName(const QString& name, int number) {
    const bool hasPdf = name.endsWith(kPdf, Qt::CaseInsensitive);
    const QString stem = hasPdf ? name.chopped(4) : name;
    // The extension as typed: "Report.PDF" keeps its capitals.
    const QString extension = hasPdf ? name.right(4) : kPdf;
    return SafeFileName::Name(stem, extension,
                              Strings::kDocument() + QLatin1Char(' ') + QString::number(number));
}

std::pair<int, int> PageRange(const QString& from, const QString& to, int pageCount) {
    return {PageIndex(from, pageCount), PageIndex(to, pageCount)};
}

Result Run(ProgramState& state, const QString& source, const QString& password,
           const std::vector<Row>& rows, const QString& folder, const std::function<void()>& step,
           const QStringList& openDocuments) {
    Result result;
    const platform::PdfOpenResult opened = platform::PdfDocument::open(source, password);
    if (!opened.ok() || opened.document->pageCount() == 0) {
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Extraction : ") +
                                       (opened.ok() ? QStringLiteral("no page") : opened.message));
        state.ShowMessage(OpenErrorText());
        return result;
    }
    result.opened = true;
    // Pages that share resources are trimmed once for every row, so that no
    // file carries what only the pages outside it use.
    platform::PdfTrimUnusedResources(*opened.document);
    // Neither the source nor an open document, nor a file that takes one of
    // their names while the run goes, is ever written over.
    RunTargets targets;
    targets.Keep(source);
    for (const QString& document : openDocuments)
        targets.Keep(document);
    RowsInFlight inFlight(state, targets, result, step);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString path =
            ClaimPath(targets, inFlight, folder, OutputName(rows[i].name, static_cast<int>(i) + 1));
        if (path.isEmpty()) {
            inFlight.AddFailed(path, {});
            continue;
        }
        std::unique_ptr<platform::PdfWrittenFile> written;
        const platform::PdfAssemblyResult assembled =
            WriteRow(*opened.document, rows[i], path, targets.Replaceable(path), written);
        if (assembled.ok)
            inFlight.AddWritten(path, std::move(written));
        else
            inFlight.AddFailed(path, assembled.message);
    }
    inFlight.SettleAll();
    return result;
}

} // namespace PageExtraction
