// Picture helpers on small fixtures: sizes and factors, masks, and making the
// white of a stamp see-through.

#include "common/PicUtility.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QImage Plain(int w, int h, QColor fill = Qt::white) {
    // This format has no alpha channel, which the tests on transparency rely on.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

TEST(PicSizes, ProportionalRule) {
    // With proportions kept, the longer side of the source decides, and the result may exceed the
    // box: 300x100 into 100x10 takes the width 100 and the height 100 * 100 / 300 = 33. Fractions
    // are cut (3x2 gives 2x1), and a side never falls below 1, as with 1000x1 or a requested
    // height of 0.
    const struct {
        QSize source;
        int w, h;
        bool keep;
        QSize expected;
    } cases[] = {
        {{200, 100}, 50, 50, true, {50, 25}},   {{100, 200}, 50, 50, true, {25, 50}},
        {{100, 100}, 30, 60, true, {60, 60}},   {{300, 100}, 100, 10, true, {100, 33}},
        {{3, 2}, 2, 2, true, {2, 1}},           {{1000, 1}, 10, 10, true, {10, 1}},
        {{50, 25}, 200, 200, true, {200, 100}}, {{50, 25}, 7, 0, false, {7, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PicUtility::ProportionalSize(c.source, c.w, c.h, c.keep), c.expected)
            << c.source.width() << "x" << c.source.height();
        // The scaled picture must have the very size that the calculation promises.
        EXPECT_EQ(
            PicUtility::ResizeImage(Plain(c.source.width(), c.source.height()), c.w, c.h, c.keep)
                .size(),
            c.expected);
    }
}

TEST(PicSizes, FitRule) {
    // Here the smaller of the two factors decides, so the result stays within the box: 300x100
    // into 100x10 has 0.333 and 0.1, and 0.1 gives 30x10. Without kept proportions the box is
    // taken as it is, a side of 0 becomes 1, and the factor is reported as 0.
    const struct {
        QSize source;
        int w, h;
        bool keep;
        QSize expected;
        double factor;
    } cases[] = {
        {{300, 100}, 100, 10, true, {30, 10}, 0.1},       {{100, 100}, 30, 60, true, {30, 30}, 0.3},
        {{1000, 700}, 399, 565, true, {399, 279}, 0.399}, {{200, 100}, 40, 40, false, {40, 40}, 0},
        {{200, 100}, 0, 40, false, {1, 40}, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a factor that is never written shows up, even
        // where 0 is due.
        double factor = -1;
        const QImage result = PicUtility::ResizeImageFix(Plain(c.source.width(), c.source.height()),
                                                         c.w, c.h, c.keep, factor);
        EXPECT_EQ(result.size(), c.expected);
        EXPECT_DOUBLE_EQ(factor, c.factor);
        EXPECT_EQ(result.format(), QImage::Format_RGB32);
    }
}

TEST(PicSizes, FastScalingKeepsTheFormat) {
    QImage alpha(40, 20, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    const QImage scaled = PicUtility::ResizeImageMBS(alpha, 10, 10, true);
    EXPECT_EQ(scaled.size(), QSize(10, 5));
    EXPECT_TRUE(scaled.hasAlphaChannel());
}

TEST(PicCentre, OnePixelToTheRight) {
    // Half the free width is (300 - 100) / 2 = 100, and one pixel is added; the height gets no
    // such shift: (100 - 50) / 2 = 25.
    EXPECT_EQ(PicUtility::CenteredOrigin({300, 100}, {100, 50}), QPointF(101, 25));
    QImage surface = Plain(5, 5);
    QPainter g(&surface);
    PicUtility::DrawPictureCentered(g, Plain(1, 1, Qt::black));
    g.end();
    // On 5x5 the exact middle is (2, 2), so the extra pixel puts the dot at (3, 2).
    EXPECT_EQ(surface.pixelColor(3, 2), QColor(Qt::black));
}

TEST(PicAlpha, ModernizeKeepsAnAlphaPicture) {
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(Qt::red);
    // Equal cache keys mean that the same image data came back: a picture with alpha is neither
    // converted nor copied.
    EXPECT_EQ(PicUtility::ModernizePicture(alpha).cacheKey(), alpha.cacheKey());
    const QImage plain = Plain(4, 4, Qt::blue);
    const QImage modern = PicUtility::ModernizePicture(plain);
    EXPECT_NE(modern.cacheKey(), plain.cacheKey());
    EXPECT_TRUE(modern.hasAlphaChannel());
    EXPECT_EQ(modern.pixelColor(1, 1), QColor(Qt::blue));
}

TEST(PicMask, OnlyOpaquePureWhite) {
    QImage picture(3, 1, QImage::Format_ARGB32);
    // Three near misses of one rule: full white passes, one channel at 254 does not, and neither
    // does white at half opacity.
    picture.setPixel(0, 0, qRgba(255, 255, 255, 255));
    picture.setPixel(1, 0, qRgba(255, 255, 254, 255));
    picture.setPixel(2, 0, qRgba(255, 255, 255, 128));
    const QImage mask = PicUtility::CreateMask(picture);
    EXPECT_EQ(mask.size(), picture.size());
    EXPECT_EQ(mask.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(PicUtility::CreateMask(Plain(1, 1)).size(), QSize(1, 1));
}

TEST(PicMask, ToleranceNeedsAllThreeChannels) {
    // A pixel is white when all three channels lie strictly above the threshold. Tolerance 0
    // stands for a threshold of 250, so 251 passes and 250 does not; other values are used as
    // given. Hence 255 lets nothing pass, and -1 accepts even black.
    const struct {
        QRgb pixel;
        int tolerance;
        bool white;
    } cases[] = {
        {qRgb(251, 251, 251), 0, true}, {qRgb(250, 250, 250), 0, false},
        {qRgb(251, 0, 0), 0, false},    {qRgb(0, 0, 255), 0, false},
        {qRgb(255, 255, 0), 0, false},  {qRgb(255, 255, 255), 255, false},
        {qRgb(0, 0, 0), -1, true},      {qRgb(201, 210, 220), 200, true},
    };
    for (const auto& c : cases) {
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, c.pixel);
        const QRgb mask = PicUtility::CreateMaskWithTolerance(picture, c.tolerance).pixel(0, 0);
        EXPECT_EQ(mask, c.white ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
            << std::hex << c.pixel << " tolerance " << std::dec << c.tolerance;
    }
}

// A stamp fixture: white background, a red, a blue and a near-white pixel.
QImage StampFixture(QImage::Format format) {
    QImage picture(4, 1, format);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    // Above 250 in each channel but not pure white: it tells the threshold rule from the exact
    // one.
    picture.setPixel(3, 0, qRgb(252, 253, 251));
    return picture;
}

TEST(PicTransparent, PlainPictureChangesInPlace) {
    QImage picture = StampFixture(QImage::Format_RGB32);
    const QImage result = PicUtility::SetFullTransparent(picture, 0);
    // The picture handed in is itself changed and shares its data with the result; a caller who
    // still needs the opaque one must copy it first.
    EXPECT_EQ(result.cacheKey(), picture.cacheKey());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(picture.pixel(1, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(picture.pixel(2, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(picture.pixel(3, 0)), 0);
}

TEST(PicTransparent, AlphaPictureKeepsItsColours) {
    QImage picture = StampFixture(QImage::Format_ARGB32);
    picture.setPixel(1, 0, qRgba(255, 0, 0, 200));
    // Shares its data with the picture until one of them is written to, so it would keep the old
    // pixels if the call changed the source.
    const QImage original = picture;
    const QImage result = PicUtility::SetFullTransparent(picture, 0);
    EXPECT_NE(result.cacheKey(), picture.cacheKey());
    EXPECT_EQ(picture, original); // the source is untouched
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    // Pixels that are not white keep their partial opacity; it is not raised to 255.
    EXPECT_EQ(result.pixel(1, 0), qRgba(255, 0, 0, 200));
    EXPECT_EQ(result.pixel(2, 0), qRgba(0, 0, 255, 255));
}

TEST(PicTransparent, WhiteIsTransparentInTheDrawnCopies) {
    const QImage picture = StampFixture(QImage::Format_RGB32);
    // Both helpers follow the exact rule, so the near-white pixel that SetFullTransparent clears
    // at tolerance 0 stays opaque here.
    for (const QImage& copy : {PicUtility::GetNSImageWithMask(picture),
                               PicUtility::ConvertNewPicToTranparent(picture)}) {
        EXPECT_EQ(copy.size(), picture.size());
        EXPECT_EQ(qAlpha(copy.pixel(0, 0)), 0);
        EXPECT_EQ(copy.pixel(1, 0), qRgba(255, 0, 0, 255));
        EXPECT_EQ(qAlpha(copy.pixel(3, 0)), 255); // only pure white
    }
}

TEST(PicErrors, NullPictureIsRefused) {
    double factor = 0;
    // A default-constructed QImage is null; the helpers must throw rather than return another null
    // picture.
    QImage none;
    EXPECT_THROW(PicUtility::ResizeImage(none, 1, 1, true), std::invalid_argument);
    EXPECT_THROW(PicUtility::ResizeImageFix(none, 1, 1, true, factor), std::invalid_argument);
    EXPECT_THROW(PicUtility::CreateMask(none), std::invalid_argument);
    EXPECT_THROW(PicUtility::SetFullTransparent(none, 0), std::invalid_argument);
}

} // namespace
