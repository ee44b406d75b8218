// The seal drawn without a window: rings, placement of the centre picture,
// and the limits that keep every drawing small.

#include "stampeditor/SealDrawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

SealSettings Rings() {
    SealSettings s;
    s.outer = {true, 135, 2, QColor(255, 0, 0)};
    s.inner = {true, 90, 1, QColor(255, 0, 0)};
    return s;
}

QImage Picture(int w, int h, QColor colour = Qt::green) {
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(colour);
    return p;
}

SealPicture Centre(QImage picture, double reduction, int alignment, double h = 0, double v = 0) {
    SealPicture c;
    c.picture = std::move(picture);
    c.reductionPercent = reduction;
    c.alignment = alignment;
    c.horizontalOffset = h;
    c.verticalOffset = v;
    return c;
}

// The rows of column x where the ring colour's alpha is centred, between
// rows from and to.
double BandCentre(const QImage& seal, int x, int from, int to) {
    double sum = 0, weight = 0;
    for (int y = from; y <= to; ++y) {
        const QRgb p = seal.pixel(x, y);
        if (qBlue(p) == 0 && qGreen(p) == 0) {
            sum += y * qAlpha(p);
            weight += qAlpha(p);
        }
    }
    return weight > 0 ? sum / weight : -1;
}

} // namespace

TEST(SealDrawing, RingsScaleWithTheZoomAroundTheCentre) {
    struct Case {
        int zoom;
        double outer; // pixels across
        double inner;
    };
    for (const Case c : {Case{1, 135, 90}, Case{2, 270, 180}, Case{4, 540, 360}}) {
        const QImage seal = SealDrawing::Draw(Rings(), c.zoom);
        ASSERT_EQ(seal.size(), QSize(600, 600));
        const double outerTop =
            BandCentre(seal, 300, 300 - int(c.outer / 2) - 10, 300 - int(c.inner / 2) - 6);
        const double outerBottom =
            BandCentre(seal, 300, 300 + int(c.inner / 2) + 6, 300 + int(c.outer / 2) + 10);
        EXPECT_NEAR(outerBottom - outerTop, c.outer, 0.6) << "zoom " << c.zoom;
        const double innerTop = BandCentre(seal, 300, 300 - int(c.inner / 2) - 5, 299);
        EXPECT_NEAR(300 - innerTop, c.inner / 2, 0.6) << "zoom " << c.zoom;
        EXPECT_EQ(qAlpha(seal.pixel(300, 300)), 0);
        EXPECT_EQ(qAlpha(seal.pixel(2, 2)), 0);
    }
}

TEST(SealDrawing, AnUncheckedRingLeavesNothing) {
    SealSettings s = Rings();
    s.outer.drawn = false;
    const QImage seal = SealDrawing::Draw(s, 4);
    EXPECT_EQ(qAlpha(seal.pixel(300, 30)), 0);
    EXPECT_EQ(qAlpha(seal.pixel(300, 120)), 255);
}

// Rectangles from the rules of the centre picture: size by the reduction and
// zoom, top edge centred and shifted, left edge by the alignment.
TEST(SealDrawing, CentrePicturePlacement) {
    struct Case {
        QSize picture;
        double reduction;
        int alignment;
        double h, v;
        int zoom;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        {{100, 50}, 100, 1, 0, 0, 4, {0, 200, 400, 200}},
        {{100, 50}, 100, 2, 0, 0, 4, {100, 200, 400, 200}},
        {{100, 50}, 100, 3, 0, 0, 4, {199, 200, 400, 200}},
        {{100, 50}, 100, 2, 3, -2, 4, {112, 192, 400, 200}},
        {{100, 50}, 50, 2, 0, 0, 4, {200, 250, 200, 100}},
        {{100, 50}, 100, 2, 2.5, 2.5, 4, {110, 210, 400, 200}},
        {{100, 50}, 100, 2, 2.6, -2.6, 4, {110, 190, 400, 200}},
        {{401, 201}, 100, 2, 0, 0, 1, {99.5, 199, 401, 201}},
        {{401, 200}, 100, 3, 0, 0, 1, {198, 200, 401, 200}},
        {{100, 50}, 0, 2, 0, 0, 1, {299.5, 299, 1, 1}},   // held at 1 %
        {{100, 50}, -40, 2, 0, 0, 1, {299.5, 299, 1, 1}}, // held at 1 %
    };
    for (const Case& c : cases) {
        const SealPicture centre = Centre(Picture(c.picture.width(), c.picture.height()),
                                          c.reduction, c.alignment, c.h, c.v);
        EXPECT_EQ(SealDrawing::CentrePictureRect({600, 600}, centre, c.zoom), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " " << c.reduction << "% align "
            << c.alignment << " zoom " << c.zoom;
    }
    EXPECT_TRUE(
        SealDrawing::CentrePictureRect({600, 600}, Centre(Picture(10, 10), 100, 0), 4).isEmpty());
}

TEST(SealDrawing, CentrePictureIsDrawnUnderTheRingsOnWhite) {
    QImage logo(100, 50, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 0; y < 50; ++y)
        logo.setPixel(10, y, qRgba(0, 0, 255, 255));
    SealSettings s = Rings();
    s.centre = Centre(logo, 100, 2);
    const QImage seal = SealDrawing::Draw(s, 4);
    // The see-through part of the picture shows white, opaque.
    EXPECT_EQ(seal.pixel(300, 300), qRgba(255, 255, 255, 255));
    // Its blue column, scaled by 4, starts 40 pixels into the picture.
    const QRgb blue = seal.pixel(100 + 42, 300);
    EXPECT_TRUE(qBlue(blue) == 255 && qRed(blue) < 80 && qAlpha(blue) == 255);
    // Outside the picture the seal stays transparent.
    EXPECT_EQ(qAlpha(seal.pixel(300, 180)), 0);
    // The inner ring lies over the picture.
    EXPECT_TRUE(qRed(seal.pixel(120, 300)) > 200 && qBlue(seal.pixel(120, 300)) < 60);
}

TEST(SealDrawing, LengthsAreHeldWithinTheirLimit) {
    EXPECT_EQ(SealDrawing::Pixels(1e9, 4), 2400);
    EXPECT_EQ(SealDrawing::Pixels(-1e9, 4), -2400);
    EXPECT_EQ(SealDrawing::Pixels(135, 4), 540);
    SealSettings s = Rings();
    s.outer.diameter = 1e12;
    s.outer.lineWidth = 1000000;
    s.top = {QStringLiteral("Seal"), 0, true, 0, QStringLiteral("DejaVu Sans"), 1e9, Qt::blue};
    s.textRadius = 1e12;
    const QImage seal = SealDrawing::Draw(s, 4);
    ASSERT_EQ(seal.size(), QSize(600, 600));
    // A ring of 1200 pixels' radius drawn 2400 pixels wide covers the seal.
    EXPECT_EQ(seal.pixel(5, 5), qRgba(255, 0, 0, 255));

    SealSettings picture;
    picture.centre = Centre(Picture(2000, 2000), 1e9, 2);
    // The picture, held at 1000 % of 4, covers the whole seal.
    EXPECT_EQ(SealDrawing::Draw(picture, 4).pixel(5, 5), qRgba(0, 255, 0, 255));
}

TEST(SealDrawing, TextRadiusOfEachDirection) {
    EXPECT_EQ(SealDrawing::TextRadius(200, 48, false), 238);
    EXPECT_EQ(SealDrawing::TextRadius(200, 64, false), 251);
    EXPECT_EQ(SealDrawing::TextRadius(200, 64, true), 200);
    EXPECT_EQ(SealDrawing::TextRadius(50, 12, false), 59);
}
