#pragma once

// Page geometry of stamps, in page points. One set of rules serves every
// surface: the placement of a new stamp, the page view, the thumbnails and the
// PDF writer, so what the user sees is what gets written. The page-frame and
// rotation arithmetic itself is written once, in platform/pdf/PdfGeometry.h
// (PdfNormalisedRotation, PdfIsSideways, PdfDisplayedSize, PdfPictureMatrix),
// which the writer uses directly; the functions here are the engine's names
// for it, in the engine's types. Only the placement at a named position
// (NamedTopLeft, StampingTopLeft) is the engine's own, on the shared rotation rule.
//
// Two frames are involved:
// - the displayed frame: the page as shown, its rotation applied, origin at
//   the displayed top-left corner, y growing downwards. A placed stamp's
//   rectangle (`CustomPic.TheRect`) lives here.
// - the page frame: the unrotated media box, origin at its lower-left corner
//   (which need not be 0,0), y growing upwards. PDF content lives here.

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace Marquillo {

// The five named stamping positions, in the order of ProgramState::TabPosition.
enum class StampPosition { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Center = 4 };

// A page rotation as a page may report it (-90, 450, inherited values…)
// brought to 0, 90, 180 or 270. A value that is not a multiple of 90 counts as
// 0, as PDF readers do.
int NormalisedRotation(qint64 degrees);

// True when the page is shown on its side (rotation 90 or 270 after
// normalisation): its displayed width is the media box height.
bool IsSideways(qint64 degrees);

// Top-left corner, in the displayed frame, of a stamp of `stamp` points put at
// a named position of a displayed page of `page` points, fractions kept (a
// stamp made smaller to fit has sizes that are no whole points). Nothing is
// clamped: a stamp larger than the page gets negative coordinates.
QPointF NamedTopLeft(StampPosition position, const QSizeF& page, const QSizeF& stamp);

// NamedTopLeft in whole points, for a stamp of stampWidth × stampHeight points
// on a page whose unrotated media box is pageWidth × pageHeight points: each
// coordinate dropped toward zero (only centring makes fractions).
QPoint StampingTopLeft(StampPosition position, qint64 pageWidth, qint64 pageHeight, qint64 rotation,
                       qint64 stampWidth, qint64 stampHeight);

// Where a stamp drawn in the displayed frame at `rect` lands on the unrotated
// page: platform::PdfPictureMatrix, as a QTransform. `destination` is the rectangle it covers in
// the page frame (lower-left corner and size); `imageMatrix` maps the unit square of the upright
// stamp picture (PDF image space: (0,0) its lower-left, (1,1) its upper-right corner) onto the
// page, turned so that the stamp reads upright once the page's rotation is applied. No pixel is
// turned or resampled. `mediaBox` is given in PDF terms: x() and y() are its lower-left corner.
struct StampDestination {
    QRectF destination;
    QTransform imageMatrix;
};

StampDestination DestinationOnPage(const QRectF& rect, const QRectF& mediaBox, qint64 rotation);

// The displayed size of a page: the media box size, width and height swapped
// for a page shown on its side.
QSizeF DisplayedSize(const QSizeF& mediaSize, qint64 rotation);

} // namespace Marquillo
