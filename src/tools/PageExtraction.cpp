#include "tools/PageExtraction.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "docwindow/TextNumbers.h"
#include "engine/Marquillo.h"
#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfResourceTrim.h"

#include <QFileInfo>

#include <algorithm>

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

bool WriteRow(ProgramState& state, const platform::PdfDocument& source, const Row& row,
              const QString& path) {
    const auto [first, last] = PageRange(row.from, row.to, source.pageCount());
    platform::PdfAssemblyOptions options;
    options.info.title = QFileInfo(path).fileName();
    options.info.author = Marquillo::ProductCredit();
    options.info.creator = Marquillo::ProductCredit();
    options.resourcesTrimmed = true;
    options.keepProtection = false;
    const platform::PdfAssemblyResult written =
        platform::PdfAssemble({{&source, {}, first, last}}, path, options);
    if (!written.ok)
        TellFailure(state, written.message);
    return written.ok;
}

} // namespace

QString OpenErrorText() {
    return L10n::Text("QuickPdf", "kQPDFOpenError", "Unable to open the document");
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
           const std::vector<Row>& rows, const QString& folder, const std::function<void()>& step) {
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
    RunTargets targets;
    const size_t count = std::min(rows.size(), static_cast<size_t>(kMaxRows));
    for (size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        const QString path = targets.Claim(folder, OutputName(row.name, static_cast<int>(i) + 1));
        if (path.isEmpty()) {
            ++result.failures;
            TellFailure(state, {});
        } else if (WriteRow(state, *opened.document, row, path)) {
            result.written << path;
        } else {
            ++result.failures;
            targets.Release(path);
        }
        if (step)
            step();
    }
    return result;
}

} // namespace PageExtraction
