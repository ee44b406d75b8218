/*
 * Paints scroll bars into images and compares single pixels with the knob pictures and the track
 * colours. The tests set a value, drag, resize or change the active window, then grab the bar and
 * probe a point on the knob and, in most, points on the track away from it. KnobValue is the
 * knob's left edge in a horizontal bar but its centre in a vertical one, so the expected
 * coordinates differ between the two.
 */
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"

#include "common/PictureResources.h"

#include "ScrollTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace ScrollTest;

namespace {

constexpr QRgb kThinFill = 0x555555u;
constexpr QRgb kBorder = 0x3D3D3Du;
constexpr QRgb kGroove = 0x6F6F6Fu;

// The colour at the middle of a picture, where every knob is opaque.
QRgb Middle(const QImage& picture) {
    // A translucent middle would blend with what lies under it and no longer equal the grabbed
    // pixel. The alpha byte is dropped because Rgb drops it too.
    const QRgb p = picture.pixel(picture.width() / 2, picture.height() / 2);
    EXPECT_EQ(qAlpha(p), 255);
    return p & 0xFFFFFFu;
}

// The thin knob shows in row y of a horizontal bar from x = knob to knob + 11.
void ExpectThinKnobAcross(const QImage& img, int y, int knob, QRgb colour) {
    // The bounds leave room for a shaped or blended edge but make the run reach the knob's middle:
    // for knob 366 it starts within 366 to 372 and ends within 372 to 377.
    const auto [first, last] = RunInRow(img, y, colour);
    EXPECT_LE(knob, first) << "knob " << knob;
    EXPECT_LE(last, knob + 11) << "knob " << knob;
    EXPECT_LE(first, knob + 6) << "knob " << knob;
    EXPECT_GE(last, knob + 6) << "knob " << knob;
}

TEST(ScrollBarPaint, ThinHorizontalBarShowsAGreyTrackAndTheKnobAtItsValue) {
    auto bar = MakeBar<HorizontalScroll>(1, QSize(744, 12), 0, 200);
    const QRgb thumb = Middle(Pictures::ThumbNormal12());
    // With equal colours, track pixels would count as knob and stretch the run.
    ASSERT_NE(thumb, kThinFill);
    // The knob travels 744 - 12 = 732 pixels, so value 100 of 200 puts it at 366.
    for (const auto& [value, knob] : {std::pair{0.0, 0}, {100.0, 366}, {200.0, 732}}) {
        bar->SetValue(value);
        const QImage img = Grab(*bar);
        ExpectThinKnobAcross(img, 6, knob, thumb);
        // The track: filled inside, outlined top and bottom.
        const int away = knob < 372 ? 600 : 100;
        EXPECT_EQ(Rgb(img, away, 5), kThinFill) << "value " << value;
        EXPECT_EQ(Rgb(img, away, 2), kBorder) << "value " << value;
        EXPECT_EQ(Rgb(img, away, 9), kBorder) << "value " << value;
    }
}

TEST(ScrollBarPaint, ThinVerticalBarShowsAGreyTrackAndTheKnobWhereDragged) {
    auto bar = MakeBar<VerticalScroll>(1, QSize(13, 767), 0, 500);
    const QRgb thumb = Middle(Pictures::ThumbNormal12());
    // The centre lands 6 above the pointer and is held within 6 to 761: 300 gives 294, 770 would
    // give 764 but stops at 761, and 3 stops at 6.
    for (const auto& [y, knob] : {std::pair{300, 294}, {770, 761}, {3, 6}}) {
        Press(*bar, QPoint(6, 100));
        Drag(*bar, QPoint(6, y));
        Release(*bar, QPoint(6, y));
        const QImage img = Grab(*bar);
        // The knob is centred on KnobValue, 12 pixels high, from x = 1.
        const auto [first, last] = RunInColumn(img, 7, thumb);
        EXPECT_LE(knob - 6, first) << "y " << y;
        EXPECT_LE(last, knob + 5) << "y " << y;
        EXPECT_EQ(Rgb(img, 7, knob), thumb) << "y " << y;
        // The track 10 pixels wide from x = 2.5.
        const int away = knob < 400 ? 600 : 200;
        EXPECT_EQ(Rgb(img, 7, away), kThinFill) << "y " << y;
        EXPECT_NE(Rgb(img, 0, away), kThinFill) << "the track leaves the left edge free";
    }
}

TEST(ScrollBarPaint, PictureHorizontalBarTilesTheTrackAndShowsThePressedKnob) {
    auto bar = MakeBar<HorizontalScroll>(0, QSize(200, 30), 0, 100);
    const QImage middle = Pictures::SliderGMiddle();
    const QImage normal = Pictures::SliderGKnobNormal();
    bar->SetValue(100);
    // At the maximum the left edge stops 24 pixels short of the 200 pixel width.
    ASSERT_EQ(bar->KnobValue, 176);
    QImage img = Grab(*bar);
    // The track 8 pixels down; the knob from 3 pixels above the top.
    EXPECT_EQ(Rgb(img, 60, 8 + middle.height() / 2), Middle(middle));
    EXPECT_EQ(Rgb(img, 176 + normal.width() / 2, normal.height() / 2 - 3), Middle(normal));
    EXPECT_NE(Rgb(img, 12, 3), Middle(normal));

    Press(*bar, QPoint(20, 5));
    // The left edge follows 12 pixels behind the pointer, so x = 12 brings it to 0.
    Drag(*bar, QPoint(12, 5));
    img = Grab(*bar);
    EXPECT_EQ(bar->KnobValue, 0);
    EXPECT_EQ(Rgb(img, 12, 3), Middle(Pictures::SliderGKnobPressed()));
    Release(*bar, QPoint(12, 5));
}

TEST(ScrollBarPaint, PictureVerticalBarShowsItsGrooveAndKnob) {
    auto bar = MakeBar<VerticalScroll>(0, QSize(30, 400), 0, 100);
    const QImage normal = Pictures::SliderGKnobNormal();
    Press(*bar, QPoint(6, 100));
    // 312 less 12 gives 300. The button stays down through the grab, so the pressed picture is
    // expected.
    Drag(*bar, QPoint(6, 312));
    ASSERT_EQ(bar->KnobValue, 300);
    const QImage img = Grab(*bar);
    // The groove is 5 pixels wide from x = 13.5.
    EXPECT_EQ(Rgb(img, 15, 100), kGroove);
    EXPECT_NE(Rgb(img, 11, 100), kGroove);
    // The knob is drawn from x = 1 and half its width above KnobValue.
    EXPECT_EQ(Rgb(img, 1 + normal.width() / 2, 300 - 12 + normal.height() / 2),
              Middle(Pictures::SliderGKnobPressed()));
}

TEST(ScrollBarPaint, ResizeReplacesTheKnobFromTheValue) {
    const QRgb thumb = Middle(Pictures::ThumbNormal12());
    auto horizontal = MakeBar<HorizontalScroll>(1, QSize(744, 12), 0, 200);
    horizontal->SetValue(100);
    horizontal->resize(444, 12);
    QImage img = Grab(*horizontal);
    // Travel is now 444 - 12 = 432, and half of it is 216. Column 372 lay under the old knob at
    // 366 and must show track again.
    EXPECT_EQ(horizontal->KnobValue, 216);
    ExpectThinKnobAcross(img, 6, 216, thumb);
    EXPECT_EQ(Rgb(img, 372, 5), kThinFill);

    auto vertical = MakeBar<VerticalScroll>(1, QSize(13, 767), 0, 500);
    vertical->SetValue(250);
    // Setting the value leaves this knob where it was; the resize places it, at 250 * 394 / 500 =
    // 197.
    EXPECT_EQ(vertical->KnobValue, 0);
    vertical->resize(13, 400);
    img = Grab(*vertical);
    EXPECT_EQ(vertical->KnobValue, 250 * 394 / 500);
    EXPECT_EQ(Rgb(img, 7, 197), thumb);
    EXPECT_EQ(Rgb(img, 7, 396), kBorder) << "the track was rebuilt for the new height";
}

TEST(ScrollBarPaint, BarsOfAnInactiveWindowShowTheDisabledKnob) {
    QWidget window;
    window.resize(800, 800);
    auto* horizontal = new HorizontalScroll(&window);
    horizontal->Style = 1;
    horizontal->setGeometry(0, 780, 744, 12);
    auto* vertical = new VerticalScroll(&window);
    vertical->Style = 1;
    vertical->setGeometry(760, 0, 13, 767);
    QWidget other;
    window.show();
    other.show();
    // Activating this window first makes the next call a real change away from it, which the bars
    // react to.
    QApplication::setActiveWindow(&window);
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(window.isActiveWindow());

    const QRgb disabled = Middle(Pictures::ThumbDisabled12());
    const QRgb normal = Middle(Pictures::ThumbNormal12());
    ASSERT_NE(disabled, normal);
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_EQ(Rgb(Grab(*horizontal), horizontal->KnobValue + 6, 6), disabled);
    EXPECT_EQ(Rgb(Grab(*vertical), 7, vertical->KnobValue), disabled);

    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(horizontal->isEnabled());
    EXPECT_EQ(Rgb(Grab(*horizontal), horizontal->KnobValue + 6, 6), normal);
    EXPECT_EQ(Rgb(Grab(*vertical), 7, vertical->KnobValue), normal);
}

} // namespace
