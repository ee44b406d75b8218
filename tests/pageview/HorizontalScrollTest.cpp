/*
 * Checks a scroll bar that keeps a knob position in pixels and a value in step, converting in both
 * directions. The travel is the bar width less the knob length, and value = minimum + knob *
 * (maximum - minimum) / travel. Mouse input moves the knob, derives the value from it and reports
 * whole numbers, whereas setting the value from code moves the knob silently. The tables go
 * through both directions at the ends, outside the range and with equal bounds, using a new bar
 * for each case and recorders that collect the emitted signals.
 */
#include "pageview/HorizontalScroll.h"

#include "common/PictureResources.h"

#include "ScrollTestSupport.h"

#include <gtest/gtest.h>

using namespace ScrollTest;

namespace {

// The container's bar: 744 x 12 pixels, so the thin knob (12) travels 732.
const QSize kBar(744, 12);
// Knob length expected for style 0. It leaves a travel of 744 - 24 = 720, on which the style 0
// positions in the tables are based.
constexpr int kPictureKnob = 24;

// One conversion from knob to value: knob is the position put in, value and knobAfter are what
// CalcValue must leave.
struct KnobCase {
    int style;
    int minimum;
    int maximum;
    int knob;
    double value;
    int knobAfter;
};

TEST(HorizontalScroll, KnobLengthComesFromTheStyle) {
    EXPECT_EQ(MakeBar<HorizontalScroll>(1, kBar, 0, 200)->LargeurKnob, 12);
    EXPECT_EQ(MakeBar<HorizontalScroll>(0, kBar, 0, 200)->LargeurKnob,
              Pictures::SliderGKnobNormal().width());
    // Ties the constant to the real picture, so a picture of another width fails here by name and
    // not just as wrong positions in the tables.
    ASSERT_EQ(Pictures::SliderGKnobNormal().width(), kPictureKnob);
}

TEST(HorizontalScroll, CalcValueDerivesTheValueAndReplacesTheKnob) {
    const KnobCase cases[] = {
        {1, 0, 200, 394, 394 * 200 / 732.0, 394},
        // The re-derived knob may stand one pixel before the dragged one.
        {1, 0, 200, 15, 15 * 200 / 732.0, 14},
        {1, 0, 200, 0, 0, 0},
        {1, 0, 200, 732, 200, 732},
        {1, 50, 250, 366, 150, 366},
        {1, -100, 100, 183, -50, 183},
        {0, 0, 200, 360, 100, 360},
        {0, 0, 200, 720, 200, 720},
        // A knob beyond the track still gives a value within the range.
        {1, 0, 200, 740, 200, 732},
        {1, 0, 200, -20, 0, 0},
        // Equal bounds hold the minimum, with the knob at the start.
        {1, 100, 100, 300, 100, 0},
    };
    for (const KnobCase& c : cases) {
        auto bar = MakeBar<HorizontalScroll>(c.style, kBar, c.minimum, c.maximum);
        // CalcValue takes its input from KnobValue and writes back both members. For example, knob
        // 366 in the range 50 to 250 gives 50 + 366 * 200 / 732 = 150.
        bar->KnobValue = c.knob;
        bar->CalcValue();
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "style " << c.style << " knob " << c.knob;
        EXPECT_EQ(bar->KnobValue, c.knobAfter) << "style " << c.style << " knob " << c.knob;
    }
}

struct ValueCase {
    int style;
    int minimum;
    int maximum;
    double value;
    double valueAfter;
    int knob;
};

TEST(HorizontalScroll, SettingTheValueMovesTheKnobWithinTheTrack) {
    // The minimum is taken off before scaling: 150 in 50 to 250 is (150 - 50) * 732 / 200 = 366. A
    // value outside the range is held at the nearer bound, and equal bounds must give knob 0
    // although the range to divide by is zero.
    const ValueCase cases[] = {
        {1, 0, 200, 100, 100, 366},  {1, 0, 200, 0, 0, 0},       {1, 0, 200, 200, 200, 732},
        {1, 50, 250, 150, 150, 366}, {0, 0, 200, 100, 100, 360}, {1, 0, 486, 486, 486, 732},
        {1, 0, 200, 300, 200, 732},  {1, 0, 200, -5, 0, 0},      {1, 10, 10, 50, 10, 0},
    };
    for (const ValueCase& c : cases) {
        auto bar = MakeBar<HorizontalScroll>(c.style, kBar, c.minimum, c.maximum);
        const auto reports = Record(bar.get(), &HorizontalScroll::ValueChanged);
        bar->SetValue(c.value);
        EXPECT_DOUBLE_EQ(bar->Value(), c.valueAfter) << "value " << c.value;
        EXPECT_EQ(bar->KnobValue, c.knob) << "value " << c.value;
        EXPECT_TRUE(reports->empty()) << "setting the value reports nothing";
    }
}

// Shared by the drag and the click tests. In reported, -1 means that no ValueChanged is expected.
struct DragCase {
    int x;
    int knob;
    double value;
    int reported;
};

TEST(HorizontalScroll, DragCentresTheKnobOnThePointerAndReportsTheValue) {
    // Half the knob is taken off the pointer: 400 - 6 = 394, which gives 107.65. Value() keeps the
    // fraction while the signal carries 107. Pointers outside the bar end at 0 or at 732.
    const DragCase cases[] = {
        {400, 394, 394 * 200 / 732.0, 107},
        {3, 0, 0, -1}, // 0 was the last value reported: nothing new
        {10000, 732, 200, 200},
        {-50, 0, 0, -1},
    };
    for (const DragCase& c : cases) {
        auto bar = MakeBar<HorizontalScroll>(1, kBar, 0, 200);
        const auto reports = Record(bar.get(), &HorizontalScroll::ValueChanged);
        Press(*bar, QPoint(100, 6));
        Drag(*bar, QPoint(c.x, 6));
        EXPECT_EQ(bar->KnobValue, c.knob) << "x " << c.x;
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "x " << c.x;
        if (c.reported < 0)
            EXPECT_TRUE(reports->empty()) << "x " << c.x;
        else
            EXPECT_EQ(*reports, (std::vector<std::tuple<int>>{{c.reported}})) << "x " << c.x;
    }
}

TEST(HorizontalScroll, ClickWithoutDragPutsTheKnobEdgeAtThePointerWithinTheTrack) {
    // x: the knob's left edge at the release, the value and its report.
    const DragCase cases[] = {
        {366, 366, 100, 100},
        // Past the end of the travel: the maximum, not 202.
        {740, 732, 200, 200},
        {743, 732, 200, 200},
    };
    for (const DragCase& c : cases) {
        auto bar = MakeBar<HorizontalScroll>(1, kBar, 0, 200);
        const auto reports = Record(bar.get(), &HorizontalScroll::ValueChanged);
        const auto ups = Record(bar.get(), &HorizontalScroll::MouseUp);
        // Unlike a drag, a click does not take off half the knob: x 366 becomes knob 366 and so
        // the value 100.
        Press(*bar, QPoint(c.x, 6));
        EXPECT_TRUE(bar->IsDown);
        EXPECT_EQ(bar->KnobValue, c.knob) << "the knob stays on the track from the press on";
        EXPECT_TRUE(reports->empty()) << "the press alone reports nothing";
        Release(*bar, QPoint(c.x, 6));
        EXPECT_FALSE(bar->IsDown);
        EXPECT_EQ(bar->KnobValue, c.knob) << "x " << c.x;
        EXPECT_DOUBLE_EQ(bar->Value(), c.value) << "x " << c.x;
        // The value is reported at the release, once, after the press has already placed the knob.
        EXPECT_EQ(*reports, (std::vector<std::tuple<int>>{{c.reported}})) << "x " << c.x;
        EXPECT_EQ(ups->size(), 1u);
    }
}

TEST(HorizontalScroll, ReleaseAfterDragReportsNothingNew) {
    auto bar = MakeBar<HorizontalScroll>(1, kBar, 0, 200);
    const auto reports = Record(bar.get(), &HorizontalScroll::ValueChanged);
    const auto ups = Record(bar.get(), &HorizontalScroll::MouseUp);
    Press(*bar, QPoint(100, 6));
    Drag(*bar, QPoint(10000, 6));
    Release(*bar, QPoint(10000, 6));
    // The drag has already reported 200, so the release raises MouseUp but does not repeat the
    // value.
    EXPECT_EQ(*reports, (std::vector<std::tuple<int>>{{200}}));
    EXPECT_EQ(ups->size(), 1u);
}

TEST(HorizontalScroll, WheelDoesNothing) {
    auto bar = MakeBar<HorizontalScroll>(1, kBar, 0, 200);
    bar->SetValue(100);
    // Three notches are sent, enough to show a movement if the wheel were handled.
    Wheel(*bar, QPoint(0, -360));
    EXPECT_EQ(bar->KnobValue, 366);
    EXPECT_DOUBLE_EQ(bar->Value(), 100);
}

TEST(HorizontalScroll, OpeningPlacesTheKnobFromTheValueAndRaisesOpen) {
    auto bar = std::make_unique<HorizontalScroll>();
    bar->Style = 1;
    bar->Maximum = 200;
    bar->resize(kBar);
    bar->SetValue(100);
    const auto opens = Record(bar.get(), &HorizontalScroll::Open);
    const auto reports = Record(bar.get(), &HorizontalScroll::ValueChanged);
    bar->Event_Open();
    // The second call must not raise Open again, and placing the knob from the value set earlier
    // must not count as a change of value.
    bar->Event_Open();
    EXPECT_EQ(opens->size(), 1u);
    EXPECT_EQ(bar->KnobValue, 366);
    EXPECT_TRUE(reports->empty());
}

} // namespace
