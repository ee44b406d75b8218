// Page operations and page labels.

#include "PdfFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPageLabels.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

// Pages told apart by their width: page i is 100 + i points wide.
class PdfPagesTest : public ::testing::Test {
protected:
    // Writes a document of `count` pages with the current `labels_` and opens it. A second
    // document in the same test needs its own `name`, or its file replaces the first one's. The
    // write is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<PdfDocument> open(int count, const QString& name = "pages.pdf") {
        PdfFixture fixture;
        fixture.pages.clear();
        for (int i = 0; i < count; ++i) {
            PdfFixturePage page;
            page.width = 100 + i;
            page.height = 300;
            fixture.pages.push_back(page);
        }
        fixture.labels = labels_;
        EXPECT_TRUE(WritePdfFixture(dir_.filePath(name), fixture));
        return pdftest::OpenOk(dir_.filePath(name));
    }

    // Turns each width back into the index the page had when it was made: after page 0 of five has
    // moved to 2, the widths 101, 102, 100, 103, 104 read as 1, 2, 0, 3, 4.
    static std::vector<int> order(const PdfDocument& doc) {
        std::vector<int> widths;
        for (int i = 0; i < doc.pageCount(); ++i)
            widths.push_back(doc.page(i)->mediaWidth() - 100);
        return widths;
    }

    // Removed with its files when the fixture goes; the documents are locals of the test bodies,
    // so they are closed before that.
    QTemporaryDir dir_;
    // Read by open(), so a test must fill it before opening; left empty, the document has no
    // labels.
    std::vector<PdfFixtureLabel> labels_;
};

TEST_F(PdfPagesTest, MovePageShiftsThePagesBetween) {
    struct Case {
        int from, to;
        std::vector<int> expected;
        bool ok;
    };
    // `to` is the index the page has after the move, not a gap between pages: with 0 taken out, 1
    // 2 3 4 remain, and index 2 puts it before 3. So 5 is refused for five pages, while a move
    // onto its own place succeeds.
    const Case cases[] = {
        {0, 2, {1, 2, 0, 3, 4}, true},   {4, 0, {4, 0, 1, 2, 3}, true},
        {3, 3, {0, 1, 2, 3, 4}, true},   {1, 4, {0, 2, 3, 4, 1}, true},
        {-1, 2, {0, 1, 2, 3, 4}, false}, {0, 5, {0, 1, 2, 3, 4}, false},
        {5, 0, {0, 1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A fresh document for each case, so that one move does not change the order the next
        // starts from.
        auto doc = open(5);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->movePage(c.from, c.to), c.ok);
        EXPECT_EQ(order(*doc), c.expected);
    }
}

TEST_F(PdfPagesTest, PagesKnowTheirIndexAndFollowMoves) {
    auto doc = open(3);
    ASSERT_TRUE(doc);
    const auto first = doc->page(0);
    ASSERT_TRUE(doc->movePage(0, 2));
    EXPECT_EQ(first->index(), 2);
    EXPECT_EQ(doc->page(2), first);
    EXPECT_FALSE(doc->page(3));
    EXPECT_FALSE(doc->page(-1));
    // `first` is at index 2 since the move; removing it must detach the page object held here
    // without destroying it.
    ASSERT_TRUE(doc->removePage(2));
    EXPECT_EQ(first->index(), -1);
    EXPECT_EQ(first->document(), nullptr);
    EXPECT_EQ(first->mediaWidth(), 100); // still readable
    // Two pages are left, so index 2 is now out of range.
    EXPECT_FALSE(doc->removePage(2));
}

TEST_F(PdfPagesTest, InsertCopiesPagesFromAnyDocument) {
    auto doc = open(3);
    std::unique_ptr<PdfDocument> other;
    {
        auto opened = open(2, "other.pdf");
        other = std::move(opened);
    }
    ASSERT_TRUE(doc && other);
    // Turned in memory only, so the copy must take the page as it is now and not as its file has
    // it.
    other->page(1)->setRotation(90);
    ASSERT_TRUE(doc->insertPage(1, *other->page(1)));
    ASSERT_TRUE(doc->insertPage(doc->pageCount(), *doc->page(0))); // the same page twice
    // There are five pages by now; an index equal to the count appends, as above, but 7 lies past
    // it.
    EXPECT_FALSE(doc->insertPage(7, *doc->page(0)));
    EXPECT_EQ(order(*doc), (std::vector<int>{0, 1, 1, 2, 0}));
    EXPECT_EQ(doc->page(1)->rotation(), 90);
    other.reset(); // the inserted page keeps its file open

    PdfPagePictures pictures(5);
    // The picture covers the page's top left 50 points, so the pixel at (10, 10) falls in its
    // first, blue quadrant.
    pictures[0].push_back(
        {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 50, 50)});
    PdfWriteOptions options;
    options.staticId = true;
    const QString out = dir_.filePath("out.pdf");
    const PdfWriteResult result = doc->write(out, pictures, options);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    auto written = pdftest::OpenOk(out);
    ASSERT_TRUE(written);
    EXPECT_EQ(order(*written), (std::vector<int>{0, 1, 1, 2, 0}));
    EXPECT_EQ(written->page(1)->rotation(), 90);
    // The picture is on the first use of the page only.
    const QImage firstUse = written->page(0)->render(1.0);
    const QImage secondUse = written->page(4)->render(1.0);
    EXPECT_TRUE(pdftest::Near(firstUse.pixel(10, 10), Qt::blue));
    EXPECT_TRUE(pdftest::Near(secondUse.pixel(10, 10), Qt::white));
    // Not merely hidden: the second use must not even name the picture in its resources.
    EXPECT_EQ(PdfPageXObjectNames(out, 4).size(), 0u);
}

TEST_F(PdfPagesTest, LabelTextsFollowTheRanges) {
    // Each range gives its first page, style, prefix and starting number, and runs up to the next
    // one. Letters starting at 26 give Z and then AA; the style None shows the prefix alone.
    const std::vector<PdfPageLabelRange> ranges = {
        {0, PdfPageLabelStyle::LowerRoman, "", 1},      {3, PdfPageLabelStyle::Decimal, "", 1},
        {5, PdfPageLabelStyle::UpperLetters, "A-", 26}, {7, PdfPageLabelStyle::None, "Cover", 1},
        {8, PdfPageLabelStyle::UpperRoman, "", 1999},
    };
    EXPECT_EQ(PdfPageLabelTexts(ranges, 10),
              (QStringList{"i", "ii", "iii", "1", "2", "A-Z", "A-AA", "Cover", "MCMXCIX", "MM"}));
    EXPECT_EQ(PdfPageLabelTexts({}, 3), (QStringList{"1", "2", "3"}));
    // Before the first range, pages are numbered from 1.
    EXPECT_EQ(PdfPageLabelTexts({{2, PdfPageLabelStyle::LowerLetters, "", 1}}, 4),
              (QStringList{"1", "2", "a", "b"}));
}

TEST_F(PdfPagesTest, LabelLookupComparesEveryLabelIgnoringCase) {
    const QStringList labels{"i", "ii", "1", "2"};
    EXPECT_EQ(PdfPageIndexForLabel(labels, "ii"), 1);
    EXPECT_EQ(PdfPageIndexForLabel(labels, "II"), 1);
    EXPECT_EQ(PdfPageIndexForLabel(labels, "2"), 3); // the last label counts too
    EXPECT_EQ(PdfPageIndexForLabel(labels, "7"), -1);
    // With equal labels the lowest index wins.
    EXPECT_EQ(PdfPageIndexForLabel({"a", "b", "a"}, "A"), 0);
    EXPECT_EQ(PdfPageIndexForLabel({}, "1"), -1);
}

TEST_F(PdfPagesTest, LabelsAreReadFromTheFileAndBelongToPositions) {
    // Pages 0 and 1 count in small roman numerals; from page 2 on decimals start at 5, giving P-5
    // and P-6.
    labels_ = {{0, 'r', "", 1}, {2, 'D', "P-", 5}};
    auto doc = open(4);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->hasPageLabels());
    EXPECT_EQ(doc->pageLabels(), (QStringList{"i", "ii", "P-5", "P-6"}));
    EXPECT_EQ(doc->page(2)->label(), "P-5");
    EXPECT_EQ(doc->pageIndexForLabel("p-6"), 3);
    // The moved page was P-6, but at position 0 it takes that position's label.
    ASSERT_TRUE(doc->movePage(3, 0));
    EXPECT_EQ(doc->page(0)->label(), "i");
    EXPECT_EQ(doc->pageLabel(9), QString());
}

TEST_F(PdfPagesTest, BrokenLabelTreesDoNotRefuseTheDocument) {
    // In turn: a number where the array belongs, a key without its value, a text key beside a kid
    // that is no node, then a negative page, an unknown style, a numeric prefix, a negative start
    // and a page past the end, and last a plain string.
    const QString trees[] = {
        "<< /Nums 5 >>",
        "<< /Nums [ 0 << /S /D >> 1 ] >>",
        "<< /Kids [ << /Nums [ (x) 3 ] >> 7 ] >>",
        "<< /Nums [ -4 << /S /Q /P 12 /St -3 >> 99 << /S /r >> ] >>",
        "(not a tree)",
    };
    int n = 0;
    for (const QString& tree : trees) {
        SCOPED_TRACE(tree.toStdString());
        PdfFixture fixture = PdfFixtureOfPages(2);
        fixture.rawPageLabels = tree;
        const QString file = dir_.filePath(QString("broken%1.pdf").arg(n++));
        ASSERT_TRUE(WritePdfFixture(file, fixture));
        auto doc = pdftest::OpenOk(file);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->pageCount(), 2);
        // Only the count is fixed, one label per page; the texts recovered from a broken tree are
        // left open.
        EXPECT_EQ(doc->pageLabels().size(), 2);
    }
}

TEST_F(PdfPagesTest, LabelsRoundTripThroughAWrite) {
    auto doc = open(6);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->hasPageLabels());
    // Without labels in the file a page still answers with its number, counted from 1.
    EXPECT_EQ(doc->page(5)->label(), "6");
    const std::vector<PdfPageLabelRange> ranges = {
        {0, PdfPageLabelStyle::LowerRoman, "", 1},
        {2, PdfPageLabelStyle::Decimal, "Exhibit ", 3},
        {4, PdfPageLabelStyle::UpperLetters, "Annexe-é ", 1},
        {9, PdfPageLabelStyle::Decimal, "", 1}, // beyond the last page: dropped
    };
    doc->setPageLabelRanges(ranges);
    PdfWriteOptions options;
    options.staticId = true;
    const QString out = dir_.filePath("labels.pdf");
    ASSERT_TRUE(doc->write(out, {}, options).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    auto written = pdftest::OpenOk(out);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pageLabelRanges(),
              std::vector<PdfPageLabelRange>(ranges.begin(), ranges.begin() + 3));
    EXPECT_EQ(written->pageLabels(),
              (QStringList{"i", "ii", "Exhibit 3", "Exhibit 4", "Annexe-é A", "Annexe-é B"}));

    // The document keeps its ranges; the option alone leaves them out of the file. This write
    // replaces the file `written` was opened from, so that one is checked first.
    options.pageLabels = false;
    ASSERT_TRUE(doc->write(out, {}, options).ok);
    auto unlabelled = pdftest::OpenOk(out);
    ASSERT_TRUE(unlabelled);
    EXPECT_FALSE(unlabelled->hasPageLabels());
}

} // namespace
