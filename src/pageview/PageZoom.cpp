/*
 * Bounds the resolution a page is rendered at and gives the size and inner offset of its framed
 * picture at a zoom.
 */
#include "pageview/PageZoom.h"

#include <algorithm>
#include <cmath>

namespace pageview {

int SafeDocDPI(long long dpi) {
    if (dpi <= 0)
        return kDefaultDocDPI;
    return static_cast<int>(std::min<long long>(dpi, kMaxDocDPI));
}

double RenderPixelsPerPoint(const QSizeF& points, int docDpi) {
    const double wanted = SafeDocDPI(docDpi) / 72.0;
    const double area = points.width() * points.height();
    if (area <= 0)
        return wanted;
    // The area cap wins on large pages: 7200 by 7200 points at 200 dpi gives sqrt(32000000 /
    // 51840000), about 0.79, instead of 2.78.
    return std::min(wanted, std::sqrt(kMaxRenderPixels / area));
}

QSize PageZoom::framedSize() const {
    // The frame is 10 render pixels in all, DPIFactor points each.
    const double frame = 10 * DPIFactor;
    return QSize(static_cast<int>((points.width() + frame) * scale),
                 static_cast<int>((points.height() + frame) * scale));
}

int PageZoom::pageOffset() const {
    return static_cast<int>(std::lround(2 * DPIFactor * scale));
}

} // namespace pageview
