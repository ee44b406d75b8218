#pragma once

// The vertical two-colour shading shared by the window backdrops, the gradient
// tab bar and the gradient button pictures, and the exact one-row fill they
// draw it with.
//
// Rows are weighted between a top colour (row 0) and a bottom colour (row H),
// each channel truncated toward zero. The weights are computed in integers, so
// a row whose exact value is whole never loses one to rounding.

#include <QColor>
#include <QImage>

namespace Gradient {

// One channel of row y of a gradient H rows high: ((H - y) / H) x top +
// (y / H) x bottom, truncated toward zero. H must be above 0.
int Channel(int H, int y, int top, int bottom);

// The opaque colour of row y, channel by channel.
QColor RowColor(int H, int y, const QColor& top, const QColor& bottom);

// Fills the pixels x1..x2 (both included) of row y with colour, clipped to the
// picture; a row outside the picture or an empty span changes nothing.
void FillSpan(QImage& img, int x1, int x2, int y, const QColor& colour);

// Paints rows from H = img.height() down to lastRow across the whole width,
// shading from top at row 0 towards bottom at row H. Does nothing for a
// picture without rows.
void PaintRows(QImage& img, int lastRow, const QColor& top, const QColor& bottom);

// Paints rows H down to 0 between start (row 0) and end (row H) for a body of
// height H and corner C: for C of 1 or more the outermost rows are shortened
// at both ends to suggest rounded corners. Pixels no row covers are left as
// they are; H of 0 or less paints nothing.
void PaintCornerRows(QImage& img, int H, int C, const QColor& start, const QColor& end);

} // namespace Gradient
