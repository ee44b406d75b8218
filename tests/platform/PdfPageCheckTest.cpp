// Every page other readers show is a page of the document written, with its
// content: a page-tree entry without /Kids, an object qpdf takes for the
// cross-reference stream, a page the tree hides too deep; a page that
// cannot be kept is named.

#include "CorpusFiles.h"
#include "PdfCountedPages.h"
#include "PdfRawFixtures.h"
#include "PdfShownPagesFixtures.h"
#include "PdfTestSupport.h"
#include "ViewerText.h"

#include "platform/pdf/PdfDocument.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pdftest::RawPdf;

namespace {

// What page `index` (from 0) of `path` draws, as its content streams say.
std::string ContentOf(const QString& path, int index) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (index >= static_cast<int>(pages.size()))
        return {};
    Pl_Buffer buffer("content");
    pages[static_cast<size_t>(index)].pipeContents(&buffer);
    const std::shared_ptr<Buffer> data = buffer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// Opens `in`, stamps each of its `pages` pages and writes it to `out`, none
// of them short of its own content; the write's pages that other readers
// show and that could not be read.
std::vector<int> WriteStamped(const QString& in, const QString& out, int pages) {
    platform::PdfOpenResult opened = platform::PdfDocument::open(in);
    EXPECT_TRUE(opened.ok()) << opened.message.toStdString();
    if (!opened.ok())
        return {};
    platform::PdfDocument& doc = *opened.document;
    EXPECT_EQ(doc.pageCount(), pages);
    EXPECT_TRUE(doc.standInPages().empty());
    // Shown as it is written.
    for (int i = 0; i < doc.pageCount(); ++i)
        EXPECT_FALSE(doc.page(i)->render(0.25).isNull()) << "page " << i;
    const platform::PdfWriteResult written = pdftest::WriteOwnSquares(doc, out);
    EXPECT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_TRUE(written.lostPages.empty());
    return written.missingPages;
}

// The fixtures beside the corpus: a linearized file whose /Prev points into
// the header of its last cross-reference stream, so that qpdf holds that
// stream as page 4's object; and a page whose /Type reads /Pages beside
// values in /Kids that name no object. Poppler reads the text of every page
// listed (the text of pages 5 and 6 lies outside their 300-point boxes, so
// it is looked for in their content).
TEST(PdfPageCheck, EveryPageTheFixturesListIsWrittenWithItsContent) {
    const struct {
        const char* file;
        std::vector<const char*> shown;   // the text poppler shows, per page
        std::vector<const char*> content; // what each page draws
    } cases[] = {
        {"linearized-parent-names-a-page.pdf",
         {"Nested page 1 Form XObject", "Nested page 2 Form XObject", "Nested page 3 Form XObject",
          "Nested page 4 Form XObject", "Form XObject", "Form XObject"},
         {"(Nested page 1)", "(Nested page 2)", "(Nested page 3)", "(Nested page 4)",
          "(Nested page 5)", "(Nested page 6)"}},
        {"pages-typed-pages-beside-junk.pdf", {"Page 1", "Page 2"}, {"(Page 1)", "(Page 2)"}},
    };
    if (!QFileInfo(corpus::Fixture(QStringLiteral("."))).exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = corpus::Fixture(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        const int pages = static_cast<int>(c.shown.size());
        EXPECT_TRUE(WriteStamped(in, out, pages).empty());
        const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pageCount(), pages);
        for (int i = 0; i < pages; ++i) {
            SCOPED_TRACE(i);
            const auto at = static_cast<size_t>(i);
            EXPECT_EQ(fixtures::ViewerText(out, i + 1).simplified().toStdString(), c.shown[at]);
            EXPECT_NE(ContentOf(out, i).find(c.content[at]), std::string::npos);
        }
    }
}

// A page poppler shows that the page tree does not give: one below the
// depth the tree is walked to is found in the file and written at its
// place, also among pages that show the same; one whose object qpdf reads
// as another body cannot be, and the write names it.
TEST(PdfPageCheck, APagePopplerShowsIsWrittenOrNamed) {
    const struct {
        const char* name;
        QByteArray bytes;
        int hidden;                       // the page poppler shows and the tree does not give
        std::vector<const char*> written; // each page's text
        std::vector<int> missing;
    } cases[] = {
        {"below the walk",
         pdftest::PageBelowTheWalk({"Page A", "Page B", "Page C"}, 1),
         1,
         {"Page A", "Page B", "Page C"},
         {}},
        {"below the walk, among pages that show the same",
         pdftest::PageBelowTheWalk({"Odd", "Even", "Odd", "Even", "Odd", "Even"}, 2),
         2,
         {"Odd", "Even", "Odd", "Even", "Odd", "Even"},
         {}},
        {"read as another body", pdftest::PageReadAsAnotherBody(), 1, {"Page A", "Page C"}, {1}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath(QStringLiteral("in.pdf"));
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        ASSERT_TRUE(pdftest::WriteBytes(in, c.bytes));
        ASSERT_FALSE(fixtures::ViewerText(in, c.hidden + 1).simplified().isEmpty());
        const int pages = static_cast<int>(c.written.size());
        EXPECT_EQ(WriteStamped(in, out, pages), c.missing);
        const std::unique_ptr<platform::PdfDocument> back = pdftest::OpenOk(out);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pageCount(), pages);
        for (int i = 0; i < pages; ++i)
            EXPECT_EQ(fixtures::ViewerText(out, i + 1).simplified().toStdString(),
                      c.written[static_cast<size_t>(i)]);
    }
}

// A page without text counts as much: poppler shows page B, which draws a
// square, and no page read is it: the write names it.
TEST(PdfPageCheck, APageWithoutTextThatNoPageReadIsIsNamed) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(pdftest::WriteBytes(in, pdftest::PageReadAsAnotherBody(RawPdf::StreamObject(
                                            {}, "0 0 1 rg 50 50 100 100 re f"))));
    EXPECT_EQ(WriteStamped(in, out, 2), std::vector<int>{1});
}

} // namespace
