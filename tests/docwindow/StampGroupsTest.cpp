// The groups of placed stamps, walked over plain stamp lists.

#include "docwindow/StampGroups.h"

#include <gtest/gtest.h>

namespace {

// A page's first stamp: its group id and counter; `pageNumber` makes it a
// page-number picture; -1 for a page without stamps.
struct First {
    // Group id of the stamp: above 0 for a stamp of a group, 0 for a single stamp. The default -1
    // means no stamp, unless `pageNumber` is set.
    qint64 multiple = -1;
    qint64 counter = 0;
    bool pageNumber = false;
};

// Builds one page per entry. The prefix and title carry the page number, "P1" and "T1" for the
// first page, so a test can tell which page a group took them from.
std::vector<PicturesToDraw> Pages(const std::vector<First>& firsts) {
    std::vector<PicturesToDraw> pages(firsts.size());
    for (std::size_t i = 0; i < firsts.size(); ++i) {
        pages[i].PageNumber = static_cast<qint64>(i);
        // The page stays in the list with no stamps, as empty pages matter to the walk: they
        // extend the group before them.
        if (firsts[i].multiple < 0 && !firsts[i].pageNumber)
            continue;
        auto stamp = std::make_shared<CustomPic>();
        // A page-number entry comes with -1, which is raised to 0 so that the picture has a valid
        // group id.
        stamp->Multiple = std::max<qint64>(firsts[i].multiple, 0);
        stamp->TheCounter = firsts[i].counter;
        stamp->IsPageNumberPic = firsts[i].pageNumber;
        stamp->ThePrefix = QStringLiteral("P%1").arg(i + 1);
        stamp->TheDocTitle = QStringLiteral("T%1").arg(i + 1);
        pages[i].ThePictures.push_back(stamp);
    }
    return pages;
}

const First kNone{};
const First kPageNumber{-1, 0, true};

} // namespace

TEST(StampGroups, TheWalkGivesOneEntryPerGroupInPageOrder) {
    struct Case {
        const char* name;
        std::vector<First> pages;
        QStringList firstPages, lastPages;
        std::vector<qint64> groupIds, firstCounters, lastCounters;
    };
    // In the worked example the stamp of page 2 reaches to page 3, which is empty. Group 1 runs
    // from page 4 to 7 across the page-number picture on page 6, group 2 covers pages 8 and 9, and
    // page 10 stands alone. Single stamps give no group id, so four entries have only the ids 1
    // and 2. A group cut in two by a single stamp is listed twice with the same id.
    const Case cases[] = {
        {"no stamps", {kNone, kNone}, {}, {}, {}, {}, {}},
        {"page numbers only", {kPageNumber, kPageNumber}, {}, {}, {}, {}, {}},
        {"the worked example",
         {kNone, {0, 5}, kNone, {1, 6}, {1, 7}, kPageNumber, {1, 8}, {2, 9}, kNone, {0, 10}},
         {"2", "4", "8", "10"},
         {"3", "7", "9", "10"},
         {1, 2},
         {5, 6, 9, 10},
         {5, 8, 9, 10}},
        {"two single stamps",
         {kNone, kNone, {0, 1}, kNone, kNone, kNone, {0, 2}, kNone, kNone, kNone},
         {"3", "7"},
         {"6", "10"},
         {},
         {1, 2},
         {1, 2}},
        {"a group interrupted by a single stamp",
         {{3, 1}, {3, 2}, {3, 3}, {0, 4}, {3, 5}, {3, 6}},
         {"1", "4", "5"},
         {"3", "4", "6"},
         {3, 3},
         {1, 4, 5},
         {3, 4, 6}},
        {"a group on the last page alone", {kNone, kNone, {0, 9}}, {"3"}, {"3"}, {}, {9}, {9}},
    };
    for (const Case& c : cases) {
        const StampGroups groups = TM_GetNb(Pages(c.pages));
        EXPECT_EQ(groups.FirstPages, c.firstPages) << c.name;
        EXPECT_EQ(groups.LastPages, c.lastPages) << c.name;
        EXPECT_EQ(groups.GroupIds, c.groupIds) << c.name;
        EXPECT_EQ(groups.FirstCounters, c.firstCounters) << c.name;
        EXPECT_EQ(groups.LastCounters, c.lastCounters) << c.name;
        EXPECT_EQ(groups.Titles.size(), groups.FirstPages.size()) << c.name;
    }
}

TEST(StampGroups, OnlyTheFirstStampOfAPageCounts) {
    auto pages = Pages({{0, 1}, kNone, kPageNumber});
    auto later = std::make_shared<CustomPic>();
    later->Multiple = 4;
    // Copies the stamp itself, not the pointer, so the flag set next does not reach page 1.
    pages[1].ThePictures.push_back(std::make_shared<CustomPic>(*pages[0].ThePictures[0]));
    pages[1].ThePictures.front()->IsPageNumberPic = true;
    pages[1].ThePictures.push_back(later);
    pages[2].ThePictures.push_back(later); // after a page-number picture
    const StampGroups groups = TM_GetNb(pages);
    EXPECT_EQ(groups.FirstPages, QStringList{"1"});
    EXPECT_EQ(groups.LastPages, QStringList{"3"});
    EXPECT_EQ(groups.Titles, QStringList{"T1"});
    EXPECT_EQ(groups.Prefixes, QStringList{"P1"});
    // Group 4 was never counted, as its stamp comes second on both pages, so the next id is still
    // 1.
    EXPECT_EQ(groups.NextGroupId(), 1);
}

TEST(StampGroups, SplitRowsAreNumberedFromTheFirstPieceOrWithTheCounters) {
    // Two groups: page 1 with counter 7, and pages 2 to 3 with counters 8 and 9.
    const StampGroups groups = TM_GetNb(Pages({{0, 7}, {1, 8}, {1, 9}}));
    // "2.9" is cut to 2, but "0.5" starts at 1, while empty or unreadable text starts at 0.
    const struct {
        const char* first;
        QStringList numbers;
    } cases[] = {{"1", {"1", "2"}},   {"5", {"5", "6"}}, {"2.9", {"2", "3"}},
                 {"0.5", {"1", "2"}}, {"", {"0", "1"}},  {"x", {"0", "1"}}};
    for (const auto& c : cases) {
        const auto rows = MakeStampSplitRows(groups, false, QLatin1String(c.first));
        ASSERT_EQ(rows.size(), 2u) << c.first;
        EXPECT_EQ(rows[0].number, c.numbers[0]) << c.first;
        EXPECT_EQ(rows[1].number, c.numbers[1]) << c.first;
        // The tag keeps the group's first counter whatever start number was typed.
        EXPECT_EQ(rows[1].numberTag.toLongLong(), 8) << c.first;
    }
    const auto counted = MakeStampSplitRows(groups, true, QString());
    // This is prefix "P1" followed by counter 7, not the number 17.
    EXPECT_EQ(counted[0].number, QStringLiteral("P17"));
    EXPECT_EQ(counted[0].numberTag.toString(), QStringLiteral("P17"));
    EXPECT_EQ(counted[1].fromPage, QStringLiteral("2"));
    EXPECT_EQ(counted[1].toPage, QStringLiteral("3"));
    EXPECT_EQ(counted[1].lastCounter, 9);
}
