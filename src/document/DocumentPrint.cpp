/*
 * Prints by rendering the pages of a PDF file to images and painting them on a paged device. Calls
 * that start from the model first go through WithPrintCopy, which supplies that file and keeps it
 * only while the print runs. All drawing happens in DocumentPrintFile, either on the caller's
 * device or on a PDF writer whose spool file is then submitted to a queue. Failures come back as a
 * DocumentPrintResult with a message. Temporary files are held by local objects, so early returns
 * give them up as well.
 */
#include "document/DocumentPrint.h"

#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "platform/PrivateFolder.h"
#include "platform/quickpdf/QuickPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DocumentPrint", text);
}

// Where a page of `size` (already turned) goes on a sheet of `sheet`: as
// large as fits, centred.
QRectF fitted(QSizeF size, QSizeF sheet) {
    // A 600 by 800 page on a 1200 by 2000 sheet scales by 2 to 1200 by 1600 and lands at (0, 200).
    const QSizeF scaled = size.scaled(sheet, Qt::KeepAspectRatio);
    return QRectF(
        QPointF((sheet.width() - scaled.width()) / 2, (sheet.height() - scaled.height()) / 2),
        scaled);
}

// One page of the copy onto the current sheet.
bool printPage(const platform::PdfPage& page, QPainter& painter, QSizeF sheet, int maxDpi,
               bool grayscale) {
    const bool turn = DocumentPrintTurnsPage(page.displayedSize(), sheet);
    // The fit is worked out on the turned size, while the page itself is rendered unturned and
    // rotated further down.
    const QSizeF shown = turn ? page.displayedSize().transposed() : page.displayedSize();
    const QRectF target = fitted(shown, sheet);
    // The floor of 1.0 keeps a page of no width from dividing by zero.
    const double devicePerPoint = target.width() / std::max(shown.width(), 1.0);
    // A 612 by 792 page on a 5100 by 6600 sheet has 8.33 device pixels per point. A maxDpi of 300
    // caps rendering at 4.17, so the image is about 2550 by 3300 and drawImage stretches it to the
    // target. The cap limits memory and time without changing the printed size.
    const double pixelsPerPoint = std::min(devicePerPoint, maxDpi / 72.0);
    QImage image = page.render(pixelsPerPoint);
    if (image.isNull())
        return false;
    if (grayscale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    if (turn) // a quarter turn counter-clockwise: the page's left edge at the bottom
        image = image.transformed(QTransform().rotate(-90));
    painter.drawImage(target, image);
    return true;
}

// The key under which Qt's CUPS printing keeps what its print dialog set
// for the print system (job, page-set and printer options), as name, value,
// name, value... Qt keeps the key to itself (qcups_p.h); its value has
// stayed this since Qt 5.
const auto kCupsOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

// The print system's "sides" for a duplex mode, as Qt's CUPS printing
// names it: an automatic duplex binds on the long edge of upright sheets.
QString SidesOf(QPrinter::DuplexMode duplex, QPageLayout::Orientation orientation) {
    // DuplexNone leaves the switch and shares the one-sided result at the end with any value not
    // listed.
    switch (duplex) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        return orientation == QPageLayout::Portrait ? QStringLiteral("two-sided-long-edge")
                                                    : QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    }
    return QStringLiteral("one-sided");
}

DocumentPrintResult Failed(const QString& message) {
    DocumentPrintResult result;
    result.message = message;
    return result;
}

// Makes `job` one for the print system's default destination: its queue,
// its paper and margins in the job's orientation (A4 when it names none),
// that paper asked for and its own sides. The result when there is none to
// print on.
std::optional<DocumentPrintResult> OnDefaultDestination(DocumentPrintJob& job,
                                                        const platform::PrintServer& server) {
    // On failure the job is returned unchanged. On success the empty optional means carry on, with
    // the queue, layout and options filled in.
    const platform::PrintDestination destination = platform::DefaultPrintDestination(server);
    if (destination.outcome != platform::PrintOutcome::Done)
        return Failed(DocumentPrintSystemMessage(destination.outcome, destination.reason));
    job.queue = destination.name;
    const QPageSize paper = destination.paper.isEmpty()
                                ? QPageSize(QPageSize::A4)
                                : QPageSize(destination.paper, QPageSize::Point);
    job.layout =
        QPageLayout(paper, job.layout.orientation(), destination.margins, QPageLayout::Point);
    // Both options may have been chosen for other paper, so they must not travel with the new
    // layout. The rest, such as copies, stay. If the destination names no media, the job is sent
    // without that option.
    std::erase_if(job.options, [](const auto& option) {
        return option.first == QLatin1String("media") || option.first == QLatin1String("sides");
    });
    if (!destination.media.isEmpty())
        job.options.emplace_back(QStringLiteral("media"), destination.media);
    return std::nullopt;
}

// Writes the print copy of `model` into `tempFolder`, prints it with
// `print` and deletes it.
DocumentPrintResult WithPrintCopy(const DocumentModel& model, const QString& tempFolder,
                                  const std::function<DocumentPrintResult(const QString&)>& print) {
    QString message;
    const std::unique_ptr<DocumentPrintCopy> copy =
        DocumentPrintCopy::write(model, tempFolder, &message);
    if (!copy)
        return Failed(message + "\n" + tr("Unable to save the temp file before printing"));
    // The copy object lives until this call returns, so the file exists for the whole print. The
    // callback must finish with the path before returning.
    return print(copy->path());
}

} // namespace

// A square page or sheet counts as upright, because only a width greater than the height makes it
// wide.
bool DocumentPrintTurnsPage(QSizeF page, QSizeF paper) {
    return (page.width() > page.height()) != (paper.width() > paper.height());
}

bool DocumentPagesHaveOneSize(const DocumentModel& model) {
    // This also keeps displayBox from being asked for a page that does not exist.
    if (model.pageCount() == 0)
        return true;
    const platform::PdfRect first = model.displayBox(0);
    for (int i = 1; i < model.pageCount(); ++i) {
        const platform::PdfRect box = model.displayBox(i);
        if (box.width() != first.width() || box.height() != first.height())
            return false;
    }
    return true;
}

bool DocumentPrintStartsLandscape(const DocumentModel& model) {
    if (model.pageCount() == 0 || !DocumentPagesHaveOneSize(model))
        return false;
    const platform::PdfRect first = model.displayBox(0);
    // The casts drop fractions before comparing: 842.4 by 842.0 becomes 842 against 842 and does
    // not count as landscape.
    return static_cast<long long>(first.width()) > static_cast<long long>(first.height());
}

QString DocumentPrintCopyName(const QString& sourcePath, const QDateTime& now, qint64 ticks) {
    const QFileInfo source(sourcePath);
    // completeBaseName cuts only at the last dot, so "Report.final.pdf" keeps "Report.final". A
    // source without an extension gets no trailing dot.
    QString name = source.completeBaseName() + "-" + now.toString("yyyy-MM-dd HHmmss") + "-" +
                   QString::number(ticks);
    if (!source.suffix().isEmpty())
        name += "." + source.suffix();
    return name;
}

std::unique_ptr<DocumentPrintCopy>
DocumentPrintCopy::write(const DocumentModel& model, const QString& folder, QString* message) {
    const QDir dir(folder);
    const QString source = model.mainSource().path;
    // Two prints in the same instant still get two names.
    qint64 ticks = QDateTime::currentMSecsSinceEpoch();
    QString path;
    // Each try uses a new tick, so a name taken with 8812 is followed by one with 8813 even within
    // the same second.
    do {
        path = dir.filePath(DocumentPrintCopyName(source, QDateTime::currentDateTime(), ticks++));
    } while (QFileInfo::exists(path));
    // Read only by the program, and deleted after printing: not encrypted.
    const DocumentSaveResult written = DocumentWriteStamped(model, path, false, {}, false);
    if (!written.ok) {
        if (message)
            *message = written.message;
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on the file's removal is
    // tied to this object.
    auto copy = std::unique_ptr<DocumentPrintCopy>(new DocumentPrintCopy(path));
    platform::MakeOwnerOnlyFile(path);
    return copy;
}

DocumentPrintResult DocumentPrintFile(const QString& path, QPagedPaintDevice& device,
                                      const DocumentPrintOptions& options) {
    DocumentPrintResult result;
    platform::PdfOpenResult opened = platform::PdfDocument::open(path);
    if (!opened.ok()) {
        result.message = QuickPdf::kQPDFOpenError() + " : " + path;
        return result;
    }
    const platform::PdfDocument& doc = *opened.document;
    // The range is clamped to the document. With 10 pages, 0 to 0 becomes 1 to 10, 3 to 99 becomes
    // 3 to 10, and a start at 12 leaves first above last.
    const int first = std::max(options.fromPage, 1);
    const int last =
        options.toPage <= 0 ? doc.pageCount() : std::min(options.toPage, doc.pageCount());
    QPainter painter;
    // Tested before the painter begins, so an empty range never starts the device. Callers
    // recognise it by ok with pagesPrinted at 0.
    if (first > last) {
        result.ok = true; // a range after the last page prints nothing
        return result;
    }
    if (!painter.begin(&device)) {
        result.message = tr("The printer could not be started.");
        return result;
    }
    // Measured once for all pages: the paper keeps its orientation throughout, and pages that
    // differ are turned instead.
    const QSizeF sheet(device.width(), device.height());
    for (int n = first; n <= last; ++n) {
        // Beginning the painter already opened the first sheet, so asking for one before the first
        // page would leave a blank. A refused sheet only ends the loop; the count below turns it
        // into a failure.
        if (n > first && !device.newPage())
            break;
        // Page numbers run from 1 in the options and messages, but the document's index runs from
        // 0.
        if (!printPage(*doc.page(n - 1), painter, sheet, options.maxDpi, options.grayscale)) {
            painter.end();
            result.message = tr("Page %1 could not be printed.").arg(n);
            return result;
        }
        ++result.pagesPrinted;
    }
    // Ending the painter finishes the output and can itself fail, so success is decided only here.
    // Pages 3 to 10 must have counted 8.
    result.ok = painter.end() && result.pagesPrinted == last - first + 1;
    if (!result.ok)
        result.message = tr("The printer stopped before the last page.");
    return result;
}

DocumentPrintResult DocumentPrint(const DocumentModel& model, QPagedPaintDevice& device,
                                  const QString& tempFolder, const DocumentPrintOptions& options) {
    return WithPrintCopy(model, tempFolder, [&device, &options](const QString& copy) {
        return DocumentPrintFile(copy, device, options);
    });
}

// For output that is not native the queue stays empty, which DocumentPrintFileOnQueue takes as the
// default destination. A printer named "office/draft" gives the queue "office".
DocumentPrintJob DocumentPrintJobFor(const QPrinter& printer) {
    DocumentPrintJob job;
    // Qt names a printer's instance "queue/instance"; the print system
    // takes the queue.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        job.queue = printer.printerName().section(QLatin1Char('/'), 0, 0);
    job.title = printer.docName();
    job.layout = printer.pageLayout();
    job.resolution = printer.resolution();
    job.grayscale = printer.colorMode() == QPrinter::GrayScale;
    auto& options = job.options;
    options.emplace_back(QStringLiteral("media"), job.layout.pageSize().key());
    if (printer.copyCount() > 1) {
        options.emplace_back(QStringLiteral("copies"), QString::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back(QStringLiteral("Collate"), QStringLiteral("True"));
    }
    options.emplace_back(QStringLiteral("sides"),
                         SidesOf(printer.duplex(), job.layout.orientation()));
    if (job.layout.orientation() == QPageLayout::Landscape)
        options.emplace_back(QStringLiteral("landscape"), QString());
    // A print engine without this property yields an empty list and adds nothing. The loop needs a
    // full pair, so a name left over at the end is dropped: five entries give two options. These
    // follow the options above and do not replace entries of the same name.
    const QStringList dialogs = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < dialogs.size(); i += 2)
        options.emplace_back(dialogs[i], dialogs[i + 1]);
    return job;
}

QString DocumentPrintSystemMessage(platform::PrintOutcome outcome, const QString& reason) {
    // The reason is placed in brackets before the sentence's own full stop, so one trailing stop
    // is removed: "Queue stopped." becomes "(Queue stopped).".
    QString said = reason.trimmed();
    if (said.endsWith(QLatin1Char('.')))
        said.chop(1);
    switch (outcome) {
    case platform::PrintOutcome::Done:
        return {};
    case platform::PrintOutcome::NoPrinter:
        // Without a print server there is nothing more to say; a server
        // that found no printer says why (the user's default names a queue
        // that is gone, or it has none).
        if (said.isEmpty())
            return tr("No printer is set up: nothing was printed.");
        return tr("The print system has no printer to print on: nothing was printed (%1).")
            .arg(said);
    case platform::PrintOutcome::NoAnswer:
        return tr("The print system did not answer: nothing was printed.");
    case platform::PrintOutcome::NeedsPassword:
        return tr("The print system asks for a password, which a print never gives: "
                  "nothing was printed.");
    case platform::PrintOutcome::Unsent:
        return tr("The printer could not be started.");
    // The refusal text after the switch also serves any outcome the cases do not name.
    case platform::PrintOutcome::Refused:
        break;
    }
    return tr("The print system did not take the job: nothing was printed (%1).").arg(said);
}

DocumentPrintResult DocumentPrintFileOnQueue(const QString& path, const DocumentPrintJob& job,
                                             const DocumentPrintOptions& options,
                                             const QString& spoolFolder,
                                             const platform::PrintServer& server) {
    // A working copy, because OnDefaultDestination rewrites the queue, layout and options while
    // the caller's job is const. A job that already names its queue skips the lookup.
    DocumentPrintJob sheets = job;
    if (sheets.queue.isEmpty()) {
        if (std::optional<DocumentPrintResult> failed = OnDefaultDestination(sheets, server))
            return *failed;
    }
    QTemporaryFile spool(QDir(spoolFolder).filePath(QStringLiteral("print-XXXXXX.pdf")));
    spool.setAutoRemove(false); // by spoolRemoval, by its identity
    if (!spool.open())
        return Failed(tr("The printer could not be started."));
    // The real file name exists only once open has replaced the XXXXXX, so this must come after
    // it. Being declared later than spool, it is also destroyed first.
    const platform::TemporaryFileRemoval spoolRemoval(spool.fileName());
    DocumentPrintResult result;
    {
        // The block ends the writer's life before the spool is flushed and submitted, so nothing
        // can still be writing to the file.
        QPdfWriter writer(&spool);
        writer.setTitle(sheets.title);
        writer.setResolution(sheets.resolution);
        writer.setPageLayout(sheets.layout);
        DocumentPrintOptions drawn = options;
        // Either side can ask for grey; neither can switch it off for the other.
        drawn.grayscale = drawn.grayscale || sheets.grayscale;
        result = DocumentPrintFile(path, writer, drawn);
    }
    // Covers a failed drawing and an empty range alike: no job is submitted, and the result keeps
    // the ok that DocumentPrintFile gave it.
    if (!result.ok || result.pagesPrinted == 0)
        return result;
    // The print system is given the file by name, so data still in the QFile buffer would be
    // absent from what it reads.
    if (!spool.flush())
        return Failed(tr("The printer could not be started."));
    const platform::PrintJobResult sent = platform::SubmitPrintJob(
        server, {sheets.queue, sheets.title, spool.fileName(), sheets.options});
    // pagesPrinted keeps the number of pages drawn into the spool even when the job was not taken,
    // so callers must go by ok.
    if (sent.outcome != platform::PrintOutcome::Done) {
        result.ok = false;
        result.message = DocumentPrintSystemMessage(sent.outcome, sent.reason);
    }
    return result;
}

DocumentPrintResult DocumentPrintFileOn(const QString& path, QPrinter& printer,
                                        const DocumentPrintOptions& options,
                                        const QString& spoolFolder,
                                        const platform::PrintServer& server) {
    // PDF output without a file name has nowhere to be written here, so it goes to the print
    // system with an empty queue, meaning the default destination.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return DocumentPrintFile(path, printer, options);
    return DocumentPrintFileOnQueue(path, DocumentPrintJobFor(printer), options, spoolFolder,
                                    server);
}

DocumentPrintResult DocumentPrintOnPrinter(const DocumentModel& model, const QString& tempFolder,
                                           const platform::PrintServer& server) {
    // The defaults matter: OnDefaultDestination replaces paper and margins but keeps this job's
    // portrait orientation.
    DocumentPrintJob job;
    job.title = QFileInfo(model.mainSource().path).fileName();
    // The printer is known before any copy is written.
    if (std::optional<DocumentPrintResult> failed = OnDefaultDestination(job, server))
        return *failed;
    // The job now carries the queue that was found, so the destination is not looked up again. The
    // empty options print every page at no more than 300 dpi, and tempFolder holds both the copy
    // and the spool.
    return WithPrintCopy(model, tempFolder, [&job, &tempFolder, &server](const QString& copy) {
        return DocumentPrintFileOnQueue(copy, job, {}, tempFolder, server);
    });
}
