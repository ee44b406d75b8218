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

#include <array>
#include <set>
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

    // The objects numbered in `inside` held in one object stream (deflated
    // or not), the others plain, found through a cross-reference stream;
    // with Xref::Missing the file ends after the object stream: its table
    // and trailer are lost.
    QByteArray bytesWithObjectStream(const std::set<int>& inside, bool deflated,
                                     Xref xref = Xref::Sound) const {
        QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        const int stream = static_cast<int>(objects_.size()) + 1, table = stream + 1;
        std::vector<std::array<qsizetype, 3>> rows(static_cast<size_t>(table) + 1);
        rows[0] = {0, 0, 255};
        for (size_t i = 0; i < objects_.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            if (inside.count(number))
                continue;
            rows[i + 1] = {1, out.size(), 0};
            out += QByteArray::number(number) + " 0 obj\n" + objects_[i] + "\nendobj\n";
        }
        QByteArray header, body;
        int index = 0;
        for (int number : inside) {
            header += QByteArray::number(number) + ' ' + QByteArray::number(body.size()) + ' ';
            body += objects_[static_cast<size_t>(number - 1)] + '\n';
            rows[static_cast<size_t>(number)] = {2, stream, index++};
        }
        // qCompress puts the length before the zlib stream.
        const QByteArray data = deflated ? qCompress(header + body).mid(4) : header + body;
        rows[static_cast<size_t>(stream)] = {1, out.size(), 0};
        out += QByteArray::number(stream) + " 0 obj\n<< /Type /ObjStm /N " +
               QByteArray::number(index) + " /First " + QByteArray::number(header.size()) +
               (deflated ? " /Filter /FlateDecode" : "") + " /Length " +
               QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
        if (xref == Xref::Missing)
            return out;
        const qsizetype start = out.size();
        rows[static_cast<size_t>(table)] = {1, start, 0};
        QByteArray packed;
        for (const auto& row : rows) {
            packed += char(row[0]);
            for (int shift = 24; shift >= 0; shift -= 8)
                packed += char((row[1] >> shift) & 0xFF);
            packed += char(row[2]);
        }
        out += QByteArray::number(table) + " 0 obj\n<< /Type /XRef /Size " +
               QByteArray::number(table + 1) + " /W [1 4 1] /Root 1 0 R /Length " +
               QByteArray::number(packed.size()) + " >>\nstream\n" + packed +
               "\nendstream\nendobj\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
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

// Page trees that list a page more than once, and pages that live in object
// streams of a file whose trailer is lost: every entry that poppler and qpdf
// count must be a page of the document, stamped and written like any other.
// Page i (from 0) of each draws a blue bar 10 + i points wide along its
// bottom edge, so that a page shows which one it is; a page listed twice
// shows the same bar at both entries.
struct CountedPdf {
    const char* name;
    RawPdf pdf;
    int pages;                 // as poppler and qpdf count them
    std::vector<int> standIns; // entries that cannot be read (from 0)
    std::vector<int> bars;     // per page: its bar's width, 0 for none
};

inline QByteArray Bar(int width) {
    return RawPdf::StreamObject({}, "0 0 1 rg 0 0 " + QByteArray::number(width) + " 10 re f");
}

// Kids [3 3 4]: page 3 listed twice in one branch.
inline CountedPdf RepeatedInOneBranch() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 3 0 R 4 0 R] /Count 3 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 6 0 R"));
    pdf.add(Bar(10));
    pdf.add(Bar(11));
    return {"a page listed twice in one branch", pdf, 3, {}, {10, 10, 11}};
}

// Page 5 listed by two branches, each with its own page size.
inline CountedPdf RepeatedInTwoBranches() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>");
    pdf.add("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>");
    pdf.add("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(3, "/Contents 7 0 R"));
    pdf.add(RawPdf::Page(3, "/Contents 8 0 R"));
    pdf.add(Bar(10));
    pdf.add(Bar(11));
    return {"a page listed by two branches", pdf, 3, {}, {10, 11, 10}};
}

// The node 3 (two pages) listed twice by the root: four pages.
inline CountedPdf RepeatedNode() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 4 >>");
    pdf.add("<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(3, "/Contents 6 0 R"));
    pdf.add(RawPdf::Page(3, "/Contents 7 0 R"));
    pdf.add(Bar(10));
    pdf.add(Bar(11));
    return {"a page-tree node listed twice", pdf, 4, {}, {10, 11, 10, 11}};
}

// Kids [3 4 3 6]: page 3 listed twice, object 4 holds nothing.
inline CountedPdf RepeatedAndUnreadable() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R 6 0 R] /Count 4 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add("null");
    pdf.add(Bar(10));
    pdf.add(RawPdf::Page(2, "/Contents 7 0 R"));
    pdf.add(Bar(11));
    return {"a page listed twice and a page that cannot be read", pdf, 4, {1}, {10, 0, 10, 11}};
}

// Three pages, page i drawing a bar 10 + i wide: the catalogue is object 1,
// the page tree 2, page i object 3 + 2i with its content 4 + 2i.
inline RawPdf ThreeBarPages() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>");
    for (int i = 0; i < 3; ++i) {
        pdf.add(RawPdf::Page(2, "/Contents " + QByteArray::number(4 + 2 * i) + " 0 R"));
        pdf.add(Bar(10 + i));
    }
    return pdf;
}

// ThreeBarPages with the objects `inside` in an object stream and the
// file's end (its cross-reference stream and trailer) cut off.
inline QByteArray ThreeBarPagesTrailerLost(const std::set<int>& inside, bool deflated) {
    return ThreeBarPages().bytesWithObjectStream(inside, deflated, RawPdf::Xref::Missing);
}

// The file at `bytes` cut before its cross-reference stream: what is left
// when the end of a file that a PDF 1.5 writer compressed is lost.
inline QByteArray WithoutCrossReferenceStream(const QByteArray& bytes) {
    const qsizetype type = bytes.lastIndexOf("/Type /XRef");
    const qsizetype header = type < 0 ? -1 : bytes.lastIndexOf(" obj", type);
    const qsizetype line = header < 0 ? -1 : bytes.lastIndexOf('\n', header);
    return line < 0 ? bytes : bytes.left(line + 1);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace pdftest
