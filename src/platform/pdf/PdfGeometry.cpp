#include "platform/pdf/PdfGeometry.h"

#include <algorithm>
#include <utility>

namespace platform {

PdfRect PdfRect::fromCorners(double ax, double ay, double bx, double by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

PdfRect PdfDisplayBox(const PdfRect& mediaBox, const PdfRect& cropBox) {
    const PdfRect shown{std::max(mediaBox.x0, cropBox.x0), std::max(mediaBox.y0, cropBox.y0),
                        std::min(mediaBox.x1, cropBox.x1), std::min(mediaBox.y1, cropBox.y1)};
    return shown.isEmpty() ? mediaBox : shown;
}

bool PdfLiesInside(const QRectF& inner, const QSizeF& size) {
    return inner.left() >= 0 && inner.top() >= 0 && inner.right() <= size.width() &&
           inner.bottom() <= size.height();
}

int PdfNormalisedRotation(long long degrees) {
    if (degrees % 90 != 0)
        return 0;
    return static_cast<int>(((degrees % 360) + 360) % 360);
}

bool PdfIsSideways(long long degrees) {
    const int r = PdfNormalisedRotation(degrees);
    return r == 90 || r == 270;
}

QSizeF PdfDisplayedSize(const PdfRect& displayBox, int rotation) {
    const QSizeF size = displayBox.size();
    return PdfIsSideways(rotation) ? size.transposed() : size;
}

PdfMatrix PdfPictureMatrix(const QRectF& displayed, const PdfRect& displayBox, int rotation) {
    // (L, T, w, h) on the displayed page, y downwards; W, H the unrotated
    // displayed box. The displayed top-left corner is the page's top-left at 0,
    // its lower-left at 90, lower-right at 180 and upper-right at 270. The
    // image's unit square keeps its upright pixels; the matrix turns it.
    const double L = displayed.x(), T = displayed.y();
    const double w = displayed.width(), h = displayed.height();
    const double W = displayBox.width(), H = displayBox.height();
    PdfMatrix m;
    switch (PdfNormalisedRotation(rotation)) {
    case 90:
        m = {0, w, -h, 0, T + h, L};
        break;
    case 180:
        m = {-w, 0, 0, -h, W - L, T + h};
        break;
    case 270:
        m = {0, -w, h, 0, W - T - h, H - L};
        break;
    default:
        m = {w, 0, 0, h, L, H - T - h};
        break;
    }
    m.e += displayBox.x0;
    m.f += displayBox.y0;
    return m;
}

} // namespace platform
