// Files whose structure makes a library loop, explode or refuse: each one
// opens (repaired, with the repair in the warnings), renders, and is written
// to a file qpdf accepts, which opens again with the same pages.

#include "PdfCountedPages.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfAnnotation.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfRepair.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using pdftest::RawPdf;

namespace {

QByteArray blueContent() {
    return RawPdf::StreamObject({}, "0 0 1 rg 0 0 200 200 re f");
}

// A form whose field tree lists the same child twice at every level, each
// field pointing back to its parent: walked naively, 2^depth visits.
RawPdf repeatedFieldKids(int depth) {
    RawPdf pdf;
    const int firstField = 4, widget = firstField + depth, content = widget + 1;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(2, "/Annots [" + QByteArray::number(widget) + " 0 R] /Contents " +
                                QByteArray::number(content) + " 0 R"));
    for (int k = 0; k < depth; ++k) {
        const QByteArray kid = QByteArray::number(firstField + k + 1) + " 0 R";
        const QByteArray parent =
            k == 0 ? QByteArray() : "/Parent " + QByteArray::number(firstField + k - 1) + " 0 R";
        pdf.add("<< /Kids [" + kid + " " + kid + "] /FT /Tx " + parent + " >>");
    }
    pdf.add("<< /Type /Annot /Subtype /Widget /Rect [20 20 180 60] /P 3 0 R /Parent " +
            QByteArray::number(widget - 1) + " 0 R >>");
    pdf.add(blueContent());
    return pdf;
}

// Two pages; the second's parent node lists the root again.
RawPdf pageTreeLoop() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 6 0 R"));
    pdf.add("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 2 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(4, "/Contents 6 0 R"));
    pdf.add(blueContent());
    return pdf;
}

// Page 3 listed twice: both entries are pages, as other readers count them.
RawPdf repeatedPageReference() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 3 0 R 4 0 R] /Count 3 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(blueContent());
    return pdf;
}

// The page, its resources and its XObject dictionary are streams.
RawPdf streamsWhereDictionariesBelong() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::StreamObject("/Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                                 "/Resources 4 0 R /Contents 6 0 R",
                                 "junk"));
    pdf.add(RawPdf::StreamObject("/XObject 5 0 R", "junk"));
    pdf.add(RawPdf::StreamObject("", "junk"));
    pdf.add(blueContent());
    return pdf;
}

// The catalogue's /Pages is not a dictionary: the pages are found in the file.
RawPdf pageTreeLeadingNowhere() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 7 >>");
    pdf.add(RawPdf::Page(1, "/Contents 4 0 R"));
    pdf.add(RawPdf::Page(1, "/Contents 4 0 R"));
    pdf.add(blueContent());
    return pdf;
}

// An outline whose second entry leads back to the first.
RawPdf outlineLoop() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(2, "/Contents 7 0 R"));
    pdf.add("<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>");
    pdf.add("<< /Title (One) /Parent 4 0 R /Next 6 0 R /Dest [3 0 R /Fit] >>");
    pdf.add("<< /Title (Two) /Parent 4 0 R /Next 5 0 R /Prev 5 0 R /Dest [3 0 R /Fit] >>");
    pdf.add(blueContent());
    return pdf;
}

// Two pages below a root that lists itself between them, typed as `type`.
RawPdf rootListingItself(const QByteArray& type) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type " + type + " /Kids [3 0 R 2 0 R 4 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(blueContent());
    return pdf;
}

// A page below the root, and a chain of `depth` nodes below it, each the
// only node of the one above, whose last lists the second page and, when
// `loops`, the root again.
RawPdf chainOfNodes(int depth, bool loops) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    const int last = 6 + depth - 1;
    pdf.add(RawPdf::Page(last, "/Contents 5 0 R"));
    pdf.add(blueContent());
    for (int node = 6; node <= last; ++node) {
        const QByteArray kids = node == last ? QByteArray(loops ? "4 0 R 2 0 R" : "4 0 R")
                                             : QByteArray::number(node + 1) + " 0 R";
        pdf.add("<< /Type /Pages /Parent " + QByteArray::number(node == 6 ? 2 : node - 1) +
                " 0 R /Kids [" + kids + "] /Count 1 >>");
    }
    return pdf;
}

RawPdf twoPlainPages() {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(blueContent());
    return pdf;
}

struct Case {
    const char* name;
    RawPdf pdf;
    RawPdf::Xref xref;
    int pages;
    const char* repair; // words of the warning that tells the repair
};

TEST(PdfRepairTest, DamagedStructuresOpenRenderAndWriteBack) {
    const Case cases[] = {
        {"form fields repeated at every level", repeatedFieldKids(16), RawPdf::Xref::Sound, 1,
         "form-field tree"},
        {"page tree loop", pageTreeLoop(), RawPdf::Xref::Sound, 2, "page tree rebuilt"},
        {"root typed as a page that lists itself", rootListingItself("/Page"), RawPdf::Xref::Sound,
         2, "the page tree loops"},
        {"loop 100 levels down", chainOfNodes(100, true), RawPdf::Xref::Sound, 2,
         "the page tree loops"},
        {"page listed twice", repeatedPageReference(), RawPdf::Xref::Sound, 3, "page tree rebuilt"},
        {"streams where dictionaries belong", streamsWhereDictionariesBelong(), RawPdf::Xref::Sound,
         1, "stream where a dictionary belongs"},
        {"page tree leading nowhere", pageTreeLeadingNowhere(), RawPdf::Xref::Sound, 2,
         "pages found in the file"},
        {"outline loop", outlineLoop(), RawPdf::Xref::Sound, 1, "outline"},
        {"no cross-reference table or trailer", twoPlainPages(), RawPdf::Xref::Missing, 2,
         "cross-reference table rebuilt"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.pdf");
        const QString out = dir.filePath("out.pdf");
        ASSERT_TRUE(c.pdf.write(in, c.xref));
        PdfOpenResult opened = PdfDocument::open(in);
        ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
        PdfDocument& doc = *opened.document;
        EXPECT_EQ(doc.pageCount(), c.pages);
        EXPECT_TRUE(doc.warnings().join('\n').contains(c.repair))
            << doc.warnings().join('\n').toStdString();

        const QImage image = doc.page(0)->render(0.5);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(pdftest::Near(image.pixel(50, 20), Qt::blue))
            << pdftest::Describe(image.pixel(50, 20));

        PdfWriteOptions options;
        options.staticId = true;
        const PdfWriteResult written = doc.write(out, {}, options);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
        PdfOpenResult reopened = PdfDocument::open(out);
        ASSERT_TRUE(reopened.ok()) << reopened.message.toStdString();
        EXPECT_EQ(reopened.document->pageCount(), c.pages);
        EXPECT_TRUE(reopened.document->warnings().isEmpty())
            << reopened.document->warnings().join('\n').toStdString();
    }
}

// Every shape of page tree that qpdf's own walks would follow forever or to
// a depth that overflows a stack (they go down one call per level and keep
// no set of what they met) is one they walk to its end once repaired: they
// then read every page.
TEST(PdfRepairTest, EveryRepairedPageTreeIsOneQpdfWalksToItsEnd) {
    const struct {
        const char* name;
        RawPdf pdf;
        int pages;
    } cases[] = {
        {"a root typed as a page that lists itself", rootListingItself("/Page"), 2},
        {"a root that lists itself", rootListingItself("/Pages"), 2},
        {"a kid that lists its parent", pageTreeLoop(), 2},
        {"a node listed twice", pdftest::RepeatedNode().pdf, 4},
        {"a loop 100 levels down", chainOfNodes(100, true), 2},
        {"a sound chain 100 levels deep", chainOfNodes(100, false), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.pdf.bytes();
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(c.name, bytes.constData(), static_cast<size_t>(bytes.size()));
        EXPECT_FALSE(PdfPageTreeIsWalkable(pdf));
        PdfPageTreeCount count;
        PdfRepairStructure(pdf, &count);
        EXPECT_EQ(count.entries, c.pages);
        ASSERT_TRUE(PdfPageTreeIsWalkable(pdf));
        QPDFPageDocumentHelper helper(pdf);
        helper.pushInheritedAttributesToPage();
        EXPECT_EQ(helper.getAllPages().size(), static_cast<size_t>(c.pages));
    }
}

// A page whose content cannot be drawn is written empty (or with the parts
// that can), with a stamp on it, and said in the warnings; the other pages
// keep theirs.
TEST(PdfRepairTest, APageWithContentThatIsNoStreamIsWrittenWithWhatCanBeDrawn) {
    struct ContentCase {
        const char* name;
        QByteArray contents;
        bool blue; // what remains of the content draws the blue square
    };
    const ContentCase cases[] = {
        {"a number", "/Contents 42", false},
        {"a name", "/Contents /Nothing", false},
        {"a dictionary", "/Contents << /Length 0 >>", false},
        {"a string", "/Contents (0 0 1 rg)", false},
        {"an array with a number", "/Contents [5 0 R 7]", true},
    };
    QTemporaryDir dir;
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.name);
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
        pdf.add(RawPdf::Page(2, c.contents));
        pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
        pdf.add(blueContent());
        const QString in = dir.filePath("in.pdf");
        const QString out = dir.filePath("out.pdf");
        ASSERT_TRUE(pdf.write(in));
        PdfOpenResult opened = PdfDocument::open(in);
        ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
        PdfDocument& doc = *opened.document;
        EXPECT_TRUE(doc.warnings().join('\n').contains("content is not a stream"))
            << doc.warnings().join('\n').toStdString();
        QImage red(40, 40, QImage::Format_ARGB32);
        red.fill(Qt::red);
        PdfPagePictures pictures(2);
        pictures[0].push_back({red, QRectF(100, 100, 40, 40)});
        const PdfWriteResult written = doc.write(out, pictures);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
        PdfOpenResult reopened = PdfDocument::open(out);
        ASSERT_TRUE(reopened.ok()) << reopened.message.toStdString();
        ASSERT_EQ(reopened.document->pageCount(), 2);
        const QImage first = reopened.document->page(0)->render(0.5);
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(pdftest::Near(first.pixel(60, 60), Qt::red))
            << pdftest::Describe(first.pixel(60, 60));
        EXPECT_EQ(pdftest::Near(first.pixel(50, 20), Qt::blue), c.blue)
            << pdftest::Describe(first.pixel(50, 20));
        const QImage second = reopened.document->page(1)->render(0.5);
        EXPECT_TRUE(pdftest::Near(second.pixel(50, 20), Qt::blue))
            << pdftest::Describe(second.pixel(50, 20));
    }
}

// A page the tree lists again is a page of its own at every entry: shown,
// stamped with its own stamp alone (its content and resources are shared
// with the first entry) and written; an entry that cannot be read is an
// empty page, named as a stand-in.
TEST(PdfRepairTest, EveryPageTreeEntryIsAPageOfItsOwn) {
    QTemporaryDir dir;
    for (const pdftest::CountedPdf& c :
         {pdftest::RepeatedInOneBranch(), pdftest::RepeatedInTwoBranches(), pdftest::RepeatedNode(),
          pdftest::RepeatedAndUnreadable()}) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.pdf");
        ASSERT_TRUE(c.pdf.write(in));
        pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"), c);
    }
}

// A page listed twice carries its annotations at both entries, each copy
// pointing at its own page; a form field's widget stays on the first.
TEST(PdfRepairTest, APageListedTwiceKeepsItsLinksAtBothEntries) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 4 0 R /Annots [5 0 R 6 0 R]"));
    pdf.add(blueContent());
    pdf.add("<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /P 3 0 R "
            "/A << /S /URI /URI (https://example.org/) >> >>");
    pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [60 60 120 80] /P 3 0 R "
            ">>");
    QTemporaryDir dir;
    ASSERT_TRUE(pdf.write(dir.filePath("in.pdf")));
    auto doc = pdftest::OpenOk(dir.filePath("in.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(PdfPageAnnotations(*doc->page(0)).size(), 2u);
    ASSERT_EQ(PdfPageAnnotations(*doc->page(1)).size(), 1u);
    ASSERT_TRUE(doc->write(dir.filePath("out.pdf")).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(dir.filePath("out.pdf")).toStdString(), "");
    auto written = pdftest::OpenOk(dir.filePath("out.pdf"));
    ASSERT_TRUE(written);
    EXPECT_EQ(PdfPageAnnotations(*written->page(0)).size(), 2u);
    EXPECT_EQ(PdfPageAnnotations(*written->page(1)).size(), 1u);
}

// A file whose end is lost, with its catalogue, page tree or pages inside
// an object stream: the objects of the stream are read, and every page is
// there with its own content.
TEST(PdfRepairTest, PagesInObjectStreamsOfAFileWithoutTrailerAreRecovered) {
    QByteArray compressed; // as a PDF 1.5 writer makes it, its end cut off
    {
        const QByteArray plain = pdftest::ThreeBarPages().bytes();
        QPDF reader;
        reader.processMemoryFile("plain", plain.constData(), static_cast<size_t>(plain.size()));
        QPDFWriter writer(reader);
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setStaticID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        compressed = pdftest::WithoutCrossReferenceStream(
            QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                       static_cast<qsizetype>(buffer->getSize())));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"everything compressed by qpdf", compressed},
        {"catalogue, tree and pages", pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, true)},
        {"tree and pages", pdftest::ThreeBarPagesTrailerLost({2, 3, 5, 7}, true)},
        {"pages", pdftest::ThreeBarPagesTrailerLost({3, 5, 7}, true)},
        {"not deflated", pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, false)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.pdf");
        ASSERT_TRUE(pdftest::WriteBytes(in, c.bytes));
        pdftest::WriteEveryEntryStamped(in, dir.filePath("out.pdf"),
                                        {c.name, {}, 3, {}, {10, 11, 12}});
    }
}

// When the object stream that held the page tree is lost as well, nothing
// tells how many pages there were: the file is refused, never opened with
// the pages that happen to be found.
TEST(PdfRepairTest, AFileWhosePageTreeIsLostWithItsObjectStreamIsRefused) {
    QByteArray bytes = pdftest::ThreeBarPagesTrailerLost({2, 3, 5, 7}, true);
    const qsizetype data = bytes.indexOf("stream\n", bytes.indexOf("/ObjStm"));
    ASSERT_GT(data, 0);
    for (qsizetype i = data + 7; i < data + 27; ++i)
        bytes[i] = 'x';
    QTemporaryDir dir;
    const QString in = dir.filePath("lost.pdf");
    ASSERT_TRUE(pdftest::WriteBytes(in, bytes));
    PdfOpenResult opened = PdfDocument::open(in);
    EXPECT_EQ(opened.status, PdfOpenStatus::NotPdf);
    EXPECT_FALSE(opened.document);
    EXPECT_TRUE(opened.message.contains("lost.pdf")) << opened.message.toStdString();
}

TEST(PdfRepairTest, SoundFileIsNotRepaired) {
    QTemporaryDir dir;
    ASSERT_TRUE(twoPlainPages().write(dir.filePath("plain.pdf")));
    auto doc = pdftest::OpenOk(dir.filePath("plain.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->pageCount(), 2);
    EXPECT_TRUE(doc->warnings().isEmpty()) << doc->warnings().join('\n').toStdString();
}

TEST(PdfRepairTest, FileWithNothingToRecoverIsRefusedWithAMessage) {
    QTemporaryDir dir;
    RawPdf pdf;
    pdf.add("<< /Type /Font >>");
    ASSERT_TRUE(pdf.write(dir.filePath("nothing.pdf"), RawPdf::Xref::Missing));
    PdfOpenResult opened = PdfDocument::open(dir.filePath("nothing.pdf"));
    EXPECT_EQ(opened.status, PdfOpenStatus::NotPdf);
    EXPECT_FALSE(opened.document);
    EXPECT_TRUE(opened.message.contains("nothing.pdf")) << opened.message.toStdString();
}

} // namespace

// A file too large to be read whole at opening is read as it is needed,
// through the file that was opened: its name switched to a device once it is
// open is never read.
TEST(PdfRepairTest, AFileTooLargeToBeReadWholeIsReadThroughTheFileOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.pdf"));
    {
        const QByteArray plain = pdftest::ThreeBarPages().bytes();
        QPDF pdf;
        pdf.processMemoryFile("plain", plain.constData(), static_cast<size_t>(plain.size()));
        pdf.getRoot().replaceKey("/Padding",
                                 QPDFObjectHandle::newStream(&pdf, std::string(65 << 20, ' ')));
        QPDFWriter writer(pdf, QFile::encodeName(path).constData());
        writer.setCompressStreams(false);
        writer.setStaticID(true);
        writer.write();
    }
    ASSERT_GT(QFileInfo(path).size(), qint64(64) << 20);
    const PdfOpenResult opened = PdfDocument::open(path);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    ASSERT_EQ(opened.document->pageCount(), 3);
    EXPECT_FALSE(opened.document->page(2)->render(0.25).isNull());
}
