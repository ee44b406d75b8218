// Counters kept consecutive when stamps are inserted or removed, as tables of
// page and stamp layouts.

#include "EngineModelFixture.h"

#include <vector>

namespace {

// One stamp: preset id and number. A layout: the stamps of each page.
struct S {
    // Pages writes id to StampyId and n to TheCounter, and Read takes them back in the same order,
    // so {1, 5} means number 5 of preset 1.
    qint64 id, n;
    // Lets EXPECT_EQ compare whole layouts through the nested vectors; the order of pages and of
    // stamps within a page therefore counts.
    bool operator==(const S&) const = default;
};
using Layout = std::vector<std::vector<S>>;

// Turns a layout into one list per page. An empty inner vector still gives a page, so page indexes
// in a table row match those in the result.
std::vector<PicturesToDraw> Pages(const Layout& layout) {
    std::vector<PicturesToDraw> pages(layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        for (const S& s : layout[i]) {
            auto stamp = std::make_shared<CustomPic>();
            stamp->StampyId = s.id;
            stamp->TheCounter = s.n;
            stamp->TheText = QStringLiteral("N <Counter>");
            // The size is read before the push, so the first stamp of a page starts at x = 10, the
            // second at 20.
            stamp->TheRect = QRectF(10 * (pages[i].ThePictures.size() + 1), 20, 40, 20);
            pages[i].ThePictures.push_back(stamp);
        }
    }
    return pages;
}

// Undoes Pages for id and number only; a comparison of layouts says nothing about rectangles,
// texts or pictures.
Layout Read(const std::vector<PicturesToDraw>& pages) {
    Layout out(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        for (const auto& s : pages[i].ThePictures) {
            out[i].push_back({s->StampyId, s->TheCounter});
        }
    }
    return out;
}

using CountersTest = EngineModelTest;

// Stamps on pages after the insertion move up by one as long as their numbers run on from the
// preset's counter. With counter 5 on page 0, later stamps 5 and 6 become 6 and 7.
TEST_F(CountersTest, InsertTable) {
    struct Case {
        const char* name;
        // The preset's counter at the insertion and the 0-based page it happens on; the inserted
        // stamp itself is not part of the layouts.
        qint64 counter, page;
        Layout before, after;
        // The last number given out by the renumbering, or -1 when no stamp changed.
        qint64 result;
    };
    // In the gap row 5 becomes 6 and 6 becomes 7, while 8 stays because no 7 came before it in the
    // old numbering.
    const std::vector<Case> cases = {
        {"no later stamp", 5, 1, {{{1, 3}, {1, 4}}, {}, {}}, {{{1, 3}, {1, 4}}, {}, {}}, -1},
        {"first page, run renumbered", 5, 0, {{}, {{1, 5}}, {{1, 6}}}, {{}, {{1, 6}}, {{1, 7}}}, 7},
        {"gap stops the run",
         5,
         0,
         {{}, {{1, 5}}, {{1, 6}}, {{1, 8}}},
         {{}, {{1, 6}}, {{1, 7}}, {{1, 8}}},
         7},
        {"two on one page keep their places",
         5,
         0,
         {{}, {{1, 5}, {2, 5}, {1, 6}}},
         {{}, {{1, 6}, {2, 5}, {1, 7}}},
         7},
        {"run continues from an earlier page",
         5,
         2,
         {{{1, 4}}, {}, {}, {{1, 5}}},
         {{{1, 4}}, {}, {}, {{1, 6}}},
         6},
        // Earlier pages hold the preset, but not the number before: a
        // numbering of its own, left alone.
        {"earlier stamps without the number before",
         5,
         2,
         {{{1, 2}}, {}, {}, {{1, 5}}},
         {{{1, 2}}, {}, {}, {{1, 5}}},
         -1},
        // No earlier stamp of the preset at all: this page starts the run.
        {"no earlier stamp counts as a first page",
         5,
         2,
         {{{2, 4}}, {}, {}, {{1, 5}}},
         {{{2, 4}}, {}, {}, {{1, 6}}},
         6},
        {"other preset untouched", 5, 0, {{}, {{2, 5}}}, {{}, {{2, 5}}}, -1},
        {"own page never examined", 5, 1, {{}, {{1, 5}}, {}}, {{}, {{1, 5}}, {}}, -1},
    };
    for (const auto& c : cases) {
        // Each row adds a preset with ID 1 again, so the library has to be emptied first or the
        // presets of earlier rows would pile up.
        Reset();
        auto preset = AddPreset(1, c.counter);
        MakeCurrent(preset);
        auto pages = Pages(c.before);
        EXPECT_EQ(Marquillo::UpdateStampsInWindowInsert(state, pages, c.page, *preset), c.result)
            << c.name;
        EXPECT_EQ(Read(pages), c.after) << c.name;
        // The renumbering changes stamps only; the preset's own counter keeps its value in every
        // row.
        EXPECT_EQ(preset->Counter, c.counter) << c.name;
    }
}

// The search goes by position, not by size: preset 1 has 9 on the first page and 3 on the second,
// so the answer is 3. Stamps of other presets are passed over, and 0 stands for no stamp of the
// preset or no pages at all.
TEST_F(CountersTest, LastCounterUsedIsTheLastInDocumentOrder) {
    auto preset = AddPreset(1, 1);
    EXPECT_EQ(Marquillo::GetLastCounterUsed(Pages({{{1, 9}}, {{2, 12}, {1, 3}}}), *preset), 3);
    EXPECT_EQ(Marquillo::GetLastCounterUsed(Pages({{{2, 9}}, {}}), *preset), 0);
    EXPECT_EQ(Marquillo::GetLastCounterUsed({}, *preset), 0);
}

// The reverse of the insertion: stamps on later pages that run on from the removed number move
// down by one. Removing 5 turns 6 and 7 into 5 and 6, and the next free number is 7.
TEST_F(CountersTest, RemovalTable) {
    struct Case {
        const char* name;
        // When false, the later stamps are still renumbered, but the call gives back no next
        // counter.
        bool autoIncrement;
        qint64 counter; // the preset's counter before
        Layout before;
        size_t page, index; // the removed stamp
        Layout after;       // the removed stamp still in place (the caller removes it)
        // The removed number plus the count of stamps moved down: with nothing following 5 it is 5
        // again, with one stamp moved it is 6.
        qint64 counterAfter;
    };
    const std::vector<Case> cases = {
        {"automatic counting",
         true,
         8,
         {{{1, 5}}, {{1, 6}}, {{1, 7}}},
         0,
         0,
         {{{1, 5}}, {{1, 5}}, {{1, 6}}},
         7},
        {"manual counter stays",
         false,
         8,
         {{{1, 5}}, {{1, 6}}, {{1, 7}}},
         0,
         0,
         {{{1, 5}}, {{1, 5}}, {{1, 6}}},
         8},
        {"nothing follows", true, 6, {{{1, 5}}, {}}, 0, 0, {{{1, 5}}, {}}, 5},
        {"gap stops",
         true,
         9,
         {{{1, 5}}, {{1, 6}}, {{1, 8}}},
         0,
         0,
         {{{1, 5}}, {{1, 5}}, {{1, 8}}},
         6},
        {"two on one page",
         true,
         8,
         {{{1, 5}}, {{1, 6}, {1, 7}}},
         0,
         0,
         {{{1, 5}}, {{1, 5}, {1, 6}}},
         7},
        {"same and earlier pages untouched",
         true,
         8,
         {{{1, 6}}, {{1, 5}, {1, 6}}, {{1, 6}}},
         1,
         0,
         {{{1, 6}}, {{1, 5}, {1, 6}}, {{1, 5}}},
         6},
        {"other preset untouched", true, 8, {{{1, 5}}, {{2, 6}}}, 0, 0, {{{1, 5}}, {{2, 6}}}, 5},
    };
    for (const auto& c : cases) {
        Reset();
        auto preset = AddPreset(1, c.counter, c.autoIncrement);
        AddPreset(2, 1);
        MakeCurrent(preset);
        // Set directly, so the check after the call compares with a known value whatever
        // MakeCurrent copied.
        state.Pref_Counter = c.counter;
        auto pages = Pages(c.before);
        // A copy of the shared pointer, while the stamp also stays in its page's list during the
        // call, as the expected layouts show.
        const auto removed = pages[c.page].ThePictures[c.index];
        const auto result = Marquillo::UpdateStampsInWindow(state, *removed, pages, c.page);
        EXPECT_EQ(Read(pages), c.after) << c.name;
        // The next counter is given back; the stamping operation writes it.
        EXPECT_EQ(result.value_or(c.counter), c.counterAfter) << c.name;
        EXPECT_EQ(preset->Counter, c.counter) << c.name;
        EXPECT_EQ(state.Pref_Counter, c.counter) << c.name;
        // An empty result marks manual counting; value_or above then falls back to the row's
        // starting counter.
        EXPECT_EQ(result.has_value(), c.autoIncrement) << c.name;
    }
}

TEST_F(CountersTest, RenumberedStampsKeepEverythingButTheirNumber) {
    auto preset = AddPreset(1, 5);
    MakeCurrent(preset);
    auto pages = Pages({{}, {{1, 5}}});
    // A reference to the stamp itself, not a copy, so the address check below can tell whether the
    // object was changed in place or replaced.
    auto& stamp = *pages[1].ThePictures[0];
    stamp.Multiple = 3;
    stamp.TheDocTitle = QStringLiteral("Deed");
    stamp.IsSelected = true;
    // Sets three fields at once, DefaultStampingPos, DefaultX and DefaultY, which are checked one
    // by one below.
    stamp.AddDefaultStampingPos(QStringLiteral("Center"), 7, -4);
    stamp.TheRect = QRectF(100, 50, 40, 20);
    stamp.TheDate = QStringLiteral("1/2/2020");
    stamp.ThePrefix = QStringLiteral("A-");
    // The preset was edited since the stamp was placed: the stamp keeps what
    // it says, only its number changes.
    preset->TheText = QStringLiteral("Changed <Counter>");
    preset->CounterPrefix = QStringLiteral("B-");
    EXPECT_EQ(Marquillo::UpdateStampsInWindowInsert(state, pages, 0, *preset), 6);
    ASSERT_EQ(pages[1].ThePictures.size(), 1u);
    const CustomPic& after = *pages[1].ThePictures[0];
    // Renumbering must keep the same object, since other holders of the shared pointer would
    // otherwise be left with the old number.
    EXPECT_EQ(&after, &stamp);
    EXPECT_EQ(after.TheCounter, 6);
    EXPECT_EQ(after.Multiple, 3);
    EXPECT_EQ(after.TheDocTitle, QStringLiteral("Deed"));
    EXPECT_TRUE(after.IsSelected);
    EXPECT_EQ(after.DefaultStampingPos, QStringLiteral("Center"));
    EXPECT_EQ(after.DefaultX, 7);
    EXPECT_EQ(after.DefaultY, -4);
    EXPECT_EQ(after.TheRect, QRectF(100, 50, 40, 20));
    EXPECT_EQ(after.TheDate, QStringLiteral("1/2/2020"));
    EXPECT_EQ(after.TheText, QStringLiteral("N <Counter>"));
    EXPECT_EQ(after.ThePrefix, QStringLiteral("A-"));
    // The picture was composed again, at four pixels per point of the preset.
    EXPECT_EQ(after.Picture.size(), QSize(160, 80));
}

TEST_F(CountersTest, PagesOutsideTheDocumentChangeNothing) {
    auto preset = AddPreset(1, 5);
    MakeCurrent(preset);
    auto pages = Pages({{{1, 5}}, {{1, 6}}});
    // The document has pages 0 and 1: two values lie before it, 2 is the first index past its end
    // and 40 is far beyond.
    for (const qint64 page : {-1LL, -7LL, 2LL, 40LL}) {
        EXPECT_EQ(Marquillo::UpdateStampsInWindowInsert(state, pages, page, *preset), -1) << page;
        // Tests whether the result holds a value at all; a counter of 0 given back would fail here
        // too.
        EXPECT_FALSE(Marquillo::UpdateStampsInWindow(state, *pages[0].ThePictures[0], pages, page));
    }
    // The parentheses around the layout keep the commas within its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(Read(pages), (Layout{{{1, 5}}, {{1, 6}}}));
    EXPECT_EQ(preset->Counter, 5);
}

TEST_F(CountersTest, RemovedStampOfAnUnknownPresetChangesNothing) {
    auto preset = AddPreset(1, 8);
    MakeCurrent(preset);
    // The library holds only preset 1. Stamp 6 would run on from 5, yet it stays, because preset 9
    // cannot be found.
    auto pages = Pages({{{9, 5}}, {{9, 6}}});
    EXPECT_FALSE(Marquillo::UpdateStampsInWindow(state, *pages[0].ThePictures[0], pages, 0));
    EXPECT_EQ(Read(pages), (Layout{{{9, 5}}, {{9, 6}}}));
    EXPECT_EQ(preset->Counter, 8);
}

TEST_F(CountersTest, RemovedPageNumberRenumbersNothing) {
    // A preset not stored yet has ID 0, as every page number has StampyId 0.
    auto preset = AddPreset(0, 7);
    MakeCurrent(preset);
    state.Pref_Counter = 7;
    // The 1 on the second page is what a run following the page number's 0 would catch and turn
    // into 0; it has to survive both removals.
    auto pages = Pages({{{0, 5}}, {{0, 1}, {0, 6}}});
    auto number = std::make_shared<CustomPic>();
    number->IsPageNumberPic = true;
    pages[0].ThePictures.push_back(number);
    EXPECT_FALSE(Marquillo::UpdateStampsInWindow(state, *number, pages, 0));
    EXPECT_EQ(Read(pages), (Layout{{{0, 5}, {0, 0}}, {{0, 1}, {0, 6}}}));
    EXPECT_EQ(preset->Counter, 7);
    EXPECT_EQ(state.Pref_Counter, 7);
    // The preset's own stamps still renumber.
    EXPECT_EQ(Marquillo::UpdateStampsInWindow(state, *pages[0].ThePictures[0], pages, 0), 6);
    // Removing 5 pulls 6 down to 5, while the page number's 0 and the stamp numbered 1 are outside
    // that run.
    EXPECT_EQ(Read(pages), (Layout{{{0, 5}, {0, 0}}, {{0, 1}, {0, 5}}}));
}

TEST_F(CountersTest, PresetThatIsNotCurrentLeavesThePreferenceAlone) {
    auto current = AddPreset(1, 3);
    auto other = AddPreset(2, 9);
    MakeCurrent(current);
    state.Pref_Counter = 3;
    auto pages = Pages({{{2, 5}}, {{2, 6}}});
    // The preset is found by the removed stamp's StampyId, not through the current preset: 6
    // becomes 5 and the next number is 6.
    EXPECT_EQ(Marquillo::UpdateStampsInWindow(state, *pages[0].ThePictures[0], pages, 0), 6);
    EXPECT_EQ(other->Counter, 9); // written by the stamping operation, not here
    EXPECT_EQ(current->Counter, 3);
    EXPECT_EQ(state.Pref_Counter, 3);
}

} // namespace
