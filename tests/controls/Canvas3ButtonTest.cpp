/*
 * Checks a button split into three segments: which column belongs to which segment, what a release
 * raises, and how the idle and held states are drawn. The fixture opens a CC3Button with two
 * pictures and a grey body, and the tests then work mostly on its icon part. A press fixes the
 * highlighted segment, while the release point decides the number raised, so the two are varied
 * separately. Numbers 1 to 3 stand for segments and 0 for a divider; a release outside raises
 * nothing.
 */
#include "controls/Canvas3Button.h"

#include "controls/CC3Button.h"
#include "controls/CanvasText.h"
#include "controls/PrefModule.h"

#include "ControlTestSupport.h"

using namespace ControlTest;

namespace {

// Opens the container in SetUp, since the parts get their properties at opening. The segments
// pointer is borrowed from zoom and is not deleted here.
class Canvas3ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefModule::ByDefault();
        zoom.resize(120, 55);
        zoom.Caption = QStringLiteral("Zoom");
        zoom.Icon = SolidPicture(QColor(0x00FF00u));
        zoom.Icon1 = SolidPicture(QColor(0x0000FFu));
        zoom.ButtonBK = QColor(0x808080u);
        zoom.HasBKColor = true;
        zoom.Event_Open();
        segments = zoom.IconCanvas();
    }

    CC3Button zoom;
    Canvas3Button* segments = nullptr;
};

struct SegmentCase {
    int x;
    int segment;
};

// Each segment is 33 columns wide with a one-column divider between: 1 to 33, 34, 35 to 67, 68, 69
// to 101. SegmentAt has no right limit, so 500 still gives 3 and the bounds check belongs to the
// release.
TEST(Canvas3ButtonSegments, SegmentsAndDividersByColumn) {
    const SegmentCase cases[] = {{1, 1},  {33, 1}, {34, 0},  {35, 2}, {67, 2},
                                 {68, 0}, {69, 3}, {101, 3}, {500, 3}};
    for (const SegmentCase& c : cases)
        EXPECT_EQ(Canvas3Button::SegmentAt(c.x), c.segment) << "x " << c.x;
}

struct ReleaseCase {
    QPoint at;
    int raised; // -1: nothing
};

TEST_F(Canvas3ButtonTest, ReleasePositionsAsATable) {
    const int W = 102, H = 28;
    // Inside means columns 1 to 101 and rows 1 to 27; column 0, row 0, column 102 and row 28 are
    // already outside.
    const ReleaseCase cases[] = {
        {{33, 10}, 1}, {{35, 10}, 2}, {{67, 10}, 2}, {{69, 10}, 3},
        {{34, 10}, 0}, {{68, 10}, 0}, {{1, 1}, 1},   {{W - 1, H - 1}, 3},
        {{0, 10}, -1}, {{10, 0}, -1}, {{W, 10}, -1}, {{10, H}, -1},
    };
    for (const ReleaseCase& c : cases) {
        // Each pass connects a new recorder. Earlier ones stay connected but write to their own
        // lists, so the count is for this release alone.
        auto raised = Record(&zoom, &CC3Button::Action);
        Press(*segments, QPoint(10, 10));
        Release(*segments, c.at);
        if (c.raised < 0) {
            EXPECT_TRUE(raised->empty()) << c.at.x() << "," << c.at.y();
        } else {
            ASSERT_EQ(raised->size(), 1u) << c.at.x() << "," << c.at.y();
            EXPECT_EQ(std::get<0>(raised->front()), c.raised) << c.at.x() << "," << c.at.y();
            EXPECT_EQ(segments->ClickIn, c.raised);
        }
        EXPECT_EQ(segments->LastX, 0);
        EXPECT_FALSE(segments->highlighted());
        EXPECT_FALSE(segments->down());
    }
}

TEST_F(Canvas3ButtonTest, TheReleasePointDecidesNotThePress) {
    auto raised = Record(segments, &Canvas3Button::ActionMenu);
    Press(*segments, QPoint(10, 10));
    Move(*segments, QPoint(80, 10));
    EXPECT_TRUE(segments->highlighted());
    EXPECT_EQ(Rgb(Render(*segments), 4, 14), 0x080808u); // segment 1 still highlighted
    Release(*segments, QPoint(80, 10));
    ASSERT_EQ(raised->size(), 1u);
    EXPECT_EQ(std::get<0>(raised->front()), 3);
}

TEST_F(Canvas3ButtonTest, HighlightLeavesAndReturnsWithThePointer) {
    auto raised = Record(segments, &Canvas3Button::ActionMenu);
    Press(*segments, QPoint(50, 10));
    // Row 60 is below the 28 rows of the part, so the highlight goes while the press goes on.
    Move(*segments, QPoint(50, 60));
    EXPECT_FALSE(segments->highlighted());
    Move(*segments, QPoint(50, 10));
    EXPECT_TRUE(segments->highlighted());
    Release(*segments, QPoint(50, 10));
    ASSERT_EQ(raised->size(), 1u);
    EXPECT_EQ(std::get<0>(raised->front()), 2);
}

TEST_F(Canvas3ButtonTest, HoveringWithoutAPressChangesNothing) {
    const QImage idle = Render(*segments);
    QEnterEvent enter(QPointF(50, 10), QPointF(50, 10), segments->mapToGlobal(QPointF(50, 10)));
    QApplication::sendEvent(segments, &enter);
    // Move reports the left button as held, so the part has to go by its own record of a press.
    Move(*segments, QPoint(20, 10));
    EXPECT_FALSE(segments->highlighted());
    EXPECT_EQ(Render(*segments), idle);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(segments, &leave);
    EXPECT_FALSE(segments->highlighted());
    EXPECT_EQ(Render(*segments), idle);
}

TEST_F(Canvas3ButtonTest, IdleLookHasBodyDividersAndPictures) {
    const QImage img = Render(*segments);
    // Column 4 is left of Icon, which covers columns 8 to 27.
    EXPECT_EQ(Rgb(img, 4, 14), 0x808080u);
    EXPECT_EQ(Rgb(img, 34, 14), 0xFFFFFFu);
    EXPECT_EQ(Rgb(img, 68, 14), 0xFFFFFFu);
    EXPECT_EQ(Rgb(img, 18, 14), 0x00FF00u); // Icon at (8, 4)
    EXPECT_EQ(Rgb(img, 86, 14), 0x0000FFu); // Icon1 at (76, 4)
    EXPECT_EQ(Rgb(img, 0, 0), Rgb(kBackdrop));
}

// The point highlightedAt lies in the pressed segment and idleAt in another, both clear of the two
// pictures.
struct HighlightCase {
    int pressX;
    QPoint highlightedAt;
    QPoint idleAt;
};

TEST_F(Canvas3ButtonTest, OnlyThePressedSegmentIsHighlighted) {
    const HighlightCase cases[] = {
        {10, {4, 14}, {40, 2}},
        {50, {40, 2}, {4, 14}},
        {90, {99, 14}, {40, 2}},
    };
    for (const HighlightCase& c : cases) {
        Press(*segments, QPoint(c.pressX, 10));
        const QImage img = Render(*segments);
        EXPECT_EQ(Rgb(img, c.highlightedAt.x(), c.highlightedAt.y()), 0x080808u) << c.pressX;
        EXPECT_EQ(Rgb(img, c.idleAt.x(), c.idleAt.y()), 0x808080u) << c.pressX;
        EXPECT_EQ(Rgb(img, 68, 14), 0xFFFFFFu); // the divider stays drawn
        Release(*segments, QPoint(c.pressX, 10));
    }
}

TEST_F(Canvas3ButtonTest, PressOnADividerHighlightsNothing) {
    Press(*segments, QPoint(34, 10));
    const QImage img = Render(*segments);
    EXPECT_EQ(Rgb(img, 4, 14), 0x808080u);
    EXPECT_EQ(Rgb(img, 40, 2), 0x808080u);
    Release(*segments, QPoint(34, 10));
}

TEST_F(Canvas3ButtonTest, MenuPressShowsFiveEntriesAndEndsThePress) {
    MenuAnswer menu(2);
    segments->HasMenu = true;
    auto raised = Record(segments, &Canvas3Button::ActionMenu);
    Press(*segments, QPoint(50, 10));
    ASSERT_EQ(menu.lastEntries.size(), 5);
    EXPECT_EQ(menu.lastEntries[0].text, QStringLiteral("Stamp1"));
    // The menu opens 45 columns right of the part, which itself starts at column 9 of the
    // container, and level with its top rather than at the press.
    EXPECT_EQ(menu.lastPosition, zoom.mapToGlobal(QPoint(9 + 45, 0)));
    EXPECT_FALSE(segments->highlighted());
    // Entry 2 was chosen, yet this fixed list raises nothing.
    EXPECT_TRUE(raised->empty());
}

TEST_F(Canvas3ButtonTest, WithoutMenuAPressOpensNothing) {
    MenuAnswer menu(0);
    Press(*segments, QPoint(50, 10));
    EXPECT_EQ(menu.calls, 0);
    Release(*segments, QPoint(50, 10));
}

TEST(CC3ButtonOpen, BodyStaysBlackWithoutHasBKColorAndCaptionKeepsDefaultSize) {
    CC3Button zoom;
    zoom.ButtonBK = QColor(0x808080u);
    zoom.Event_Open();
    EXPECT_EQ(Rgb(zoom.IconCanvas()->BkColor), 0x000000u);
    EXPECT_EQ(zoom.TextCanvas()->TextSize, 0);
    EXPECT_EQ(zoom.TextCanvas()->geometry(), QRect(0, 0, 120, 58));
    // With no resize the container is 120 wide, which leaves 9 columns on either side of the
    // 102-wide icon part.
    EXPECT_EQ(zoom.IconCanvas()->geometry(), QRect(9, 0, 102, 28));
}

TEST_F(Canvas3ButtonTest, ClicksOnTheCaptionRaiseNothing) {
    auto raised = Record(&zoom, &CC3Button::Action);
    Click(*zoom.TextCanvas(), QPoint(50, 40));
    EXPECT_TRUE(raised->empty());
}

} // namespace
