// What a written document keeps of its source besides the pages: outline,
// links, named destinations, annotations, form fields, information,
// metadata and page labels, after pages were moved, removed, duplicated or
// brought in from another file. Each written file is read back with qpdf and
// checked by `qpdf --check`.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

using Outline = std::vector<PdfFixtureOutlineRead>;

class PdfWriteStructureTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Five pages with an outline (one entry per page, the second with a
    // child; by explicit destination, action and name), links from page 0 to
    // pages 4 and 1, a note on page 2, a filled field on page 3, a title,
    // metadata and labels i, ii, 1, 2, 3.
    QString richSource() {
        const QString in = path("rich.pdf");
        PdfFixture fixture = PdfFixtureOfPages(5);
        fixture.title = "Brief";
        fixture.labels = {{0, 'r', {}, 1}, {2, 'D', {}, 1}};
        EXPECT_TRUE(WritePdfFixture(in, fixture));
        using Via = PdfFixtureOutlineEntry::Via;
        EXPECT_TRUE(AddPdfFixtureOutline(in, {{"P0", 0},
                                              {"P1", 1, {{"P1 child", 3, {}, Via::GoTo}}},
                                              {"P2", 2, {}, Via::Named},
                                              {"P4", 4, {}, Via::Named},
                                              {"Heading"}}));
        EXPECT_TRUE(AddPdfFixtureLink(in, 0, 4));
        EXPECT_TRUE(AddPdfFixtureLink(in, 0, 1, true));
        EXPECT_TRUE(
            AddPdfFixtureAnnotations(in, 2, {{"Text", {10, 10, 30, 30}, "Ann", "Note", {}}}));
        EXPECT_TRUE(AddPdfFixtureTextField(in, 3, "client", "Dupont"));
        EXPECT_TRUE(AddPdfFixtureMetadata(in, "<x:xmpmeta>kept</x:xmpmeta>"));
        return in;
    }

    void write(const PdfDocument& doc, const QString& out, PdfWriteOptions options = {}) {
        options.staticId = true;
        const PdfWriteResult result = doc.write(out, {}, options);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    }

    QTemporaryDir dir_;
};

TEST_F(PdfWriteStructureTest, UnchangedDocumentKeepsEverything) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    write(*doc, path("out.pdf"));

    const Outline expected = {{"P0", 0, 0}, {"P1", 1, 0}, {"P1 child", 3, 1},
                              {"P2", 2, 0}, {"P4", 4, 0}, {"Heading", -1, 0}};
    EXPECT_EQ(ReadPdfFixtureOutline(path("out.pdf")), expected);
    EXPECT_EQ(ReadPdfFixtureLinks(path("out.pdf"), 0), (std::vector<int>{4, 1}));
    EXPECT_EQ(ReadPdfFixtureNamedDestinationCount(path("out.pdf")), 2);
    EXPECT_EQ(ReadPdfFixtureAnnotationCount(path("out.pdf"), 2, "Text"), 1);
    EXPECT_EQ(ReadPdfFixtureFields(path("out.pdf")), std::vector<QString>{"client=Dupont"});
    EXPECT_EQ(ReadPdfFixtureMetadata(path("out.pdf")), "<x:xmpmeta>kept</x:xmpmeta>");
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->info().title, "Brief");
    EXPECT_EQ(written->pageLabels(), (QStringList{"i", "ii", "1", "2", "3"}));
}

struct PageEditCase {
    const char* name;
    std::function<void(PdfDocument&)> edit;
    Outline outline;
    std::vector<int> linksOfFirstPage; // links of the written page 0
    int namedDestinations;
};

void PrintTo(const PageEditCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfWriteAfterEdits : public PdfWriteStructureTest,
                           public ::testing::WithParamInterface<PageEditCase> {};

TEST_P(PdfWriteAfterEdits, OutlineAndLinksFollowTheirPages) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    GetParam().edit(*doc);
    write(*doc, path("out.pdf"));
    EXPECT_EQ(ReadPdfFixtureOutline(path("out.pdf")), GetParam().outline);
    EXPECT_EQ(ReadPdfFixtureLinks(path("out.pdf"), 0), GetParam().linksOfFirstPage);
    EXPECT_EQ(ReadPdfFixtureNamedDestinationCount(path("out.pdf")), GetParam().namedDestinations);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PdfWriteAfterEdits,
    ::testing::Values(
        // Pages 0 … 4 become 4 0 1 2 3: every entry follows its page.
        PageEditCase{"LastPageMovedFirst",
                     [](PdfDocument& d) { d.movePage(4, 0); },
                     {{"P0", 1, 0},
                      {"P1", 2, 0},
                      {"P1 child", 4, 1},
                      {"P2", 3, 0},
                      {"P4", 0, 0},
                      {"Heading", -1, 0}},
                     {}, // written page 0 is the old page 4, without links
                     2},
        // Page 1 removed: its entry goes, its child takes its place; the
        // link to it is inert; the pages after it move up.
        PageEditCase{
            "PageWithChildEntryRemoved",
            [](PdfDocument& d) { d.removePage(1); },
            {{"P0", 0, 0}, {"P1 child", 2, 0}, {"P2", 1, 0}, {"P4", 3, 0}, {"Heading", -1, 0}},
            {3, -1},
            2},
        // Page 4, the target of a link and of a named destination, removed.
        PageEditCase{
            "NamedTargetRemoved",
            [](PdfDocument& d) { d.removePage(4); },
            {{"P0", 0, 0}, {"P1", 1, 0}, {"P1 child", 3, 1}, {"P2", 2, 0}, {"Heading", -1, 0}},
            {-1, 1},
            1},
        // A page of the same document inserted again at the start: entries
        // lead to the first written copy of their page.
        PageEditCase{"PageDuplicatedFirst",
                     [](PdfDocument& d) { d.insertPage(0, *d.page(2)); },
                     {{"P0", 1, 0},
                      {"P1", 2, 0},
                      {"P1 child", 4, 1},
                      {"P2", 0, 0},
                      {"P4", 5, 0},
                      {"Heading", -1, 0}},
                     {},
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfWriteStructureTest, PagesFromAnotherFileKeepTheirLinksAndAnnotations) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    const QString other = path("other.pdf");
    ASSERT_TRUE(WritePdfFixture(other, PdfFixtureOfPages(2)));
    ASSERT_TRUE(AddPdfFixtureLink(other, 1, 0));
    ASSERT_TRUE(AddPdfFixtureAnnotations(other, 0, {{"Text", {5, 5, 25, 25}, "B", "Theirs", {}}}));
    auto second = pdftest::OpenOk(other);
    ASSERT_TRUE(second);
    // Written order: rich 0 … 4, other 1, other 0: the dropped-in link leads
    // forward to its own page, now page 6.
    ASSERT_TRUE(doc->insertPage(5, *second->page(1)));
    ASSERT_TRUE(doc->insertPage(6, *second->page(0)));
    write(*doc, path("out.pdf"));
    EXPECT_EQ(ReadPdfFixtureLinks(path("out.pdf"), 5), std::vector<int>{6});
    EXPECT_EQ(ReadPdfFixtureAnnotationCount(path("out.pdf"), 6, "Text"), 1);
    EXPECT_EQ(ReadPdfFixtureFields(path("out.pdf")), std::vector<QString>{"client=Dupont"});
    EXPECT_EQ(ReadPdfFixtureOutline(path("out.pdf")).size(), 6u);
}

TEST_F(PdfWriteStructureTest, FieldsOfPagesNotWrittenLeaveTheForm) {
    const QString in = richSource();
    ASSERT_TRUE(AddPdfFixtureTextField(in, 1, "judge", "Martin"));
    auto doc = pdftest::OpenOk(in);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->removePage(3));
    write(*doc, path("out.pdf"));
    EXPECT_EQ(ReadPdfFixtureFields(path("out.pdf")), std::vector<QString>{"judge=Martin"});
}

TEST_F(PdfWriteStructureTest, HostileOutlinesAreWrittenAsFarAsTheyRead) {
    const struct {
        const char* name;
        std::vector<QByteArray> items; // objects 5, 6, …
        Outline written;
    } cases[] = {
        {"sibling points back",
         {"<< /Title (a) /Next 6 0 R >>", "<< /Title (b) /Next 5 0 R >>"},
         {{"a", -1, 0}, {"b", -1, 0}}},
        {"child is its parent",
         {"<< /Title (a) /First 5 0 R /Next 6 0 R >>", "<< /Title (b) /Dest [3 0 R /Fit] >>"},
         {{"a", -1, 0}, {"b", 0, 0}}},
        {"grandchild leads back up",
         {"<< /Title (a) /First 6 0 R >>", "<< /Title (c) /Next 5 0 R /First 4 0 R >>"},
         {{"a", -1, 0}, {"c", -1, 1}}},
        {"outline root in its own chain", {"<< /Title (a) /Next 4 0 R >>"}, {{"a", -1, 0}}},
        {"destination of no page", {"<< /Title (a) /Dest [99 0 R /Fit] >>"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdftest::RawPdf raw;
        raw.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
        raw.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        raw.add(pdftest::RawPdf::Page(2));
        raw.add("<< /Type /Outlines /First 5 0 R >>");
        for (const QByteArray& item : c.items)
            raw.add(item);
        ASSERT_TRUE(raw.write(path("raw.pdf")));
        auto doc = pdftest::OpenOk(path("raw.pdf"));
        ASSERT_TRUE(doc);
        write(*doc, path("out.pdf"));
        EXPECT_EQ(ReadPdfFixtureOutline(path("out.pdf")), c.written);
    }
}

TEST_F(PdfWriteStructureTest, ShownLabelsFollowTheirPages) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    const QStringList shown = {"3", "i", "ii", "1", "2"}; // page 4 moved first
    PdfWriteOptions options;
    options.shownLabels = shown;
    write(*doc, path("out.pdf"), options);
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pageLabels(), shown);
}

TEST_F(PdfWriteStructureTest, GivenInformationReplacesTheSources) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    PdfWriteOptions options;
    options.info = PdfDocumentInfo{};
    options.info->title = "Other";
    write(*doc, path("out.pdf"), options);
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->info().title, "Other");
}

struct LabelCase {
    QStringList labels;
    std::vector<PdfPageLabelRange> ranges;
};

TEST(PdfPageLabelRangesFor, ReadsBackAsGivenInFewRanges) {
    using S = PdfPageLabelStyle;
    const LabelCase cases[] = {
        {{"1", "2", "3"}, {}},
        {{"i", "ii", "1", "2"}, {{0, S::LowerRoman, {}, 1}, {2, S::Decimal, {}, 1}}},
        {{"A-7", "A-8", "Cover", "IV"},
         {{0, S::Decimal, "A-", 7}, {2, S::None, "Cover", 1}, {3, S::UpperRoman, {}, 4}}},
        {{"3", "1", "2"}, {{0, S::Decimal, {}, 3}, {1, S::Decimal, {}, 1}}},
        {{"007", ""}, {{0, S::None, "007", 1}, {1, S::None, {}, 1}}},
    };
    for (const LabelCase& c : cases) {
        const auto ranges = PdfPageLabelRangesFor(c.labels);
        EXPECT_EQ(ranges, c.ranges) << c.labels.join(',').toStdString();
        if (!ranges.empty()) {
            EXPECT_EQ(PdfPageLabelTexts(ranges, static_cast<int>(c.labels.size())), c.labels);
        }
    }
}

} // namespace

// Pages dropped in from another file bring their filled fields into the
// form; a name the form already has is made unique, so each keeps its value.
TEST_F(PdfWriteStructureTest, FieldsOfPagesFromAnotherFileJoinTheForm) {
    auto doc = pdftest::OpenOk(richSource());
    ASSERT_TRUE(doc);
    const QString other = path("other.pdf");
    ASSERT_TRUE(WritePdfFixture(other, PdfFixtureOfPages(2)));
    ASSERT_TRUE(AddPdfFixtureTextField(other, 0, "court", "Paris"));
    ASSERT_TRUE(AddPdfFixtureTextField(other, 1, "client", "Durand"));
    auto second = pdftest::OpenOk(other);
    ASSERT_TRUE(second);
    ASSERT_TRUE(doc->insertPage(1, *second->page(0)));
    ASSERT_TRUE(doc->insertPage(6, *second->page(1)));
    write(*doc, path("out.pdf"));
    const std::vector<QString> fields = ReadPdfFixtureFields(path("out.pdf"));
    EXPECT_EQ(fields, (std::vector<QString>{"client=Dupont", "court=Paris", "client+1=Durand"}));
    // Listed by the form itself, as viewers read it, not only reachable
    // from the pages.
    EXPECT_EQ(ReadPdfFixtureFormFieldCount(path("out.pdf")), 3);
}

TEST_F(PdfWriteStructureTest, FieldsOfAnotherFileMakeAFormWhenTheDocumentHasNone) {
    ASSERT_TRUE(WritePdfFixture(path("plain.pdf"), PdfFixtureOfPages(1)));
    auto doc = pdftest::OpenOk(path("plain.pdf"));
    ASSERT_TRUE(doc);
    const QString other = path("other.pdf");
    ASSERT_TRUE(WritePdfFixture(other, PdfFixtureOfPages(1)));
    ASSERT_TRUE(AddPdfFixtureTextField(other, 0, "court", "Paris"));
    auto second = pdftest::OpenOk(other);
    ASSERT_TRUE(second);
    ASSERT_TRUE(doc->insertPage(1, *second->page(0)));
    write(*doc, path("out.pdf"));
    EXPECT_EQ(ReadPdfFixtureFields(path("out.pdf")), std::vector<QString>{"court=Paris"});
    EXPECT_EQ(ReadPdfFixtureFormFieldCount(path("out.pdf")), 1);
}
