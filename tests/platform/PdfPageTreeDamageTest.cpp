// Page trees other readers read past their damage: values in /Kids that
// name no object, cross-reference entries marked free while the objects are
// still in the file, a node lost with its pages, a node that holds a stream
// where no object may. Every page poppler shows is a page here, with its
// content; a page that cannot be kept whole is named.

#include "CorpusFiles.h"
#include "PdfCountedPages.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"
#include "ViewerText.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pdftest::RawPdf;

namespace {

// `bytes` with the cross-reference entries of `objects` marked free, their
// bodies left in the file. The entries are 20 bytes each, after
// "xref\n0 <n>\n".
QByteArray WithFreeEntries(QByteArray bytes, const std::vector<int>& objects) {
    const qsizetype table = bytes.lastIndexOf("\nxref\n") + 1;
    const qsizetype first = bytes.indexOf('\n', table + 5) + 1;
    for (int object : objects)
        bytes[first + object * 20 + 17] = 'f';
    return bytes;
}

TEST(PdfPageTreeDamage, KidsThatReferToNoObjectAreLeftOut) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 42 /Foo (str) null << /Foo 1 >> 4 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 6 0 R"));
    pdf.add(pdftest::Bar(10));
    pdf.add(pdftest::Bar(11));
    QTemporaryDir dir;
    const QString in = dir.filePath("kids.pdf");
    ASSERT_TRUE(pdf.write(in));
    pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"),
                                    {"values in /Kids", pdf, 2, {}, {10, 11}});
}

// The fixture's page tree root and pages 1, 3 and 6 are marked free:
// poppler finds them in the file, and so must every page here be read with
// its text, stamped and written.
TEST(PdfPageTreeDamage, PagesWhoseEntriesAreMarkedFreeAreReadFromTheFile) {
    const QString in = corpus::Fixture(QStringLiteral("free-xref-pages.pdf"));
    if (!QFileInfo(in).dir().exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
    const char* const texts[] = {"Rot 0 page 1",   "Rot 90 page 2",  "Rot 180 page 3",
                                 "Rot 270 page 4", "Rot -90 page 5", "Rot 450 page 6"};
    platform::PdfOpenResult opened = platform::PdfDocument::open(in);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    platform::PdfDocument& doc = *opened.document;
    ASSERT_EQ(doc.pageCount(), 6);
    EXPECT_TRUE(doc.standInPages().empty());
    platform::PdfPagePictures pictures(6);
    for (int i = 0; i < 6; ++i)
        pictures[static_cast<size_t>(i)].push_back(pdftest::OwnSquare(i));
    QTemporaryDir dir;
    const QString out = dir.filePath("out.pdf");
    platform::PdfWriteOptions options;
    options.staticId = true;
    const platform::PdfWriteResult written = doc.write(out, pictures, options);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_TRUE(written.lostPages.empty());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fixtures::ViewerText(out, i + 1).simplified(), QString::fromLatin1(texts[i]));
    }
    // Each page carries its own stamp, none another's.
    const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pageCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QImage page = back->page(i)->render(1.0);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(pdftest::SquaresShown(page, 6), std::vector<int>{i});
    }
}

// Three pages (bars 10, 11, 12) whose table marks free: the page tree's
// root, a page, a content stream; every page is read from the file.
TEST(PdfPageTreeDamage, EveryEntryMarkedFreeIsReadFromTheFile) {
    const struct {
        const char* name;
        std::vector<int> free;
    } cases[] = {
        {"the page tree's root", {2}},
        {"the root and the first page", {2, 3}},
        {"the second page and its content", {5, 6}},
        {"the last page's content", {8}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("free.pdf");
        ASSERT_TRUE(
            pdftest::WriteBytes(in, WithFreeEntries(pdftest::ThreeBarPages().bytes(), c.free)));
        pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"),
                                        {c.name, {}, 3, {}, {10, 11, 12}});
    }
}

// A node lost with its three pages, whose count the root still gives: an
// empty page stands in for each, and each is named.
TEST(PdfPageTreeDamage, ANodeLostWithItsPagesLeavesAStandInForEach) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 5 >>");
    pdf.add(RawPdf::Page(2, "/Contents 6 0 R"));
    pdf.add("null"); // the node of pages 2, 3 and 4
    pdf.add(RawPdf::Page(2, "/Contents 7 0 R"));
    pdf.add(pdftest::Bar(10));
    pdf.add(pdftest::Bar(11));
    QTemporaryDir dir;
    const QString in = dir.filePath("node.pdf");
    ASSERT_TRUE(pdf.write(in));
    pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"),
                                    {"a node lost", pdf, 5, {1, 2, 3}, {10, 0, 0, 0, 11}});
}

// A page-tree node holding a stream as a value, after which it gives the
// pages' resources and size: qpdf gives up on the node, poppler reads past
// the stream. The page keeps its size and its picture.
TEST(PdfPageTreeDamage, ResourcesANodeHidesBehindAStreamAreKept) {
    const QByteArray data = "q 1 0 0 1 0 0 cm BT /F1 12 Tf (x) Tj ET Q q Q q Q";
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /Thumb << /Length " +
            QByteArray::number(data.size()) + " >>\nstream\n" + data +
            "\nendstream\n /Resources << /XObject << /IMG1 5 0 R >> >> /MediaBox [0 0 595 840] "
            ">>");
    pdf.add("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>");
    pdf.add(RawPdf::StreamObject({}, "q 595 0 0 840 0 0 cm /IMG1 Do Q"));
    pdf.add(RawPdf::StreamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace "
                                 "/DeviceRGB /BitsPerComponent 8",
                                 QByteArray("\x00\x00\xff", 3)));
    QTemporaryDir dir;
    const QString in = dir.filePath("node-stream.pdf");
    ASSERT_TRUE(pdf.write(in));
    const std::unique_ptr<platform::PdfDocument> doc = pdftest::OpenOk(in);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(doc->page(0)->mediaBox().width(), 595);
    EXPECT_EQ(doc->page(0)->mediaBox().height(), 840);
    const QString out = dir.filePath("out.pdf");
    platform::PdfWriteOptions options;
    options.staticId = true;
    const platform::PdfWriteResult written = doc->write(out, platform::PdfPagePictures(1), options);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_TRUE(written.lostPages.empty());
    const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
    ASSERT_TRUE(back);
    const QImage page = back->page(0)->render(0.25);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(pdftest::Near(page.pixel(page.width() / 2, page.height() / 2), Qt::blue))
        << pdftest::Describe(page.pixel(page.width() / 2, page.height() / 2));
}

// A page whose content draws a picture or a font that its resources, as
// read, do not hold is named among the pages not written whole.
TEST(PdfPageTreeDamage, APageDrawingWhatItsResourcesLackIsNamed) {
    const struct {
        const char* name;
        QByteArray resources; // of page 3; object 9 is not in the file
        QByteArray content;
        bool named;
    } cases[] = {
        {"no resources, a picture drawn", "", "q 10 0 0 10 0 0 cm /IMG1 Do Q", true},
        {"a picture the file lacks", "/Resources << /XObject << /IMG1 9 0 R >> >>",
         "q 10 0 0 10 0 0 cm /IMG1 Do Q", true},
        {"a font the file lacks", "/Resources << /Font << /F1 9 0 R >> >>",
         "BT /F1 12 Tf 10 10 Td (Hello) Tj ET", true},
        {"a font held, a picture the file lacks",
         "/Resources << /Font << /F1 5 0 R >> /XObject << /IMG1 9 0 R >> >>",
         "BT /F1 12 Tf 10 10 Td (Hello) Tj ET q /IMG1 Do Q", true},
        {"what is drawn held, what is not lacked",
         "/Resources << /Font << /F1 5 0 R >> /XObject << /IMG1 9 0 R >> >>",
         "BT /F1 12 Tf 10 10 Td (Hello) Tj ET", false},
        {"a font held, nothing lacked", "/Resources << /Font << /F1 5 0 R >> >>",
         "BT /F1 12 Tf 10 10 Td (Hello) Tj ET", false},
        {"no resources, nothing named", "", "0 0 1 rg 0 0 10 10 re f", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add(RawPdf::Page(2, "/Contents 4 0 R " + c.resources));
        pdf.add(RawPdf::StreamObject({}, c.content));
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        const QString in = dir.filePath("lacks.pdf");
        ASSERT_TRUE(pdf.write(in));
        const std::unique_ptr<platform::PdfDocument> doc = pdftest::OpenOk(in);
        ASSERT_TRUE(doc);
        platform::PdfPagePictures pictures(1);
        pictures[0].push_back(pdftest::OwnSquare(0));
        const platform::PdfWriteResult written =
            doc->write(dir.filePath("out.pdf"), pictures, platform::PdfWriteOptions{});
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(written.lostPages, c.named ? std::vector<int>{0} : std::vector<int>{});
    }
}

} // namespace
