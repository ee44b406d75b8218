#include "document/DocumentPrint.h"

#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "platform/quickpdf/QuickPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DocumentPrint", text);
}

// Where a page of `size` (already turned) goes on a sheet of `sheet`: as
// large as fits, centred.
QRectF fitted(QSizeF size, QSizeF sheet) {
    const QSizeF scaled = size.scaled(sheet, Qt::KeepAspectRatio);
    return QRectF(
        QPointF((sheet.width() - scaled.width()) / 2, (sheet.height() - scaled.height()) / 2),
        scaled);
}

// One page of the copy onto the current sheet.
bool printPage(const platform::PdfPage& page, QPainter& painter, QSizeF sheet, int maxDpi) {
    const bool turn = DocumentPrintTurnsPage(page.displayedSize(), sheet);
    const QSizeF shown = turn ? page.displayedSize().transposed() : page.displayedSize();
    const QRectF target = fitted(shown, sheet);
    const double devicePerPoint = target.width() / std::max(shown.width(), 1.0);
    const double pixelsPerPoint = std::min(devicePerPoint, maxDpi / 72.0);
    QImage image = page.render(pixelsPerPoint);
    if (image.isNull())
        return false;
    if (turn) // a quarter turn counter-clockwise: the page's left edge at the bottom
        image = image.transformed(QTransform().rotate(-90));
    painter.drawImage(target, image);
    return true;
}

} // namespace

bool DocumentPrintTurnsPage(QSizeF page, QSizeF paper) {
    return (page.width() > page.height()) != (paper.width() > paper.height());
}

bool DocumentPagesHaveOneSize(const DocumentModel& model) {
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
    return static_cast<long long>(first.width()) > static_cast<long long>(first.height());
}

QString DocumentPrintCopyName(const QString& sourcePath, const QDateTime& now, qint64 ticks) {
    const QFileInfo source(sourcePath);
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
    return std::unique_ptr<DocumentPrintCopy>(new DocumentPrintCopy(path));
}

DocumentPrintCopy::~DocumentPrintCopy() {
    QFile::remove(path_);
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
    const int first = std::max(options.fromPage, 1);
    const int last =
        options.toPage <= 0 ? doc.pageCount() : std::min(options.toPage, doc.pageCount());
    QPainter painter;
    if (first > last) {
        result.ok = true; // a range after the last page prints nothing
        return result;
    }
    if (!painter.begin(&device)) {
        result.message = tr("The printer could not be started.");
        return result;
    }
    const QSizeF sheet(device.width(), device.height());
    for (int n = first; n <= last; ++n) {
        if (n > first && !device.newPage())
            break;
        if (!printPage(*doc.page(n - 1), painter, sheet, options.maxDpi)) {
            painter.end();
            result.message = tr("Page %1 could not be printed.").arg(n);
            return result;
        }
        ++result.pagesPrinted;
    }
    result.ok = painter.end() && result.pagesPrinted == last - first + 1;
    if (!result.ok)
        result.message = tr("The printer stopped before the last page.");
    return result;
}

DocumentPrintResult DocumentPrint(const DocumentModel& model, QPagedPaintDevice& device,
                                  const QString& tempFolder, const DocumentPrintOptions& options) {
    DocumentPrintResult result;
    QString message;
    const std::unique_ptr<DocumentPrintCopy> copy =
        DocumentPrintCopy::write(model, tempFolder, &message);
    if (!copy) {
        result.message = message + "\n" + tr("Unable to save the temp file before printing");
        return result;
    }
    return DocumentPrintFile(copy->path(), device, options);
}

DocumentPrintResult DocumentPrintOnPrinter(const DocumentModel& model, const QPrinterInfo& printer,
                                           const QString& tempFolder) {
    if (printer.isNull()) {
        DocumentPrintResult result;
        result.message = tr("No printer is set up: nothing was printed.");
        return result;
    }
    QPrinter device(printer, QPrinter::HighResolution);
    device.setDocName(QFileInfo(model.mainSource().path).fileName());
    return DocumentPrint(model, device, tempFolder);
}
