// Placement and page-drawing geometry as tables of cases: every rotation, the
// five positions, stamps larger than the page and a media box whose origin is
// not 0,0.

#include "engine/StampGeometry.h"
#include "platform/pdf/PdfGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using Marquillo::StampPosition;

namespace {

struct PlacementCase {
    StampPosition position;
    qint64 pageW, pageH, rotation, stampW, stampH;
    int left, top;
};

TEST(StampGeometry, PlacementTable) {
    const std::vector<PlacementCase> cases = {
        // A4 portrait, the default 162 x 59 stamp.
        {StampPosition::TopLeft, 595, 842, 0, 162, 59, 0, 0},
        {StampPosition::TopRight, 595, 842, 0, 162, 59, 433, 0},
        {StampPosition::BottomLeft, 595, 842, 0, 162, 59, 0, 783},
        {StampPosition::BottomRight, 595, 842, 0, 162, 59, 433, 783},
        {StampPosition::Center, 595, 842, 0, 162, 59, 216, 391},
        // 180 keeps the displayed size.
        {StampPosition::BottomRight, 595, 842, 180, 162, 59, 433, 783},
        {StampPosition::Center, 595, 842, 180, 162, 59, 216, 391},
        // 90 and 270 show the page on its side: 842 x 595.
        {StampPosition::BottomRight, 595, 842, 90, 162, 59, 680, 536},
        {StampPosition::BottomRight, 595, 842, 270, 162, 59, 680, 536},
        {StampPosition::TopRight, 595, 842, 90, 162, 59, 680, 0},
        {StampPosition::BottomLeft, 595, 842, 270, 162, 59, 0, 536},
        {StampPosition::Center, 595, 842, 270, 162, 59, 340, 268},
        // Rotations written as -90 or 450 are 270 and 90.
        {StampPosition::BottomRight, 595, 842, -90, 162, 59, 680, 536},
        {StampPosition::BottomRight, 595, 842, 450, 162, 59, 680, 536},
        // Odd differences drop the fraction toward zero.
        {StampPosition::Center, 169, 100, 0, 162, 59, 3, 20},
        // A stamp wider and taller than the page: negative, never clamped.
        {StampPosition::Center, 157, 50, 0, 162, 59, -2, -4},
        {StampPosition::TopRight, 100, 40, 0, 162, 59, -62, 0},
        {StampPosition::BottomRight, 100, 40, 0, 162, 59, -62, -19},
        {StampPosition::BottomRight, 100, 40, 90, 162, 59, -122, 41},
        {StampPosition::TopLeft, 100, 40, 270, 595, 842, 0, 0},
    };
    for (const auto& c : cases) {
        const QPoint p = Marquillo::StampingTopLeft(c.position, c.pageW, c.pageH, c.rotation,
                                                    c.stampW, c.stampH);
        EXPECT_EQ(p, QPoint(c.left, c.top)) << "position " << int(c.position) << " page " << c.pageW
                                            << "x" << c.pageH << " rotation " << c.rotation;
    }
}

TEST(StampGeometry, RotationIsNormalised) {
    const std::vector<std::pair<qint64, int>> cases = {
        {0, 0},     {90, 90},    {180, 180}, {270, 270}, {360, 0}, {450, 90},
        {-90, 270}, {-180, 180}, {-270, 90}, {720, 0},   {45, 0},  {100, 0},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Marquillo::NormalisedRotation(in), out) << in;
    }
    EXPECT_TRUE(Marquillo::IsSideways(-90));
    EXPECT_FALSE(Marquillo::IsSideways(180));
}

struct DestinationCase {
    qint64 rotation;
    QRectF mediaBox; // x, y = lower-left corner
    QRectF expected;
};

TEST(StampGeometry, DestinationTable) {
    // Media box 612 x 792, stamp Left 100, Top 50, Width 162, Height 59.
    const QRectF stamp(100, 50, 162, 59);
    const std::vector<DestinationCase> cases = {
        {0, QRectF(0, 0, 612, 792), QRectF(100, 683, 162, 59)},
        {90, QRectF(0, 0, 612, 792), QRectF(50, 100, 59, 162)},
        {180, QRectF(0, 0, 612, 792), QRectF(350, 50, 162, 59)},
        {270, QRectF(0, 0, 612, 792), QRectF(503, 530, 59, 162)},
        {-90, QRectF(0, 0, 612, 792), QRectF(503, 530, 59, 162)},
        // The same page with its media box starting at (10, 20).
        {0, QRectF(10, 20, 612, 792), QRectF(110, 703, 162, 59)},
        {90, QRectF(10, 20, 612, 792), QRectF(60, 120, 59, 162)},
        {180, QRectF(10, 20, 612, 792), QRectF(360, 70, 162, 59)},
        {270, QRectF(10, 20, 612, 792), QRectF(513, 550, 59, 162)},
        // A negative origin.
        {0, QRectF(-300, -400, 612, 792), QRectF(-200, 283, 162, 59)},
    };
    for (const auto& c : cases) {
        const auto d = Marquillo::DestinationOnPage(stamp, c.mediaBox, c.rotation);
        EXPECT_EQ(d.destination, c.expected) << "rotation " << c.rotation;
        // The matrix maps the unit square of the picture onto that rectangle.
        EXPECT_EQ(d.imageMatrix.mapRect(QRectF(0, 0, 1, 1)), c.expected)
            << "rotation " << c.rotation;
    }
}

// The picture's top-left corner (image space (0, 1)) lands on the page corner
// that is the displayed top-left corner of the stamp, and its top-right corner
// along the displayed top edge: the stamp reads upright on screen.
TEST(StampGeometry, PictureReadsUprightForEveryRotation) {
    const QRectF media(10, 20, 612, 792);
    const QRectF stamp(100, 50, 162, 59);
    struct Corner {
        qint64 rotation;
        QPointF topLeft, topRight;
    };
    const std::vector<Corner> cases = {
        {0, {110, 20 + 792 - 50}, {110 + 162, 20 + 792 - 50}},
        {90, {10 + 50, 20 + 100}, {10 + 50, 20 + 100 + 162}},
        {180, {10 + 612 - 100, 20 + 50}, {10 + 612 - 100 - 162, 20 + 50}},
        {270, {10 + 612 - 50, 20 + 792 - 100}, {10 + 612 - 50, 20 + 792 - 100 - 162}},
    };
    for (const auto& c : cases) {
        const QTransform m = Marquillo::DestinationOnPage(stamp, media, c.rotation).imageMatrix;
        EXPECT_EQ(m.map(QPointF(0, 1)), c.topLeft) << c.rotation;
        EXPECT_EQ(m.map(QPointF(1, 1)), c.topRight) << c.rotation;
    }
}

TEST(StampGeometry, DisplayedSizeSwapsForSidewaysPages) {
    EXPECT_EQ(Marquillo::DisplayedSize(QSizeF(612, 792), 0), QSizeF(612, 792));
    EXPECT_EQ(Marquillo::DisplayedSize(QSizeF(612, 792), 90), QSizeF(792, 612));
    EXPECT_EQ(Marquillo::DisplayedSize(QSizeF(612, 792), 180), QSizeF(612, 792));
    EXPECT_EQ(Marquillo::DisplayedSize(QSizeF(612, 792), -90), QSizeF(792, 612));
}

// One geometry: the engine's functions give what the platform's give, for
// every rotation a page may report, so the page view, the placement and the
// writer cannot drift apart.
TEST(StampGeometry, SameAnswersAsThePlatformGeometry) {
    const QRectF stamp(100, 50, 162, 59);
    const std::vector<qint64> rotations = {0,   90,   180,  270, 360,  450,
                                           -90, -180, -270, 45,  1000, qint64(90) * 1000000000000};
    for (const QRectF& media : {QRectF(0, 0, 612, 792), QRectF(10, 20, 612, 792)}) {
        const platform::PdfRect box{media.x(), media.y(), media.x() + media.width(),
                                    media.y() + media.height()};
        for (const qint64 r : rotations) {
            SCOPED_TRACE(r);
            const int normalised = platform::PdfNormalisedRotation(r);
            EXPECT_EQ(Marquillo::NormalisedRotation(r), normalised);
            EXPECT_EQ(Marquillo::IsSideways(r), platform::PdfIsSideways(r));
            EXPECT_EQ(Marquillo::IsSideways(r), normalised == 90 || normalised == 270);
            EXPECT_EQ(Marquillo::DisplayedSize(media.size(), r),
                      platform::PdfDisplayedSize(box, normalised));
            const platform::PdfMatrix m = platform::PdfPictureMatrix(stamp, box, normalised);
            EXPECT_EQ(Marquillo::DestinationOnPage(stamp, media, r).imageMatrix,
                      QTransform(m.a, m.b, m.c, m.d, m.e, m.f));
        }
    }
    // The platform's displayed size turns for a rotation not yet normalised.
    EXPECT_EQ(platform::PdfDisplayedSize({0, 0, 612, 792}, -90), QSizeF(792, 612));
}

} // namespace
