/*
 * Checks the static functions that shade an image from top to bottom. Channel computes one colour
 * channel of one row, PaintRows fills whole rows with such colours, and PaintCornerRows shortens
 * the rows near the top and bottom to round the shape.
 */
#include "controls/Gradient.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

using ControlTest::Rgb;

namespace {

struct ChannelCase {
    int H, y, top, bottom, expected;
};

TEST(Gradient, ChannelWeighsTheTwoEndsAndTruncates) {
    // The value is (top * (H - y) + bottom * y) / H: for H 100 and y 1 that is (57 * 99 + 200) /
    // 100 = 58.43. In the last case a weight rounded slightly low would give 84 instead of 85.
    const ChannelCase cases[] = {
        {20, 0, 255, 230, 255},  // the top row is the top colour
        {20, 10, 255, 230, 242}, // 242.5 truncated
        {20, 19, 255, 230, 231}, // 231.25 truncated
        {20, 20, 255, 230, 230}, // row H is the bottom colour
        {100, 1, 57, 200, 58},   // 58.43 truncated
        {100, 50, 57, 200, 128}, // 128.5 truncated
        {3, 1, 0, 255, 85},      // exact value, no rounding loss
    };
    for (const ChannelCase& c : cases)
        EXPECT_EQ(Gradient::Channel(c.H, c.y, c.top, c.bottom), c.expected)
            << "H " << c.H << " y " << c.y;
}

TEST(Gradient, WindowRowsRunFromTheTopColourDown) {
    QImage img(30, 100, QImage::Format_RGB32);
    img.fill(Qt::black);
    Gradient::PaintRows(img, 0, QColor(0x393939u), QColor(0xC8C8C8u));
    EXPECT_EQ(Rgb(img, 0, 0), 0x393939u);
    EXPECT_EQ(Rgb(img, 29, 1), 0x3A3A3Au);
    EXPECT_EQ(Rgb(img, 15, 50), 0x808080u);
    EXPECT_EQ(Rgb(img, 0, 99), 0xC6C6C6u);
}

TEST(Gradient, RowsAboveTheLastRowAreLeftAlone) {
    QImage img(4, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    // The second argument is the first row painted.
    Gradient::PaintRows(img, 5, QColor(0xFFFFFFu), QColor(0xFFFFFFu));
    EXPECT_EQ(Rgb(img, 0, 4), 0x000000u);
    EXPECT_EQ(Rgb(img, 0, 5), 0xFFFFFFu);
}

TEST(Gradient, APictureWithoutRowsIsNotDividedByZero) {
    QImage empty;
    Gradient::PaintRows(empty, 0, Qt::white, Qt::black);
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(Qt::black);
    Gradient::PaintCornerRows(img, 0, 8, Qt::white, Qt::white);
    EXPECT_EQ(Rgb(img, 2, 2), 0x000000u);
}

// First and last covered column of each row, for a body 40 wide.
struct SpanCase {
    int row, first, last;
};

TEST(Gradient, CornerRowsAreShortenedAtBothEnds) {
    const int W = 40, H = 20;
    // The rounded shape also covers row H, so the image needs H + 1 rows.
    QImage img(W, H + 1, QImage::Format_RGB32);
    img.fill(Qt::black);
    Gradient::PaintCornerRows(img, H, 8, QColor(0xFFFFFFu), QColor(0xFFFFFFu));
    const SpanCase cases[] = {
        {0, 2, W - 4},     {1, 1, W - 2},     {2, 0, W - 1}, {H - 3, 0, W - 1},
        {H - 2, 1, W - 1}, {H - 1, 2, W - 4}, {H, 3, W - 7},
    };
    for (const SpanCase& c : cases) {
        // -1 marks a row in which no painted pixel has been found yet.
        int first = -1, last = -1;
        for (int x = 0; x < W; ++x) {
            if (Rgb(img, x, c.row) == 0xFFFFFFu) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        EXPECT_EQ(first, c.first) << "row " << c.row;
        EXPECT_EQ(last, c.last) << "row " << c.row;
    }
}

} // namespace
