// The thumbnail picture: its sizes per slider value, where the page image, its
// edge, the label and the stamps go.

#include "PageListTestSupport.h"

#include "pageview/ThumbnailPicture.h"

#include <QPainter>

using namespace pltest;

namespace {

const QColor kEdge(0x33, 0x33, 0x33);

QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(ThumbNailSizesTest, FollowTheSliderWithinItsRange) {
    struct Case {
        qint64 slider;
        int box, boxHeight;
        QSize picture;
        int row, highlight;
    };
    for (const Case& c :
         {Case{140, 140, 90, {142, 112}, 120, 99}, Case{200, 200, 150, {202, 172}, 180, 159},
          Case{280, 280, 230, {282, 252}, 260, 239},
          // A stored 0 or a damaged value gives the nearest end.
          Case{0, 140, 90, {142, 112}, 120, 99}, Case{9999, 280, 230, {282, 252}, 260, 239}}) {
        const ThumbNailSizes s = ThumbNailSizes::fromSlider(c.slider);
        EXPECT_EQ(s.ThumbNailWidth(), c.box) << c.slider;
        EXPECT_EQ(s.ThumbNailHeight(), c.boxHeight) << c.slider;
        EXPECT_EQ(s.picture(), c.picture) << c.slider;
        EXPECT_EQ(s.rowHeight(), c.row) << c.slider;
        EXPECT_EQ(s.highlightHeight(), c.highlight) << c.slider;
    }
}

TEST(ThumbNailPictureTest, PageImageSizeFitsTheLongerSide) {
    struct Case {
        QSizeF page;
        qint64 slider;
        QSize image;
    };
    for (const Case& c : {Case{{600, 800}, 200, {112, 150}},
                          // Landscape pages are fitted by width and may reach
                          // into the label band.
                          Case{{800, 600}, 140, {140, 105}}, Case{{612, 792}, 280, {177, 230}}}) {
        EXPECT_EQ(ThumbPageImageSize(c.page, ThumbNailSizes::fromSlider(c.slider)), c.image)
            << c.page.width() << "x" << c.page.height() << " at " << c.slider;
    }
}

TEST(ThumbNailPictureTest, PageImageSitsOverItsDarkEdgeWithTheLabelUnder) {
    const ThumbNailSizes sizes = ThumbNailSizes::fromSlider(200);
    const QImage thumb = ThumbNailBuild(solid({112, 150}, Qt::blue), "Page 12", sizes);
    ASSERT_EQ(thumb.size(), QSize(202, 172));
    // The image's top-left corner at (44, 1), the edge one pixel right and
    // below it, transparent around.
    EXPECT_TRUE(Near(thumb.pixel(44, 1), Qt::blue, 0));
    EXPECT_TRUE(Near(thumb.pixel(155, 150), Qt::blue, 0));
    EXPECT_TRUE(Near(thumb.pixel(156, 80), kEdge, 0));
    EXPECT_TRUE(Near(thumb.pixel(100, 151), kEdge, 0));
    EXPECT_EQ(qAlpha(thumb.pixel(43, 80)), 0);
    EXPECT_EQ(qAlpha(thumb.pixel(157, 80)), 0);
    // The label: dark pixels in the band under the box, none above it.
    const QRect band(0, 152, 202, 20);
    int inked = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = 0; x < 202; ++x)
            inked += qAlpha(thumb.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(inked, 20);
}

TEST(ThumbNailPictureTest, LabelTellsThePageNumber) {
    EXPECT_EQ(ThumbNailLabel(0), "Page 1");
    EXPECT_EQ(ThumbNailLabel(11), "Page 12");
}

TEST(ThumbNailPictureTest, NoPageImageGivesTheLabelAlone) {
    const QImage thumb = ThumbNailBuild(QImage(), "Page 1", ThumbNailSizes::fromSlider(140));
    EXPECT_EQ(CountNear(thumb, QRect(0, 0, 142, 90), kEdge, 0), 0);
}

TEST(ThumbNailPictureTest, StampsLandWhereThePageViewPlacesThem) {
    // A white page of 400 x 200 points rendered at 1 pixel per point, made
    // into a 200 x 100 image: half a pixel per point.
    const QSizeF page(400, 200);
    struct Case {
        QRectF rect; // points, displayed page, origin top left
        QPoint inside, outside;
    };
    for (const Case& c :
         {Case{{0, 0, 40, 20}, {5, 5}, {25, 15}}, Case{{300, 150, 100, 50}, {180, 90}, {140, 70}},
          Case{{100, 40, 60, 60}, {65, 40}, {45, 40}}}) {
        const QImage image = ThumbPageImage(solid({400, 200}, Qt::white), page,
                                            {{solid({4, 4}, Qt::red), c.rect}}, {200, 100});
        ASSERT_EQ(image.size(), QSize(200, 100));
        EXPECT_TRUE(Near(image.pixel(c.inside), Qt::red, 10)) << c.rect.x() << "," << c.rect.y();
        EXPECT_TRUE(Near(image.pixel(c.outside), Qt::white, 10)) << c.rect.x() << "," << c.rect.y();
    }
}
