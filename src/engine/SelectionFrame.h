#pragma once

// The mark of a selected stamp: a thick frame with a filled circle in each
// corner, drawn onto the stamp picture itself.

#include <QColor>
#include <QImage>

namespace Marquillo {

// Draws the frame on `picture` (a stamp picture at `factor` pixels per point):
// a pen of 2 × factor pixels inside the picture's edges and filled circles of
// 6 × factor pixels in the four corners, in `color`. A picture without an
// alpha channel stays without one.
void DrawSelectionFrame(QImage& picture, const QColor& color, int factor);

} // namespace Marquillo
