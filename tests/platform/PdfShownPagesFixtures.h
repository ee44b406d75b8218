#pragma once

// Files in which poppler shows a page that the page tree, as qpdf reads and
// the program repairs it, does not give.

#include "PdfRawFixtures.h"

#include <QByteArray>

#include <vector>

namespace pdftest {

// A page content that writes `text` in the font its page names F1.
inline QByteArray TextContent(const QByteArray& text) {
    return RawPdf::StreamObject({}, "BT /F1 24 Tf 20 100 Td (" + text + ") Tj ET");
}

// Pages that write `texts`, page `hidden` 70 nodes deep, below the depth
// the page tree is walked to, in the file all the same.
inline QByteArray PageBelowTheWalk(const std::vector<QByteArray>& texts, int hidden) {
    constexpr int depth = 70;
    const int count = static_cast<int>(texts.size());
    const int chain = 4 + 2 * count; // the first of the nodes above the hidden page
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(i == hidden ? chain : 4 + 2 * i) + " 0 R ";
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) +
            " /MediaBox [0 0 200 200] /Resources << /Font << /F1 3 0 R >> >> >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < count; ++i) {
        const int parent = i == hidden ? chain + depth - 1 : 2;
        pdf.add("<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /Contents " +
                QByteArray::number(5 + 2 * i) + " 0 R >>");
        pdf.add(TextContent(texts[static_cast<size_t>(i)]));
    }
    for (int node = chain; node < chain + depth; ++node) {
        const int kid = node == chain + depth - 1 ? 4 + 2 * hidden : node + 1;
        pdf.add("<< /Type /Pages /Parent " + QByteArray::number(node == chain ? 2 : node - 1) +
                " 0 R /Kids [" + QByteArray::number(kid) + " 0 R] /Count 1 >>");
    }
    return pdf.bytes();
}

// Page B's object number heads another body too, later in the file (in the
// data of a picture no page draws), and the cross-reference stream gives
// that picture a wrong place: qpdf, finding no picture there, rebuilds the
// table by scanning the file and takes the later body, a font, for page B.
// Poppler reads the stream's table as it is and never the picture, so it
// shows page B; page B's own body is no object of qpdf's reading. Page B
// draws `pageB`.
inline QByteArray PageReadAsAnotherBody(const QByteArray& pageB = TextContent("Page B")) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 7 0 R /Resources << /Font << /F1 6 0 R >> "
            "/XObject << /Unused 10 0 R >> >> >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Resources << /Font << /F1 6 0 R >> "
            ">> >>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 9 0 R /Resources << /Font << /F1 6 0 R >> "
            ">> >>");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.add(TextContent("Page A"));
    pdf.add(pageB);
    pdf.add(TextContent("Page C"));
    pdf.add(RawPdf::StreamObject(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8",
        "\n4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>\nendobj\n"));
    QByteArray bytes = pdf.bytesWithObjectStream({}, false);
    // The table's row of object 10 (type, four bytes of offset, generation)
    // made to give object 9's place.
    const qsizetype rows = bytes.indexOf("stream\n", bytes.indexOf("/Type /XRef")) + 7;
    const qsizetype nine = bytes.indexOf("\n9 0 obj") + 1;
    for (int i = 0; i < 4; ++i)
        bytes[rows + 6 * 10 + 1 + i] = char((nine >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

} // namespace pdftest
