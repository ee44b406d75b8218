#include "engine/StampGeometry.h"

#include "platform/pdf/PdfGeometry.h"

#include <cmath>

// The page-frame and rotation arithmetic lives in platform/pdf/PdfGeometry;
// these are the engine's names for it, in the engine's types.

namespace Marquillo {

int NormalisedRotation(qint64 degrees) {
    return platform::PdfNormalisedRotation(degrees);
}

bool IsSideways(qint64 degrees) {
    return platform::PdfIsSideways(degrees);
}

QPointF NamedTopLeft(StampPosition position, const QSizeF& page, const QSizeF& stamp) {
    const double right = page.width() - stamp.width();
    const double bottom = page.height() - stamp.height();
    switch (position) {
    case StampPosition::TopLeft:
        break;
    case StampPosition::TopRight:
        return {right, 0};
    case StampPosition::BottomLeft:
        return {0, bottom};
    case StampPosition::BottomRight:
        return {right, bottom};
    case StampPosition::Center:
        return {right * 0.5, bottom * 0.5};
    }
    return {0, 0};
}

QPoint StampingTopLeft(StampPosition position, qint64 pageWidth, qint64 pageHeight, qint64 rotation,
                       qint64 stampWidth, qint64 stampHeight) {
    const QPointF corner =
        NamedTopLeft(position, DisplayedSize(QSizeF(pageWidth, pageHeight), rotation),
                     QSizeF(stampWidth, stampHeight));
    // Toward zero, as the centring rule wants for a stamp larger than the page
    // too (-2.5 gives -2).
    return QPoint(static_cast<int>(std::trunc(corner.x())),
                  static_cast<int>(std::trunc(corner.y())));
}

StampDestination DestinationOnPage(const QRectF& rect, const QRectF& mediaBox, qint64 rotation) {
    // mediaBox: x() and y() are the lower-left corner (PDF terms).
    const platform::PdfRect media =
        platform::PdfRect::fromCorners(mediaBox.x(), mediaBox.y(), mediaBox.x() + mediaBox.width(),
                                       mediaBox.y() + mediaBox.height());
    const platform::PdfMatrix m =
        platform::PdfPictureMatrix(rect, media, NormalisedRotation(rotation));
    StampDestination out;
    // A PDF matrix [a b c d e f] maps (x, y) to (a x + c y + e, b x + d y + f),
    // as QTransform(a, b, c, d, e, f) does.
    out.imageMatrix = QTransform(m.a, m.b, m.c, m.d, m.e, m.f);
    // The matrix only turns by quarter turns and scales: the unit square's
    // image is the covered rectangle itself.
    out.destination = out.imageMatrix.mapRect(QRectF(0, 0, 1, 1));
    return out;
}

QSizeF DisplayedSize(const QSizeF& mediaSize, qint64 rotation) {
    // The size as a box at 0,0, its sign kept (an invalid size stays one).
    const platform::PdfRect box{0, 0, mediaSize.width(), mediaSize.height()};
    return platform::PdfDisplayedSize(box, NormalisedRotation(rotation));
}

} // namespace Marquillo
