#pragma once

// PDF files written byte by byte, for structures no well-behaved library
// writes: loops, repeated references, streams where dictionaries belong,
// cross-reference tables that cannot be read. Each object's body is given;
// the header, the offsets and the trailer are computed.
//
//     RawPdf pdf;
//     pdf.add("<< /Type /Catalog /Pages 2 0 R >>"); // object 1
//     pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
//     pdf.add(RawPdf::Page(2));
//     QByteArray bytes = pdf.bytes();

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf's own pointers, as the program builds them
#endif
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace pdftest {

class RawPdf {
public:
    enum class Xref {
        Sound,   // a correct table and trailer
        Missing, // neither table nor trailer nor startxref: a reader must
                 // find the catalogue on its own
    };

    // Adds an object; returns its number (1, 2, …).
    int add(const QByteArray& body) {
        objects_.push_back(body);
        return static_cast<int>(objects_.size());
    }

    // A page of `parent`, 200 × 200 points, with `extra` keys.
    static QByteArray Page(int parent, const QByteArray& extra = {}) {
        return "<< /Type /Page /Parent " + QByteArray::number(parent) +
               " 0 R /MediaBox [0 0 200 200] " + extra + " >>";
    }

    // The body of a stream object: "<< … /Length n >> stream … endstream".
    static QByteArray StreamObject(const QByteArray& dict, const QByteArray& data) {
        return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" +
               data + "\nendstream";
    }

    QByteArray bytes(Xref xref = Xref::Sound) const {
        QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        std::vector<qsizetype> offsets;
        for (size_t i = 0; i < objects_.size(); ++i) {
            offsets.push_back(out.size());
            out += QByteArray::number(static_cast<int>(i + 1)) + " 0 obj\n" + objects_[i] +
                   "\nendobj\n";
        }
        if (xref == Xref::Missing)
            return out;
        const qsizetype start = out.size();
        out += "xref\n0 " + QByteArray::number(static_cast<int>(objects_.size() + 1)) +
               "\n0000000000 65535 f \n";
        for (qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(static_cast<int>(objects_.size() + 1)) +
               " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
        return out;
    }

    bool write(const QString& path, Xref xref = Xref::Sound) const {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes(xref)) >= 0;
    }

    // Two blue pages, sound.
    static QByteArray bytes2Pages() {
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        pdf.add(Page(2, "/Contents 5 0 R"));
        pdf.add(Page(2, "/Contents 5 0 R"));
        pdf.add(StreamObject({}, "0 0 1 rg 0 0 200 200 re f"));
        return pdf.bytes();
    }

private:
    std::vector<QByteArray> objects_;
};

// `pages` pages, each with its own content, whose page objects, page tree
// and catalogue all lie inside object streams, found through a
// cross-reference stream (as PDF 1.5 writers compress files): every page
// must be found and written.
inline bool WriteObjectStreamPdf(const QString& path, int pages) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        pdf.add(RawPdf::Page(2, "/Contents " + QByteArray::number(4 + 2 * i) + " 0 R"));
        pdf.add(
            RawPdf::StreamObject({}, "0 0 1 rg 0 0 " + QByteArray::number(10 + i) + " 10 re f"));
    }
    const QByteArray plain = pdf.bytes();
    QPDF reader;
    reader.processMemoryFile("plain", plain.constData(), static_cast<size_t>(plain.size()));
    QPDFWriter writer(reader, path.toLocal8Bit().constData());
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.setStaticID(true);
    writer.write();
    return true;
}

// `pages` pages of 300 × 400 points (the size their page tree gives them),
// of which page `unreadable` (1-based) is listed in the page tree but its
// object holds nothing: a page lost with the object stream or update that
// held it. qpdf and poppler both count it.
inline bool WriteUnreadablePagePdf(const QString& path, int pages, int unreadable) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    pdf.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) +
            " /MediaBox [0 0 300 400] >>");
    for (int i = 0; i < pages; ++i) {
        if (i + 1 == unreadable) {
            pdf.add("null");
            pdf.add("null");
            continue;
        }
        pdf.add("<< /Type /Page /Parent 2 0 R /Contents " + QByteArray::number(4 + 2 * i) +
                " 0 R >>");
        pdf.add(RawPdf::StreamObject({}, "0 0 1 rg 0 0 300 400 re f"));
    }
    return pdf.write(path);
}

} // namespace pdftest
