#include "platform/pdf/PdfGeometry.h"

#include <algorithm>
#include <utility>

namespace platform {

PdfRect PdfRect::fromCorners(double ax, double ay, double bx, double by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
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

QSizeF PdfDisplayedSize(const PdfRect& mediaBox, int rotation) {
    const QSizeF size = mediaBox.size();
    return PdfIsSideways(rotation) ? size.transposed() : size;
}

PdfMatrix PdfPictureMatrix(const QRectF& displayed, const PdfRect& mediaBox, int rotation) {
    // (L, T, w, h) on the displayed page, y downwards; W, H the unrotated
    // media box. The displayed top-left corner is the page's top-left at 0,
    // its lower-left at 90, lower-right at 180 and upper-right at 270. The
    // image's unit square keeps its upright pixels; the matrix turns it.
    const double L = displayed.x(), T = displayed.y();
    const double w = displayed.width(), h = displayed.height();
    const double W = mediaBox.width(), H = mediaBox.height();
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
    m.e += mediaBox.x0;
    m.f += mediaBox.y0;
    return m;
}

} // namespace platform
