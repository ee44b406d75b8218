// An assembly of several documents into one: pages in order with their
// pictures, an outline of our own, links and form fields kept, nothing
// written without pages.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fixtures;
using platform::PdfAssemble;
using platform::PdfAssemblyOptions;
using platform::PdfAssemblyPart;

namespace {

// `qpdf --json` of a file, the keys asked for.
QJsonObject QpdfJson(const QString& path, const QString& key) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", "--json-key=" + key, path});
    // If qpdf cannot be started or does not finish in a minute, there is no complete JSON to parse
    // and the result is an empty object, so callers see missing keys and not an error.
    qpdf.waitForFinished(60000);
    return QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
}

class PdfAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The three documents differ on purpose: A has a rotated second page, B an inner link and
        // a form field, C a media box that starts at 100 and a fractional height.
        PdfFixture a = PdfFixtureOfPages(2, 595, 842);
        a.pages[1].rotate = 90;
        docA = OpenPdfFixture(dir.filePath("A.pdf"), a);
        PdfFixture b = PdfFixtureOfPages(3, 612, 792);
        ASSERT_TRUE(WritePdfFixture(dir.filePath("B.pdf"), b));
        // The link and the field are added to the file on disk, so B can only be opened after
        // both.
        ASSERT_TRUE(AddPdfFixtureLink(dir.filePath("B.pdf"), 0, 2));
        ASSERT_TRUE(AddPdfFixtureTextField(dir.filePath("B.pdf"), 1, "Name", "x"));
        docB = pdftest::OpenOk(dir.filePath("B.pdf"));
        PdfFixture c = PdfFixtureOfPages(1, 500, 700.6);
        c.pages[0].origin = QPointF(0, 100);
        docC = OpenPdfFixture(dir.filePath("C.pdf"), c);
        ASSERT_TRUE(docA && docB && docC);
    }

    std::vector<PdfAssemblyPart> AllParts() const {
        // A range from 0 to -1 takes the whole document. The parts hold plain pointers; the
        // fixture owns the documents and must outlive their use.
        return {{docA.get(), {}, 0, -1}, {docB.get(), {}, 0, -1}, {docC.get(), {}, 0, -1}};
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::PdfDocument> docA, docB, docC;
};

} // namespace

TEST_F(PdfAssemblyTest, PagesInOrderWithOneOutlineEntryPerPartAtItsFirstPage) {
    PdfAssemblyOptions options;
    // The number in an entry is the index of a part, not of a page. The assembly works out the
    // page itself, so entries stay right when page counts change.
    options.outline = {
        {"Document No 12 : A", 0}, {"Document No 13 : B", 1}, {"Document No 14 : C", 2}};
    options.info.title = "Case 12.pdf";
    options.info.author = "Marquillo - www.corvelle.com";
    options.staticId = true;
    const QString out = dir.filePath("Case 12.pdf");
    const auto result = PdfAssemble(AllParts(), out, options);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pageCount, 6);
    // A has two pages and B three, so the parts begin at 0, 0 + 2 = 2 and 2 + 3 = 5.
    EXPECT_EQ(result.firstPages, (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(pdftest::QpdfCheckFailure(out), QString());

    const auto opened = pdftest::OpenOk(out);
    ASSERT_EQ(opened->pageCount(), 6);
    EXPECT_EQ(opened->page(1)->rotation(), 90);
    EXPECT_EQ(opened->info().title, "Case 12.pdf");
    EXPECT_EQ(opened->info().author, "Marquillo - www.corvelle.com");

    const QJsonArray outlines = QpdfJson(out, "outlines")["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 3);
    // Pages count from 1 here, one more than in firstPages. The top lies 10 below the upper edge:
    // 842 - 10 = 832 for A. For C the height of 700.6 counts as 700, and with the origin at 100
    // that gives 790.
    const struct {
        const char* title;
        int page;
        double top;
        double left;
    } expected[] = {{"Document No 12 : A", 1, 832, 0},
                    {"Document No 13 : B", 3, 782, 0},
                    {"Document No 14 : C", 6, 100 + 700 - 10, 0}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject entry = outlines[i].toObject();
        EXPECT_EQ(entry["title"].toString(), expected[i].title);
        EXPECT_EQ(entry["destpageposfrom1"].toInt(), expected[i].page);
        const QJsonArray dest = entry["dest"].toArray();
        // A destination is an array of the page, the kind, left, top and zoom; the null zoom
        // checked below leaves the viewer's own zoom as it is.
        ASSERT_EQ(dest.size(), 5);
        EXPECT_EQ(dest[1].toString(), "/XYZ");
        EXPECT_DOUBLE_EQ(dest[2].toDouble(), expected[i].left);
        EXPECT_DOUBLE_EQ(dest[3].toDouble(), expected[i].top);
        EXPECT_TRUE(dest[4].isNull());
        EXPECT_TRUE(outlines[i].toObject()["kids"].toArray().isEmpty());
    }
    // The root carries the title viewers do not show.
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The search runs over the raw bytes, so it relies on the outline root being written
    // uncompressed.
    EXPECT_TRUE(file.readAll().contains("/Title (Table of Contents)"));
}

// A combined document without pieces, or a merge whose exhibits all gave no
// page, still has its (empty) outline when asked for one.
TEST_F(PdfAssemblyTest, AnOutlineWithoutEntriesKeepsItsRootWhenAskedFor) {
    struct Case {
        const char* name;
        std::vector<platform::PdfAssemblyEntry> outline;
        bool root;
        bool expected;
    };
    // The second case has an entry, but its part gives no page, so the entry drops out and the
    // root must remain by itself. The last case shows that no outline appears unasked.
    const Case cases[] = {
        {"no entry, root asked for", {}, true, true},
        {"every entry left out, root asked for", {{"A", 0}}, true, true},
        {"no entry, no root asked for", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath("combined.pdf");
        PdfAssemblyOptions options;
        options.outline = c.outline;
        options.outlineRoot = c.root;
        // Part 0 gives no page (an empty range), so its entry is left out.
        const auto result =
            PdfAssemble({{docA.get(), {}, 1, 0}, {docB.get(), {}, 0, -1}}, out, options);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(pdftest::QpdfCheckFailure(out), QString());
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.contains("/Title (Table of Contents)"), c.expected);
        // Checked besides the title, because a root object that the catalog does not refer to
        // would be no outline for a viewer.
        EXPECT_EQ(bytes.contains("/Outlines"), c.expected);
        EXPECT_TRUE(QpdfJson(out, "outlines")["outlines"].toArray().isEmpty());
    }
}

TEST_F(PdfAssemblyTest, LinksFollowTheirPagesAndFieldsStayFields) {
    const QString out = dir.filePath("merged.pdf");
    ASSERT_TRUE(PdfAssemble(AllParts(), out, {}).ok);
    // B's first page is page 3 of the output; its link to B's third page
    // leads to page 5 (index 4), although that page was copied after it.
    EXPECT_EQ(ReadPdfFixtureLinks(out, 2), (std::vector<int>{4}));
    // A field needs the form at document level as well as its box on the page. If only pages were
    // copied, the box would still be drawn but no field would be found.
    EXPECT_EQ(ReadPdfFixtureFields(out), (std::vector<QString>{"Name=x"}));
    EXPECT_EQ(pdftest::QpdfCheckFailure(out), QString());
}

TEST_F(PdfAssemblyTest, ARangeLeavesLinksOutOfItInertAndSkippedPartsWithoutEntries) {
    const QString out = dir.filePath("piece.pdf");
    PdfAssemblyOptions options;
    options.outline = {{"A", 0}, {"B", 1}};
    // A contributes nothing (an empty range); B only its first two pages.
    const auto result = PdfAssemble({{docA.get(), {}, 1, 0}, {docB.get(), {}, 0, 1}}, out, options);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.firstPages, (std::vector<int>{-1, 0}));
    // firstPages has one value per part and outlinePages one per outline entry; in both, -1 marks
    // what has no page in the output.
    EXPECT_EQ(result.outlinePages, (std::vector<int>{-1, 0}));
    // The link led to B's third page, which was not taken. It is still found on the page, but with
    // no target, instead of pointing at a wrong page or pulling the missing one in.
    EXPECT_EQ(ReadPdfFixtureLinks(out, 0), (std::vector<int>{-1}));
    const auto outline = ReadPdfFixtureOutline(out);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].title, "B");
}

TEST_F(PdfAssemblyTest, NothingIsWrittenWithoutPagesAndAFailedWriteKeepsTheOldFile) {
    const QString out = dir.filePath("old.pdf");
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    // A has two pages, so 5 to 9 lies wholly past its end. As no other part gives a page, the
    // assembly fails, and it must do so without touching the file already at the target.
    const auto empty = PdfAssemble({{docA.get(), {}, 5, 9}}, out, {});
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(empty.message.isEmpty());
    // A missing folder is reported as a failure and not created.
    const auto intoMissing = PdfAssemble(AllParts(), dir.filePath("no/such/folder/x.pdf"), {});
    EXPECT_FALSE(intoMissing.ok);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old bytes");
}

TEST(PdfAssemblyResourcesTest, APageTakenAloneLeavesTheOtherPagesPicturesBehind) {
    QTemporaryDir dir;
    // Two pages sharing one /Resources; only the second draws the picture.
    pdftest::RawPdf raw;
    // The references depend on the order of adding: 3 and 4 are the pages, 5 and 6 their contents,
    // 7 the shared resources and 8 the picture.
    raw.add("<< /Type /Catalog /Pages 2 0 R >>");
    raw.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    raw.add(pdftest::RawPdf::Page(2, "/Contents 5 0 R /Resources 7 0 R"));
    raw.add(pdftest::RawPdf::Page(2, "/Contents 6 0 R /Resources 7 0 R"));
    // The first page only fills a rectangle and never names /Secret, although its resources offer
    // the picture.
    raw.add(pdftest::RawPdf::StreamObject({}, "0 0 1 rg 0 0 200 200 re f"));
    raw.add(pdftest::RawPdf::StreamObject({}, "q 100 0 0 100 0 0 cm /Secret Do Q"));
    raw.add("<< /XObject << /Secret 8 0 R >> >>");
    // A picture of one grey pixel, so the single byte A is its whole data. SecretMarker is a key
    // in the dictionary, which stays readable in the written file even if the stream's data is
    // compressed.
    raw.add(pdftest::RawPdf::StreamObject(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /SecretMarker true",
        "A"));
    ASSERT_TRUE(raw.write(dir.filePath("shared.pdf")));
    const auto source = pdftest::OpenOk(dir.filePath("shared.pdf"));
    ASSERT_TRUE(source);
    const QString first = dir.filePath("first.pdf");
    ASSERT_TRUE(PdfAssemble({{source.get(), {}, 0, 0}}, first, {}).ok);
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Copying the shared resources as they stand would bring object 8 along unseen. The assembly
    // has to keep just the resources that the page's contents use.
    EXPECT_FALSE(written.readAll().contains("SecretMarker"));
    const QString second = dir.filePath("second.pdf");
    ASSERT_TRUE(PdfAssemble({{source.get(), {}, 1, 1}}, second, {}).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(second), QString());
    QFile kept(second);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The counterpart of the first check: it shows that the marker can be found in an output at
    // all, and that a picture in use is not dropped.
    EXPECT_TRUE(kept.readAll().contains("SecretMarker"));
}
