/*
 * Prepares poppler for the process and passes documents from qpdf to it through memory. The
 * one-time set-up installs the message handler first, so that what poppler reports during the
 * warm-up render already reaches the log.
 */
#include "platform/pdf/PdfLibrary.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>
#include <QFileInfo>
#include <QImage>

#include <memory>
#include <mutex>

namespace platform {

// The threshold is warnings, so poppler's messages, logged at debug level, stay hidden until a
// logging rule enables them.
Q_LOGGING_CATEGORY(lcPdf, "marquillo.pdf", QtWarningMsg)

namespace {

void routePopplerMessage(const QString& message, const QVariant&) {
    qCDebug(lcPdf) << "poppler:" << message;
}

// A one-page document made in memory, so that the warm-up needs no file.
QByteArray tinyDocument() {
    QPDF pdf;
    pdf.emptyPDF();
    auto page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 8 8] >>");
    // Fills a blue 4 by 4 square on the 8 by 8 page, so that the render has a colour to paint.
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "0 0 1 rg 0 0 4 4 re f"));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

void warmUp() {
    // An exception leaving here would leave the once_flag unset, and the next PdfLibraryInit would
    // run the set-up again.
    try {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(tinyDocument());
        if (doc) {
            std::unique_ptr<Poppler::Page> page = doc->page(0);
            if (page)
                page->renderToImage(72, 72);
        }
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "PDF warm-up failed:" << e.what();
    }
}

} // namespace

void PdfLibraryInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        Poppler::setDebugErrorFunction(routePopplerMessage, QVariant());
        warmUp();
    });
}

QString PdfDisplayName(const QString& path) {
    // A path ending in a slash, such as "docs/", has no file name and is returned whole.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QByteArray PdfCopyForPoppler(QPDF& pdf) {
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // qpdf keeps a source's encryption by default, and poppler would then need the password.
    writer.setPreserveEncryption(false);
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // Copies the bytes, as qpdf's buffer is freed on return.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

} // namespace platform
