#pragma once

// The arithmetic of a page shown at a zoom: the page is rendered at the
// document resolution and framed (a plate 2 render pixels wide at its left
// and top, 8 at its right and bottom), and the framed picture is shown at
// `scale` pixels per point. Everything here is in display pixels or points;
// no picture is made.

#include <QSize>
#include <QSizeF>

namespace pageview {

// Render resolutions: the preference as given, but never 0 or below (which
// would divide by zero) and never past what a screen can use.
inline constexpr int kDefaultDocDPI = 200;
inline constexpr int kMaxDocDPI = 600;
// A render never holds more pixels than this, whatever the page's size: a
// hostile media box lowers the resolution of its own render.
inline constexpr double kMaxRenderPixels = 32.0 * 1000 * 1000;
// Zoom bounds, both accepted.
inline constexpr double kMinScale = 0.1;
inline constexpr double kMaxScale = 10.0;

// The resolution to render at for the preference `dpi`.
int SafeDocDPI(long long dpi);

// Render pixels per point for a page of `points` (as displayed) at `docDpi`,
// lowered so that the render stays within kMaxRenderPixels.
double RenderPixelsPerPoint(const QSizeF& points, int docDpi);

struct PageZoom {
    QSizeF points;           // the page as displayed, in points
    double DPIFactor = 0.36; // 72 / DocDPI
    double scale = 1.0;      // ScaleFactor

    // The framed page picture's size at this zoom, truncated as a resampled
    // picture's size is.
    QSize framedSize() const;
    // Where the page itself starts inside the framed picture.
    int pageOffset() const;
    // The page's own size at this zoom.
    QSizeF pageSize() const { return points * scale; }
};

} // namespace pageview
