// Writing a document: its pages, in the model's order, copied into a new
// file with pictures drawn into their content (PdfPageWriter.h), then what
// the file it was opened from holds besides its pages.

#include "platform/pdf/PdfDocument.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPageWriter.h"
#include "platform/pdf/PdfSource.h"
#include "platform/pdf/PdfWrittenFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <memory>

namespace platform {

namespace {

PdfWriteResult failedWrite(const QString& path, const std::exception& e) {
    PdfWriteResult result;
    result.message =
        QCoreApplication::translate("platform::PdfDocument", "Unable to save the file “%1”: %2.")
            .arg(PdfDisplayName(path), QString::fromUtf8(e.what()));
    qCWarning(lcPdf) << "Writing" << PdfDisplayName(path) << "failed:" << e.what();
    return result;
}

} // namespace

PdfWriteResult PdfDocument::write(const QString& path, const PdfPagePictures& pictures,
                                  const PdfWriteOptions& options) const {
    PdfWriteResult result;
    try {
        QElapsedTimer clock;
        clock.start();
        auto writer = std::make_unique<PdfPageWriter>(pages_, pictures, *source_);
        writer->startEncoding();
        const qint64 grouped = clock.elapsed();
        writer->copyPages(options.progress);
        const qint64 copied = clock.elapsed();
        writer->fillImages();
#if defined(__GLIBC__) && !defined(MQ_TCMALLOC)
        // The memory the worker threads took to compose and pack the
        // pictures is free now, but glibc keeps it in each thread's heap,
        // where this thread cannot use it: it goes back to the system before
        // the serialisation and the read-back, which come on top of it at the
        // most the run holds. (tcmalloc shares freed memory between threads.)
        ::malloc_trim(0);
#endif
        const qint64 encoded = clock.elapsed();
        writer->copyStructure(!options.info);
        if (!options.shownLabels.isEmpty())
            writer->writeLabels(PdfPageLabelRangesFor(options.shownLabels));
        else if (options.pageLabels)
            writer->writeLabels(labelRanges_);
        std::unique_ptr<PdfWrittenFile> written;
        result =
            PdfWriteUnfinished(writer->output(), path, options, writer->minimumVersion(),
                               {expectedPageCount(), source_.get(), options.replaceable}, written);
        result.lostPages = writer->lostPages();
        result.missingPages = source_->missingPages();
        result.pagesUnchecked = source_->pagesUnchecked();
        const qint64 serialised = clock.elapsed();
        // The new document is freed before the file is read back, while the
        // file goes to the disk: a long document's objects are the largest
        // thing held, and the read-back's would come on top of them.
        writer.reset();
        const qint64 freed = clock.elapsed();
        if (result.ok) {
            const PdfWriteResult finished = written->finish();
            result.ok = finished.ok;
            result.message = finished.message;
        }
        qCDebug(lcPdf) << "Wrote" << pageCount() << "pages in" << clock.elapsed()
                       << "ms: pictures grouped" << grouped << "ms, pages copied"
                       << copied - grouped << "ms, waited for pictures" << encoded - copied
                       << "ms, serialised" << serialised - encoded << "ms, freed"
                       << freed - serialised << "ms, read back and placed"
                       << clock.elapsed() - freed << "ms";
        return result;
    } catch (const std::exception& e) {
        result = failedWrite(path, e);
    }
    return result;
}

PdfWriteResult PdfDocument::writeProtectedCopy(const QString& plainFile, const QString& path,
                                               const PdfWriteOptions& options) const {
    try {
        QPDF plain;
        plain.setSuppressWarnings(true);
        plain.processFile(QFile::encodeName(plainFile).constData());
        return PdfWriteOutput(plain, path, options, plain.getPDFVersion(),
                              {expectedPageCount(), source_.get(), options.replaceable});
    } catch (const std::exception& e) {
        return failedWrite(path, e);
    }
}

} // namespace platform
