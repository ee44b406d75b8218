// The etched frame, checked pixel by pixel over a known backdrop.

#include "doclist/CadreCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws a CadreCanvas into an image filled with one known colour and compares single pixels with
// the dark and light line colours. Paint builds the widget and the picture, and ExpectPixels does
// the comparing for the tests that list their pixels. The last test keeps one widget through two
// sizes instead, since Paint makes a new one at each call. Expected positions count from the
// widget's edges, so they hold for that size and Init length.
constexpr QRgb kBackdrop = 0x123456u;
constexpr QRgb kDark = 0x333333u;
constexpr QRgb kLight = 0xCCCCCCu;

// An empty init leaves Init uncalled, which is a case of its own and not the same as passing a
// length of 0. The fill has to come before the render, because a new QImage holds undefined pixels
// and the lines cover few of them.
QImage Paint(QSize size, std::optional<std::pair<int, bool>> init) {
    CadreCanvas canvas;
    canvas.resize(size);
    if (init)
        canvas.Init(init->first, init->second);
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBackdrop);
    // No background of its own: only the lines reach the picture.
    canvas.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

struct Pixel {
    int x;
    int y;
    QRgb colour;
};

void ExpectPixels(const QImage& img, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels) {
        // pixel() returns an opaque alpha byte for RGB32 while the constants have none, so the
        // mask keeps the colour bits alone. EXPECT lets the remaining pixels be checked after a
        // mismatch.
        EXPECT_EQ(img.pixel(p.x, p.y) & 0xFFFFFFu, p.colour) << "at (" << p.x << ", " << p.y << ")";
    }
}

} // namespace

TEST(CadreCanvas, DocumentListFrameIsOpenAtTheTopBetween114And273) {
    // The length 114 is measured from both edges: the left piece ends at x = 114 and the right one
    // starts at 387 - 114 = 273. The side lines stop short of the last row, y = 13.
    const QImage img = Paint(QSize(387, 14), std::pair{114, false});
    ExpectPixels(img, {
                          // dark top pieces, both ends included
                          {0, 0, kDark},
                          {114, 0, kDark},
                          {273, 0, kDark},
                          {385, 0, kDark},
                          // the open middle of the top
                          {115, 0, kBackdrop},
                          {193, 0, kBackdrop},
                          {272, 0, kBackdrop},
                          {115, 1, kBackdrop},
                          // light top pieces one pixel inside
                          {1, 1, kLight},
                          {114, 1, kLight},
                          {273, 1, kLight},
                          {384, 1, kLight},
                          {385, 1, kDark},
                          // left side: dark to 12, light to 11
                          {0, 12, kDark},
                          {0, 13, kBackdrop},
                          {1, 11, kLight},
                          {1, 12, kBackdrop},
                          // right side: dark at 385, light at 386 over the top piece
                          {385, 12, kDark},
                          {385, 13, kBackdrop},
                          {386, 0, kLight},
                          {386, 12, kLight},
                          {386, 13, kBackdrop},
                          // inside and no bottom
                          {193, 7, kBackdrop},
                          {193, 12, kBackdrop},
                          {193, 13, kBackdrop},
                      });
}

TEST(CadreCanvas, WithoutInitTheTopKeepsOnlyItsCornerPixels) {
    // The corner pixels fit pieces of length 0 whose ends have crossed: a light line from x = 1
    // back to 0 on the left, and from 100 back to 97 on the right, where x = 100 falls outside the
    // picture.
    const QImage img = Paint(QSize(100, 20), std::nullopt);
    ExpectPixels(img, {{0, 0, kDark},
                       {0, 1, kLight},
                       {1, 1, kLight},
                       {2, 1, kBackdrop},
                       {2, 0, kBackdrop},
                       {50, 0, kBackdrop},
                       {96, 1, kBackdrop},
                       {97, 1, kLight},
                       {98, 1, kLight},
                       {99, 1, kLight},
                       {98, 0, kDark},
                       {99, 0, kLight}});
}

TEST(CadreCanvas, BottomIsDrawnOnRequest) {
    // At height 20 the dark bottom line lies at y = 18 and the light one below it at y = 19,
    // starting one pixel in from the left.
    const QImage img = Paint(QSize(100, 20), std::pair{10, true});
    ExpectPixels(img, {{0, 18, kDark},
                       {50, 18, kDark},
                       {99, 18, kLight}, // the right side's light line lies over it
                       {0, 19, kBackdrop},
                       {1, 19, kLight},
                       {50, 19, kLight},
                       {99, 19, kLight}});
}

TEST(CadreCanvas, PiecesOfHalfTheWidthCloseTheTop) {
    // The left piece ends at x = 50 and the right one starts at 100 - 50 = 50, so they share that
    // pixel. The loop stops at 97, before the two columns of the right side.
    const QImage img = Paint(QSize(100, 20), std::pair{50, false});
    for (int x = 0; x <= 97; ++x)
        EXPECT_EQ(img.pixel(x, 0) & 0xFFFFFFu, kDark) << x;
}

TEST(CadreCanvas, FrameFollowsTheSizeAtEveryPaint) {
    CadreCanvas canvas;
    canvas.Init(10, false);
    // Init is called once, before either size is known, so the positions must come from the size
    // at paint time. With length 10 the right piece starts at x = 50 for width 60 and at x = 190
    // for width 200.
    for (const QSize size : {QSize(60, 10), QSize(200, 40)}) {
        canvas.resize(size);
        QImage img(size, QImage::Format_RGB32);
        img.fill(kBackdrop);
        canvas.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(img.pixel(size.width() - 2, size.height() - 2) & 0xFFFFFFu, kDark);
        EXPECT_EQ(img.pixel(size.width() - 1, size.height() - 2) & 0xFFFFFFu, kLight);
        EXPECT_EQ(img.pixel(size.width() - 11, 0) & 0xFFFFFFu, kBackdrop);
        EXPECT_EQ(img.pixel(size.width() - 10, 0) & 0xFFFFFFu, kDark);
    }
}
