/*
 * Builds a new PDF in memory, one page per picture, and hands it to PdfWriteOutput. The overload
 * taking a vector only wraps it in a callback; the other one does the work, fetching each page,
 * encoding its picture as JPEG or Flate and appending a page that draws it. One PdfSharedValues
 * serves the pictures of the whole document. Errors on the way are thrown and become the result's
 * message, and output starts only after the last page is added.
 */
#include "platform/pdf/PdfFromPictures.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPictureEncoder.h"
#include "platform/pdf/PdfSharedValues.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// JPEG has no transparency: transparent parts become white, not black.
QImage onWhite(const QImage& picture) {
    // Format_RGB32 has no alpha, so painting blends the picture into the white: a half-transparent
    // black pixel ends up mid gray.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

QPDFObjectHandle jpegImage(QPDF& pdf, const QImage& picture, int quality, PdfSharedValues& values) {
    const QImage flat = onWhite(picture);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "JPEG", quality))
        throw std::runtime_error("the picture cannot be encoded as JPEG");
    // The JPEG bytes are stored as they are, with /DCTDecode telling the reader to decode them.
    // The flattened picture is always RGB, so the dictionary can name /DeviceRGB at 8 bits even
    // for a gray scan.
    return PdfFilteredStream(
        pdf, jpeg,
        PdfImageDictionary(flat.width(), flat.height(), values.name("/DeviceRGB"), 8, values),
        "/DCTDecode", values);
}

QPDFObjectHandle flateImage(QPDF& pdf, const QImage& picture, PdfSharedValues& values) {
    return PdfImageObject(pdf, PdfEncodePicture(picture, PdfPictureMask::OwnAlpha), values);
}

void addPage(QPDF& pdf, const PdfPicturePage& page, QPDFObjectHandle image) {
    // A size with either side zero or negative counts as empty. A 600 × 800 pixel picture then
    // gets a page of 600 × 800 points.
    const QSizeF size = page.pageSize.isEmpty() ? QSizeF(page.picture.size()) : page.pageSize;
    const std::string w = std::to_string(size.width()), h = std::to_string(size.height());
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    dict.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle({0, 0, size.width(), size.height()}));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    dict.replaceKey("/Resources", resources);
    // PDF draws an image into a square of one unit, so the matrix stretches it to the page: 595
    // and 842 fill an A4 page. The picture's proportions are not kept if the page's differ.
    dict.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "q " + w + " 0 0 " + h +
                                                                       " 0 0 cm /Im0 Do Q\n"));
    // `false` appends after the last page, which keeps the pages in the order of the pictures.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dict)), false);
}

} // namespace

PdfWriteResult WritePdfFromPictures(const QString& path, const std::vector<PdfPicturePage>& pages,
                                    PdfPictureEncoding encoding, int jpegQuality,
                                    const PdfWriteOptions& options) {
    // Capturing `pages` by reference is enough because the callback is used only during this call.
    // Returning a page shares the QImage's pixels rather than duplicating them.
    return WritePdfFromPictures(
        path, static_cast<int>(pages.size()),
        [&pages](int index) { return pages[static_cast<size_t>(index)]; }, encoding, jpegQuality,
        options);
}

PdfWriteResult WritePdfFromPictures(const QString& path, int count,
                                    const std::function<PdfPicturePage(int index)>& pageAt,
                                    PdfPictureEncoding encoding, int jpegQuality,
                                    const PdfWriteOptions& options) {
    PdfWriteResult result;
    if (count <= 0) {
        result.message =
            tr("Unable to save the file “%1”: there is no picture.").arg(PdfDisplayName(path));
        return result;
    }
    try {
        QPDF pdf;
        pdf.emptyPDF();
        pdf.setSuppressWarnings(true);
        PdfSharedValues values;
        for (int index = 0; index < count; ++index) {
            const PdfPicturePage page = pageAt(index);
            // A null picture ends the whole write instead of being skipped, so a document never
            // comes out with fewer pages than asked for.
            if (page.picture.isNull())
                throw std::runtime_error("a picture cannot be read");
            addPage(pdf, page,
                    encoding == PdfPictureEncoding::Jpeg
                        ? jpegImage(pdf, page.picture, jpegQuality, values)
                        : flateImage(pdf, page.picture, values));
        }
        // `count` is the number of pages the output is expected to have, and the null pointer
        // stands for the source document, which a new file lacks.
        return PdfWriteOutput(pdf, path, options, "1.4", {count, nullptr, {}});
    } catch (const std::exception& e) {
        result.message = tr("Unable to save the file “%1”: %2.")
                             .arg(PdfDisplayName(path), QString::fromUtf8(e.what()));
    }
    return result;
}

} // namespace platform
