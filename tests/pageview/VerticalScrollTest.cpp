/*
 * Checks how a vertical scroll bar turns its knob position into a value and back, and when it
 * tells its listeners. KnobValue is the state the tests share with the bar: presses, drags and
 * wheel turns move it, CalcValue derives the value from it and reports, and CalcKnob goes the
 * other way from a value that was set. For the thin style the two directions use different scales,
 * so a round trip does not return the same number. Expected values are mostly written as the
 * arithmetic itself, since they are compared as doubles.
 */
#include "pageview/VerticalScroll.h"

#include "ScrollTestSupport.h"

#include <gtest/gtest.h>

using namespace ScrollTest;

namespace {

// The container's bar: 13 x 767 pixels.
const QSize kBar(13, 767);

using Reports = std::vector<std::tuple<int>>;

// One knob position and the value it must give. The knob may lie outside the track: at 2 the
// formula gives -4 * 500 / 755, about -2.6, and the value is held at 0 while the knob stays at 2.
struct KnobCase {
    int style;
    int minimum;
    int maximum;
    int knob;
    double value;
};

TEST(VerticalScroll, CalcValueDerivesTheValueAndLeavesTheKnob) {
    const KnobCase cases[] = {
        // Thin: the knob's centre runs from 6 to 761 over the range.
        {1, 0, 500, 294, (294 - 6) * 500 / 755.0},
        {1, 0, 500, 6, 0},
        {1, 0, 500, 761, 500},
        {1, 0, 100, 12, 6 * 100 / 755.0},
        {1, 100, 600, 383, 377 * 500 / 755.0 + 100},
        // Above 6 the value would fall below the minimum.
        {1, 0, 500, 2, 0},
        // Below 761 it would pass the maximum.
        {1, 0, 500, 766, 500},
        // Picture: the knob (24) runs from 0 to 743.
        {0, 0, 500, 300, 300 * 500 / 743.0},
        {0, 0, 500, 743, 500},
        {0, 0, 500, 760, 500},
        {1, 40, 40, 300, 40},
    };
    for (const KnobCase& c : cases) {
        auto bar = MakeBar<VerticalScroll>(c.style, kBar, c.minimum, c.maximum);
        bar->KnobValue = c.knob;
        bar->CalcValue();
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "style " << c.style << " knob " << c.knob;
        EXPECT_EQ(bar->KnobValue, c.knob) << "style " << c.style << " knob " << c.knob;
    }
}

// With style 2 the value stays at 30 throughout. The final 400 shows that the press still puts the
// knob at the pointer, while the drag to 500 leaves it there.
TEST(VerticalScroll, OtherStylesComputeNothing) {
    auto bar = MakeBar<VerticalScroll>(2, kBar, 0, 500);
    bar->SetValue(30);
    bar->KnobValue = 294;
    bar->CalcValue();
    bar->CalcKnob();
    Press(*bar, QPoint(6, 400));
    Drag(*bar, QPoint(6, 500));
    EXPECT_DOUBLE_EQ(bar->Value(), 30);
    EXPECT_EQ(bar->KnobValue, 400);
}

struct ValueCase {
    int style;
    double value;
    int knob;
};

// CalcKnob does not undo CalcValue for the thin knob: it scales from 0 over 761 pixels, not from 6
// over 755. Value 250 gives 380.5, cut to 380, and CalcValue at 380 would give 374 * 500 / 755,
// about 247.7.
TEST(VerticalScroll, CalcKnobPlacesTheKnobFromTheValue) {
    const ValueCase cases[] = {
        // Thin: (value) x (767 - 6) / 500, truncated.
        {1, 250, 380},
        {1, 0, 0},
        {1, 500, 761},
        // Picture: (value) x (767 - 24) / 500.
        {0, 250, 371},
        {0, 500, 743},
    };
    for (const ValueCase& c : cases) {
        auto bar = MakeBar<VerticalScroll>(c.style, kBar, 0, 500);
        bar->SetValue(c.value);
        // A caller that sets a value must call CalcKnob itself for the knob to follow.
        EXPECT_EQ(bar->KnobValue, 0) << "setting the value leaves the knob";
        bar->CalcKnob();
        EXPECT_EQ(bar->KnobValue, c.knob) << "style " << c.style << " value " << c.value;
    }
}

TEST(VerticalScroll, ASetValueIsReplacedByTheNextCalcValue) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    bar->KnobValue = 294;
    bar->SetValue(42);
    EXPECT_DOUBLE_EQ(bar->Value(), 42);
    // CalcValue looks at the knob alone, so the 42 is lost and 294 gives about 190.7.
    bar->CalcValue();
    EXPECT_DOUBLE_EQ(bar->Value(), 288 * 500 / 755.0);
}

TEST(VerticalScroll, SetValueStaysWithinTheRange) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    bar->SetValue(900);
    EXPECT_DOUBLE_EQ(bar->Value(), 500);
    bar->SetValue(-3);
    EXPECT_DOUBLE_EQ(bar->Value(), 0);
}

TEST(VerticalScroll, ReportsOnlyValuesThatDifferFromTheLastReported) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    const auto reports = Record(bar.get(), &VerticalScroll::ValueChanged);
    // Setting KnobValue computes nothing by itself; the report can only come from the CalcValue
    // call after it.
    const auto calc = [&](int knob) {
        bar->KnobValue = knob;
        bar->CalcValue();
    };
    calc(6);   // 0, as the last report (0): nothing
    calc(761); // 500
    calc(761); // 500 again: nothing
    // SetValue reports nothing and leaves the last reported value at 500, which is why the next
    // call is silent although the value goes from 100 to 500.
    bar->SetValue(100);
    calc(761); // back to 500, equal to the last report: nothing
    calc(294); // 190.72... differs from 190 as a real number each time
    calc(294);
    EXPECT_EQ(*reports, (Reports{{500}, {190}, {190}}));
    EXPECT_EQ(bar->LastValue, 190);
}

// A pointer height with the knob and value it must lead to; the drag and the click tests both use
// it, with different results for the same height.
struct DragCase {
    int style;
    int y;
    int knob;
    double value;
};

// A drag puts the knob's middle at the pointer: y - 6 for the thin knob, y - 12 for the picture.
// At y 3 the thin result is -3 and the knob goes to 6, but at y 8 the result is 2 and stays 2,
// with only the value held at 0.
TEST(VerticalScroll, DragMovesTheKnobWithinTheTrack) {
    const DragCase cases[] = {
        {1, 300, 294, (294 - 6) * 500 / 755.0},
        // Above the track the thin knob rests at 6; below it, at 761.
        {1, 3, 6, 0},
        {1, -40, 6, 0},
        {1, 770, 761, 500},
        {1, 761, 755, 749 * 500 / 755.0},
        {1, 8, 2, 0},
        {0, 400, 388, 388 * 500 / 743.0},
        {0, 3, 0, 0},
        {0, 2000, 743, 500},
    };
    for (const DragCase& c : cases) {
        auto bar = MakeBar<VerticalScroll>(c.style, kBar, 0, 500);
        // The starting point has no part in the result: from 100 to 300 the knob lands on 300 - 6
        // = 294, not on 100 plus some distance.
        Press(*bar, QPoint(6, 100));
        Drag(*bar, QPoint(6, c.y));
        EXPECT_EQ(bar->KnobValue, c.knob) << "style " << c.style << " y " << c.y;
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "style " << c.style << " y " << c.y;
    }
}

TEST(VerticalScroll, DragReportsTheTruncatedValue) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    const auto reports = Record(bar.get(), &VerticalScroll::ValueChanged);
    Press(*bar, QPoint(6, 100));
    Drag(*bar, QPoint(6, 300));
    // A single entry means that the press at 100 reports nothing; the drag reports 190.7 cut to
    // 190.
    EXPECT_EQ(*reports, (Reports{{190}}));
}

// A click puts the knob at the pointer's height itself, so y 300 gives 300 where a drag to 300
// gives 294. The lower end is limited for both styles, to 761 and 743, but a thin knob at 1 stays
// there.
TEST(VerticalScroll, ClickWithoutDragStaysWithinTheRange) {
    const DragCase cases[] = {
        // The knob's centre at the pointer.
        {1, 300, 300, 294 * 500 / 755.0},
        {1, 766, 761, 500},
        {1, 1, 1, 0},
        {0, 766, 743, 500},
    };
    for (const DragCase& c : cases) {
        auto bar = MakeBar<VerticalScroll>(c.style, kBar, 0, 500);
        const auto ups = Record(bar.get(), &VerticalScroll::MouseUp);
        Press(*bar, QPoint(6, c.y));
        Release(*bar, QPoint(6, c.y));
        EXPECT_EQ(bar->KnobValue, c.knob) << "style " << c.style << " y " << c.y;
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "style " << c.style << " y " << c.y;
        EXPECT_FALSE(bar->IsDown);
        EXPECT_EQ(ups->size(), 1u);
    }
}

struct WheelCase {
    int style;
    int knob;
    QPoint angle;
    int knobAfter;
    double value;
};

// Qt gives 120 units to a notch, negative toward the user, so -360 is three notches and adds 12 to
// the knob. In the last row the value stays 0 although knob 294 would give 190.7: a turn without a
// vertical part does not even recompute it.
TEST(VerticalScroll, WheelMovesTheKnobFourPixelsPerNotch) {
    const WheelCase cases[] = {
        // Three notches toward the user: 12 pixels down.
        {1, 294, {0, -360}, 306, 300 * 500 / 755.0},
        {1, 294, {0, 120}, 290, 284 * 500 / 755.0},
        // Past the top the thin knob rests at 6, past the bottom at 761.
        {1, 10, {0, 360}, 6, 0},
        {1, 750, {0, -1200}, 761, 500},
        // The picture knob stays on its track, which ends at 743.
        {0, 740, {0, -360}, 743, 500},
        // A horizontal wheel moves nothing.
        {1, 294, {-360, 0}, 294, 0},
    };
    for (const WheelCase& c : cases) {
        auto bar = MakeBar<VerticalScroll>(c.style, kBar, 0, 500);
        bar->KnobValue = c.knob;
        Wheel(*bar, c.angle);
        EXPECT_EQ(bar->KnobValue, c.knobAfter) << "knob " << c.knob << " y " << c.angle.y();
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "knob " << c.knob << " y " << c.angle.y();
    }
}

TEST(VerticalScroll, WheelHandedOnByTheCanvasMovesTheKnobAndReports) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    const auto reports = Record(bar.get(), &VerticalScroll::ValueChanged);
    bar->KnobValue = 294;
    // The last argument counts notches, positive downward, the opposite sign of Qt's angle: 3
    // moves the knob from 294 to 306, and the value of about 198.7 is reported as 198.
    bar->HandleScrollWheel(400, 300, 0, 3);
    EXPECT_EQ(bar->KnobValue, 306);
    EXPECT_DOUBLE_EQ(bar->Value(), 300 * 500 / 755.0);
    EXPECT_EQ(*reports, (Reports{{198}}));
}

// Both ways in are tried, the call from the canvas and the bar's own wheel event, and neither may
// move the knob or compute a value.
TEST(VerticalScroll, HiddenBarIgnoresTheWheel) {
    auto bar = MakeBar<VerticalScroll>(1, kBar, 0, 500);
    bar->KnobValue = 294;
    bar->hide();
    bar->HandleScrollWheel(400, 300, 0, 3);
    Wheel(*bar, QPoint(0, -360));
    EXPECT_EQ(bar->KnobValue, 294);
    EXPECT_DOUBLE_EQ(bar->Value(), 0);
}

TEST(VerticalScroll, OpeningAtValueZeroPutsTheKnobTwelvePixelsDown) {
    auto bar = std::make_unique<VerticalScroll>();
    bar->Style = 1;
    bar->Maximum = 100;
    bar->resize(kBar);
    // The recorders are attached before Event_Open, or what it reports would be missed.
    const auto opens = Record(bar.get(), &VerticalScroll::Open);
    const auto reports = Record(bar.get(), &VerticalScroll::ValueChanged);
    bar->Event_Open();
    EXPECT_EQ(opens->size(), 1u);
    EXPECT_EQ(bar->KnobValue, 12);
    EXPECT_DOUBLE_EQ(bar->Value(), 6 * 100 / 755.0);
    // The value is about 0.79, which differs from the last report of 0, so a report goes out, cut
    // back to 0.
    EXPECT_EQ(*reports, (Reports{{0}}));
    EXPECT_EQ(bar->LastValue, 0);
}

TEST(VerticalScroll, OpeningLeavesAValueSetBefore) {
    auto bar = std::make_unique<VerticalScroll>();
    bar->Style = 1;
    bar->Maximum = 100;
    bar->resize(kBar);
    bar->SetValue(40);
    const auto reports = Record(bar.get(), &VerticalScroll::ValueChanged);
    bar->Event_Open();
    EXPECT_DOUBLE_EQ(bar->Value(), 40);
    // Integer arithmetic gives 304. Were the value derived again from that knob it would drop to
    // about 39.5, so opening must place the knob without recomputing the value.
    EXPECT_EQ(bar->KnobValue, 40 * 761 / 100);
    EXPECT_TRUE(reports->empty());
}

} // namespace
