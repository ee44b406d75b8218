#pragma once

// The one painter of placed stamps over a page: the page canvas, the stamped
// page that feeds the page's thumbnail and the stamp hit test all place a
// stamp by the same rule, from its rectangle in points of the page as
// displayed (CustomPic::TheRect, the rectangle the writer draws the stamp
// into) and the zoom:
//
//   canvas rectangle = origin + (trunc(Left x s), trunc(Top x s),
//                                trunc(Width x s), trunc(Height x s))
//
// where origin is the canvas position of the page's top-left corner and s
// the pixels per point. Stamps are drawn in list order, so a later stamp
// covers an earlier one; a selected stamp carries the engine's selection
// frame, drawn at stamp resolution and scaled with the stamp.

#include <QPoint>
#include <QRect>
#include <QRectF>

class PicturesToDraw;
class QPainter;
struct Prefs;

namespace pageview {

// Where a stamp of `rect` (points) lies on a canvas whose page starts at
// `origin`, at `scale` pixels per point.
QRect StampCanvasRect(const QRectF& rect, QPoint origin, double scale);

// Draws every stamp of `stamps` over a page drawn at `origin`.
void PaintStamps(QPainter& g, const PicturesToDraw& stamps, QPoint origin, double scale,
                 const Prefs& prefs);

// The index of the stamp under the canvas point `at` (edges included), the
// one drawn on top when stamps overlap; -1 when none.
int StampAt(const PicturesToDraw& stamps, QPoint at, QPoint origin, double scale);

} // namespace pageview
