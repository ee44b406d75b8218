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

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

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
    QTemporaryDir dir;
    const QString out = dir.filePath("out.pdf");
    const platform::PdfWriteResult written = pdftest::WriteOwnSquares(doc, out);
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

// The fixtures whose page tree every reader reads whole: page 2 lies 70
// nodes deep and draws a blue square alone; the root is typed as a page and
// lists itself, in a file that needs repair; page B lies 70 nodes deep
// beside an older page B that no node lists. Every page is written, with
// its content and its own stamp, and no other.
TEST(PdfPageTreeDamage, EveryPageOfTheFixturesTreesIsWrittenWithItsContent) {
    const struct {
        const char* file;
        std::vector<const char*> texts; // each page's
        int square;                     // the page (from 0) that draws the blue square
    } cases[] = {
        {"deep-tree-page-without-text.pdf", {"Page A", "", "Page C"}, 1},
        {"root-page-lists-itself.pdf",
         {"Page 1 of 2 Line 1 of Page 1 of 2 Line 2 of Page 1 of 2",
          "Page 2 of 2 Line 1 of Page 2 of 2 Line 2 of Page 2 of 2"},
         -1},
        {"deep-tree-and-an-unlisted-page.pdf", {"Page A", "Page B", "Page C"}, -1},
    };
    if (!QFileInfo(corpus::Fixture(QStringLiteral("."))).exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = corpus::Fixture(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
        const int pages = static_cast<int>(c.texts.size());
        platform::PdfOpenResult opened = platform::PdfDocument::open(in);
        ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
        platform::PdfDocument& doc = *opened.document;
        ASSERT_EQ(doc.pageCount(), pages);
        for (int i = 0; i < pages; ++i)
            EXPECT_FALSE(doc.page(i)->render(0.25).isNull()) << "page " << i; // shown
        const QString out = dir.filePath("out.pdf");
        const platform::PdfWriteResult written = pdftest::WriteOwnSquares(doc, out);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_TRUE(written.lostPages.empty());
        EXPECT_TRUE(written.missingPages.empty());
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
        const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pageCount(), pages);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fixtures::ViewerText(out, i + 1).simplified().toStdString(),
                      c.texts[static_cast<size_t>(i)]);
            const QImage page = back->page(i)->render(1.0);
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(pdftest::SquaresShown(page, pages), std::vector<int>{i});
            EXPECT_EQ(pdftest::Near(page.pixel(100, 100), Qt::blue), i == c.square);
        }
    }
}

// `pages` pages as qpdf writes them, each writing its number, but page
// `deep` (from 0), `depth` nodes below the root, which draws a blue square
// alone.
QByteArray PagesWithOneDeep(int pages, int deep, int depth) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    root.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 200 200]"));
    root.replaceKey("/Resources",
                    QPDFObjectHandle::parse("<< /Font << /F1 << /Type /Font /Subtype /Type1 "
                                            "/BaseFont /Helvetica >> >> >>"));
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (int i = 0; i < pages; ++i) {
        QPDFObjectHandle page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
        const std::string content =
            i == deep ? "0 0 1 rg 20 20 160 160 re f"
                      : "BT /F1 24 Tf 20 100 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        QPDFObjectHandle parent = root;
        QPDFObjectHandle entries = kids;
        for (int level = 0; i == deep && level < depth; ++level) {
            QPDFObjectHandle node = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Pages /Kids [] /Count 1 >>"));
            node.replaceKey("/Parent", parent);
            entries.appendItem(node);
            parent = node;
            entries = node.getKey("/Kids");
        }
        page.replaceKey("/Parent", parent);
        entries.appendItem(page);
    }
    root.replaceKey("/Kids", kids);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(pages));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStaticID(true);
    writer.write();
    const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(bytes->getBuffer()),
                      static_cast<qsizetype>(bytes->getSize()));
}

// A sound file of 3,000 pages, one of them 200 nodes deep, is read and
// written whole, as it is: no repair, every page at its place.
TEST(PdfPageTreeDamage, APage200NodesDeepAmongThousandsIsWrittenAtItsPlace) {
    constexpr int kPages = 3000, kDeep = 1499;
    QTemporaryDir dir;
    const QString in = dir.filePath("deep.pdf");
    const QString out = dir.filePath("out.pdf");
    ASSERT_TRUE(pdftest::WriteBytes(in, PagesWithOneDeep(kPages, kDeep, 200)));
    platform::PdfOpenResult opened = platform::PdfDocument::open(in);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    EXPECT_TRUE(opened.document->warnings().isEmpty())
        << opened.document->warnings().join('\n').toStdString();
    ASSERT_EQ(opened.document->pageCount(), kPages);
    platform::PdfWriteOptions options;
    options.staticId = true;
    const platform::PdfWriteResult written = opened.document->write(out, {}, options);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pageCount(), kPages);
    for (int i : {kDeep - 1, kDeep, kDeep + 1}) {
        SCOPED_TRACE(i);
        const QImage page = back->page(i)->render(1.0);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(pdftest::Near(page.pixel(100, 100), Qt::blue), i == kDeep);
    }
    EXPECT_EQ(fixtures::ViewerText(out, kDeep).simplified(), QStringLiteral("Page 1499"));
    EXPECT_EQ(fixtures::ViewerText(out, kDeep + 2).simplified(), QStringLiteral("Page 1501"));
}

// A chain of 100,000 nodes, each the only entry of the one above, leading
// to the second page: walked to its end without overflowing any stack, both
// pages stamped and written.
TEST(PdfPageTreeDamage, AChainOfAHundredThousandNodesIsWalkedToItsEnd) {
    constexpr int kDepth = 100000;
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    const int last = 7 + kDepth - 1;
    pdf.add(RawPdf::Page(last, "/Contents 6 0 R"));
    pdf.add(pdftest::Bar(10));
    pdf.add(pdftest::Bar(11));
    for (int node = 7; node <= last; ++node) {
        const int kid = node == last ? 4 : node + 1;
        pdf.add("<< /Type /Pages /Parent " + QByteArray::number(node == 7 ? 2 : node - 1) +
                " 0 R /Kids [" + QByteArray::number(kid) + " 0 R] /Count 1 >>");
    }
    QTemporaryDir dir;
    const QString in = dir.filePath("chain.pdf");
    ASSERT_TRUE(pdf.write(in));
    pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"),
                                    {"a chain of nodes", pdf, 2, {}, {10, 11}});
}

} // namespace
