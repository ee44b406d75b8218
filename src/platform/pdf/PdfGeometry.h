#pragma once

// Page geometry in PDF user space: boxes with their origin, and the page
// rotation reduced to the four quarter turns. The page-frame and rotation
// arithmetic of the whole program is written here once: the PDF writer, the
// engine's stamp geometry (engine/StampGeometry.h) and the page view use
// these functions rather than their own copies.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace platform {

// A page box in PDF user space (points, origin at the lower left, y upwards).
// Corners are always normalised: x0 <= x1 and y0 <= y1, whatever order the
// file wrote them in. (x0, y0) is the box's origin, which need not be 0,0.
struct PdfRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
    QPointF origin() const { return {x0, y0}; }
    QSizeF size() const { return {width(), height()}; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    bool operator==(const PdfRect&) const = default;

    // From two corners in any order.
    static PdfRect fromCorners(double ax, double ay, double bx, double by);
};

// The five page boxes. Crop falls back to the media box; bleed, trim and art
// fall back to the crop box, as the PDF reference says.
enum class PdfBox { Media, Crop, Bleed, Trim, Art };

// The box a page is shown, stamped and printed in, as every viewer and
// printer shows it: the crop box clipped to the media box; the media box
// when there is no crop box or when the two do not overlap. Its origin is
// kept (it need not be 0,0).
PdfRect PdfDisplayBox(const PdfRect& mediaBox, const PdfRect& cropBox);

// True when `inner` (a rectangle in a displayed page's frame) lies wholly
// inside a displayed page of `size` (points, origin at its top-left corner).
bool PdfLiesInside(const QRectF& inner, const QSizeF& size);

// A /Rotate value as 0, 90, 180 or 270: ((r % 360) + 360) % 360, so -90 is
// 270 and 450 is 90. A value that is not a multiple of 90 counts as 0.
int PdfNormalisedRotation(long long degrees);

// True when a page of that rotation is shown on its side: 90 or 270 once
// normalised (-90 and 450 too). Its displayed width is its media box height.
bool PdfIsSideways(long long degrees);

// The size of a page as displayed: the size of its displayed box, width and
// height exchanged for a page shown on its side (PdfIsSideways).
QSizeF PdfDisplayedSize(const PdfRect& displayBox, int rotation);

// The transformation that draws the unit square (a picture) at `displayed`,
// a rectangle in the displayed page's frame (points from the displayed
// top-left corner, y downwards, rotation applied), in the unrotated page's
// user space; `displayBox` is the page's displayed box (PdfDisplayBox). The
// picture keeps its upright pixels: the matrix turns it so that it reads
// upright once the viewer applies the page's rotation.
// Returned as the six numbers a b c d e f of a PDF "cm" operator.
struct PdfMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
PdfMatrix PdfPictureMatrix(const QRectF& displayed, const PdfRect& displayBox, int rotation);

} // namespace platform
