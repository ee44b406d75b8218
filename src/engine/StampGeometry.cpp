#include "engine/StampGeometry.h"

#include <utility>

namespace Marquillo {

int NormalisedRotation(qint64 degrees) {
    if (degrees % 90 != 0) {
        return 0;
    }
    return static_cast<int>(((degrees % 360) + 360) % 360);
}

bool IsSideways(qint64 degrees) {
    const int r = NormalisedRotation(degrees);
    return r == 90 || r == 270;
}

QPoint StampingTopLeft(StampPosition position, qint64 pageWidth, qint64 pageHeight, qint64 rotation,
                       qint64 stampWidth, qint64 stampHeight) {
    qint64 w = pageWidth;
    qint64 h = pageHeight;
    if (IsSideways(rotation)) {
        std::swap(w, h);
    }
    // Integer division truncates toward zero, as the centring rule wants for a
    // stamp larger than the page too (-5 / 2 == -2).
    const qint64 right = w - stampWidth;
    const qint64 bottom = h - stampHeight;
    qint64 left = 0;
    qint64 top = 0;
    switch (position) {
    case StampPosition::TopLeft:
        break;
    case StampPosition::TopRight:
        left = right;
        break;
    case StampPosition::BottomLeft:
        top = bottom;
        break;
    case StampPosition::BottomRight:
        left = right;
        top = bottom;
        break;
    case StampPosition::Center:
        left = right / 2;
        top = bottom / 2;
        break;
    }
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

StampDestination DestinationOnPage(const QRectF& rect, const QRectF& mediaBox, qint64 rotation) {
    const qreal L = rect.left();
    const qreal T = rect.top();
    const qreal w = rect.width();
    const qreal h = rect.height();
    const qreal W = mediaBox.width();
    const qreal H = mediaBox.height();
    const qreal ox = mediaBox.x();
    const qreal oy = mediaBox.y(); // the lower-left corner, y upwards

    StampDestination out;
    switch (NormalisedRotation(rotation)) {
    case 90:
        out.destination = QRectF(T, L, h, w);
        out.imageMatrix = QTransform(0, w, -h, 0, T + h, L);
        break;
    case 180:
        out.destination = QRectF(W - L - w, T, w, h);
        out.imageMatrix = QTransform(-w, 0, 0, -h, W - L, T + h);
        break;
    case 270:
        out.destination = QRectF(W - T - h, H - L - w, h, w);
        out.imageMatrix = QTransform(0, -w, h, 0, W - T - h, H - L);
        break;
    default:
        out.destination = QRectF(L, H - T - h, w, h);
        out.imageMatrix = QTransform(w, 0, 0, h, L, H - T - h);
        break;
    }
    out.destination.translate(ox, oy);
    out.imageMatrix = out.imageMatrix * QTransform::fromTranslate(ox, oy);
    return out;
}

QSizeF DisplayedSize(const QSizeF& mediaSize, qint64 rotation) {
    return IsSideways(rotation) ? mediaSize.transposed() : mediaSize;
}

} // namespace Marquillo
