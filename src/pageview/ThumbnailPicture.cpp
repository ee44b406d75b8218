/*
 * Computes thumbnail sizes and resolutions and draws the pictures. A page's size in points gives
 * the image size, which in turn gives the render resolution; ThumbPageImage() then scales the
 * finished render to that size and draws the stamps on it. PaintThumbNail() adds the edge and
 * label in a separate step, so a page image can be kept without its label. The functions keep no
 * state between calls.
 */
#include "pageview/ThumbnailPicture.h"

#include "common/PicUtility.h"
#include "common/Strings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kEdge(0x33, 0x33, 0x33);
constexpr int kLabelPixels = 11;
// Page sizes in points carry fractions; the size rule works on whole units.
constexpr double kUnitsPerPoint = 100;

QFont labelFont() {
    QFont font;
    font.setPixelSize(kLabelPixels);
    return font;
}

} // namespace

ThumbNailSizes ThumbNailSizes::fromSlider(qint64 value) {
    ThumbNailSizes sizes;
    // Clamping in 64 bits before the cast keeps a huge stored value from wrapping when narrowed to
    // int.
    sizes.slider = static_cast<int>(std::clamp<qint64>(value, kMinimum, kMaximum));
    return sizes;
}

std::vector<ThumbStamp> ThumbStampsOf(const PicturesToDraw& stamps) {
    std::vector<ThumbStamp> out;
    for (const auto& stamp : stamps.ThePictures) {
        // Only picture and rectangle are copied, so a stamp's selection does not show in the
        // thumbnail.
        if (stamp && !stamp->Picture.isNull())
            out.push_back({stamp->Picture, stamp->TheRect});
    }
    return out;
}

QSize ThumbPageImageSize(const QSizeF& pagePoints, const ThumbNailSizes& sizes) {
    // A page of 595.28 by 841.89 points becomes 59528 by 84189 units, which preserves its
    // proportions; the minimum of 1 avoids a zero side.
    const QSize units(std::max(1, qRound(pagePoints.width() * kUnitsPerPoint)),
                      std::max(1, qRound(pagePoints.height() * kUnitsPerPoint)));
    return PicUtility::ProportionalSize(units, sizes.ThumbNailWidth(), sizes.ThumbNailHeight(),
                                        true);
}

double ThumbRenderResolution(const QSizeF& pagePoints, const QSize& imageSize) {
    constexpr double kMostPixelsPerPoint = 48.0 / 72.0;
    constexpr double kOversampling = 2.0;
    if (pagePoints.isEmpty())
        return kMostPixelsPerPoint;
    // For a 600-point page, an image 100 pixels wide gives 2 * 100 / 600 = 0.33 pixels per point.
    // One 300 wide would give 1.0 and is capped at 0.67.
    return std::min(kMostPixelsPerPoint, kOversampling * imageSize.width() / pagePoints.width());
}

QImage ThumbPageImage(const QImage& render, const QSizeF& pagePoints,
                      const std::vector<ThumbStamp>& stamps, const QSize& size) {
    if (render.isNull() || size.isEmpty() || pagePoints.isEmpty())
        return {};
    QImage image = render.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (stamps.empty())
        return image;
    // Stamp rectangles are in points of the displayed page, origin top left,
    // as the page view places them: the same rule, at the thumbnail's scale.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter takes points: a 600-point page drawn 120 pixels wide has factor
    // 0.2, so a stamp at left 50 lands at pixel 10. Each axis has its own factor because the image
    // size is in whole pixels.
    painter.scale(size.width() / pagePoints.width(), size.height() / pagePoints.height());
    for (const ThumbStamp& stamp : stamps)
        painter.drawImage(stamp.rect, stamp.picture.toImage());
    return image;
}

QString ThumbNailLabel(int index) {
    return Strings::kPage() + QLatin1Char(' ') + QString::number(index + 1);
}

void PaintThumbNail(QPainter& painter, const QPointF& origin, const QImage& pageImage,
                    const QString& label, const ThumbNailSizes& sizes) {
    const int pictureWidth = sizes.picture().width();
    painter.save();
    painter.translate(origin);
    if (!pageImage.isNull()) {
        const int x0 = (pictureWidth - pageImage.width()) / 2;
        // The fill starts at the same corner as the picture but is one pixel larger each way, so
        // the edge shows only on the right and at the bottom.
        painter.fillRect(QRect(x0 - 1, 1, pageImage.width() + 1, pageImage.height() + 1), kEdge);
        painter.drawImage(QPoint(x0 - 1, 1), pageImage);
    }
    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // With a picture 200 wide and a label of 60, the text starts at (200 - 60 - 12) / 2 = 64, six
    // pixels left of centred.
    const int labelWidth = QFontMetrics(font).horizontalAdvance(label);
    // Drawn as plain text: a label is never read as markup.
    painter.drawText(QPointF((pictureWidth - labelWidth - 12) / 2, sizes.ThumbNailHeight() + 18),
                     label);
    painter.restore();
}

QImage ThumbNailBuild(const QImage& pageImage, const QString& label, const ThumbNailSizes& sizes) {
    QImage thumb(sizes.picture(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so the area around picture and label must be cleared
    // first.
    thumb.fill(Qt::transparent);
    QPainter painter(&thumb);
    PaintThumbNail(painter, QPointF(0, 0), pageImage, label, sizes);
    return thumb;
}
