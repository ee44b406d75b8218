/*
 * Paints a seal in layers, from the centre picture through the two rings to the top and bottom
 * texts. Draw supplies a transparent image and leaves the painting to DrawInto, which works on any
 * painter. Lengths in the settings are multiplied by the zoom through Pixels, but settings.size is
 * used as it stands, so the caller must give it in final pixels.
 */
#include "stampeditor/SealDrawing.h"

#include "common/PicUtility.h"
#include "stampeditor/RoundStampModule.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SealDrawing {
namespace {

constexpr double kPi = 3.141592653589793;

void DrawCentrePicture(QPainter& g, const QSize& seal, const SealPicture& centre, int zoom) {
    if (centre.picture.isNull())
        return;
    // The rectangle is empty for an alignment outside 1 to 3, which leaves the picture out.
    const QRectF target = CentrePictureRect(seal, centre, zoom);
    if (target.isEmpty())
        return;
    // The scaled picture is opaque, as the stamp picture it becomes is:
    // what is see-through in the file shows white, never black.
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.fillRect(target, Qt::white);
    g.drawImage(target, centre.picture);
    g.restore();
}

void DrawRing(QPainter& g, QPointF centre, const SealRing& ring, int zoom) {
    if (!ring.drawn)
        return;
    const double diameter = Pixels(ring.diameter, zoom);
    const double width = Pixels(ring.lineWidth, zoom);
    if (diameter <= 0 || width <= 0)
        return;
    g.setPen(QPen(ring.colour, width));
    g.setBrush(Qt::NoBrush);
    // The pen straddles the outline: a diameter of 100 with a width of 4 covers the band from 48
    // to 52 pixels off the centre.
    g.drawEllipse(centre, diameter / 2.0, diameter / 2.0);
}

void DrawText(QPainter& g, QPoint centre, double radius, const SealText& text, int zoom) {
    const float size = float(Pixels(text.size, zoom));
    const int pixelSize = int(std::lround(size));
    // A size that rounds to 0, such as 0.4 pixels, draws nothing, since QFont needs a pixel size
    // above 0.
    if (text.text.isEmpty() || pixelSize < 1)
        return;
    QFont font(text.font);
    font.setPixelSize(pixelSize);
    font.setBold(text.bold);
    font.setItalic(text.italic);
    font.setUnderline(text.underline);
    g.setFont(font);
    const double angle = text.angleDegrees / 180.0 * kPi;
    // Clockwise text takes direction 0 and mode 1, letter tops outward. The other takes direction
    // 1 and mode 2, tops inward, so that it reads from left to right along the bottom of the seal.
    RoundStampModule::CircleText(
        g, text.text, centre.x(), centre.y(), TextRadius(radius, size, text.clockwise), angle,
        text.clockwise ? 0 : 1, text.clockwise ? 1 : 2, text.colour, std::max(0, text.spacing));
}

} // namespace

// Bounded on both sides, so that a huge setting stays within kMaxPixels after zooming.
double Pixels(double value, int zoom) {
    return std::clamp(value * zoom, -double(kMaxPixels), double(kMaxPixels));
}

QRectF CentrePictureRect(const QSize& seal, const SealPicture& centre, int zoom) {
    if (centre.alignment < 1 || centre.alignment > 3 || centre.picture.isNull())
        return {};
    const double reduction = std::clamp(centre.reductionPercent, kMinReduction, kMaxReduction);
    // At 50 percent and zoom 2 the scale is 1, provided the reduction limits let 50 through.
    const double scale = reduction / 100.0 * zoom;
    const QSize source = centre.picture.size();
    const QSize size = PicUtility::ProportionalSize(source, qint64(source.width() * scale),
                                                    qint64(source.height() * scale), true);
    const qint64 dv = qint64(Pixels(centre.verticalOffset, zoom));
    const qint64 dh = qint64(Pixels(centre.horizontalOffset, zoom));
    // Centred, then shifted: a seal 200 high with a picture 100 high and an offset of 5 gives 55.
    const double top = double(qint64(seal.height() / 2.0 - size.height() / 2.0) + dv);
    double left = double(dh);
    // For a seal 300 wide, a picture 100 wide and no offset, alignment 1 gives a left edge of 0,
    // alignment 2 gives 100 and alignment 3 gives 199, one pixel short of the right edge.
    if (centre.alignment == 2)
        left = double(qint64(seal.width()) - size.width()) / 2.0 + double(dh);
    else if (centre.alignment == 3)
        left = double(qint64(seal.width()) - size.width() - 1 + dh);
    return QRectF(left, top, size.width(), size.height());
}

int TextRadius(double radiusPixels, double sizePixels, bool clockwise) {
    // Counter-clockwise letters reach inward from their baseline, so the baseline moves out by 0.8
    // of the size to keep them in the same band as clockwise ones. Radius 100 and size 20 give
    // 116.
    return clockwise ? int(radiusPixels) : int(sizePixels * 0.8 + radiusPixels);
}

QImage Draw(const SealSettings& settings, int zoom) {
    QImage seal(settings.size, QImage::Format_ARGB32_Premultiplied);
    // An empty size gives a null image, which no painter can draw on; it is returned as it is.
    if (seal.isNull())
        return seal;
    // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn.
    seal.fill(Qt::transparent);
    QPainter g(&seal);
    DrawInto(g, settings, zoom);
    return seal;
}

void DrawInto(QPainter& g, const SealSettings& settings, int zoom) {
    const QPoint centre(settings.size.width() / 2, settings.size.height() / 2);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // Goes first because it fills its rectangle with white, which would cover rings and letters
    // drawn earlier.
    DrawCentrePicture(g, settings.size, settings.centre, zoom);
    DrawRing(g, centre, settings.outer, zoom);
    DrawRing(g, centre, settings.inner, zoom);
    const double radius = Pixels(settings.textRadius, zoom);
    DrawText(g, centre, radius, settings.top, zoom);
    DrawText(g, centre, radius, settings.bottom, zoom);
}

} // namespace SealDrawing
