#pragma once

// Composition of a stamp picture: everything a stamp shows, taken as values,
// drawn onto a canvas of the stamp size times the resolution factor. The
// module `Marquillo` fills a recipe from the current preset and the stamp
// preferences; renumbering fills one from a placed stamp's own preset. Every
// surface (page view, editor preview, written PDF) gets its stamp pictures
// from here.

#include "engine/StampText.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

namespace Marquillo {

// A picture as the engine hands it on: the pixels and the transparency value
// (1: pure white pixels are see-through when the picture is drawn elsewhere;
// 0: the picture's own alpha governs).
struct StampImage {
    QImage image;
    int transparent = 0;

    bool isNull() const { return image.isNull(); }
};

// Everything one stamp composition reads.
struct StampRecipe {
    QString text;                // the preset text, with its tags
    StampTags tags;              // tag names and replacements
    bool hasPicturePath = false; // the preset names a picture
    QImage picture;              // the preset's picture, already scaled for the canvas
    TextStyle style;             // pixel size already multiplied by the factor
    int picAlignment = 1;        // 1 left, 2 centre, 3 right, other: not drawn
    bool pictureBehindText = false;
    bool backgroundOn = false;
    QColor backgroundColor = Qt::white;
    bool transparentPic = false;
    bool border = false;
    QColor borderColor = Qt::black;
    QSize stampSize; // points
    int factor = 4;  // pixels per point
    // Full size (the canvas placed on pages) or 1x (the editor's preview): the
    // text block starts 10 pixels lower and the border pen is 4 pixels at
    // full size; at 1x each measured line counts 2 pixels more.
    bool fullSize = true;
    // The text runs along the diagonal from the top-left to the bottom-right
    // corner (in the text-only and picture-behind layouts), at the style's
    // size or, with diagonalFit, at the first whole point size from 7 up at
    // which it spans the diagonal.
    bool diagonal = false;
    bool diagonalFit = false;
};

// Why a composition could not be made: a size below 1 point, or a canvas too
// large to be made (more than kMaxCanvasSide pixels a side or kMaxCanvasBytes
// in all).
enum class ComposeError { None, NoSize, TooLarge };

inline constexpr qint64 kMaxCanvasSide = 32767;
inline constexpr qint64 kMaxCanvasBytes = qint64(512) * 1024 * 1024;

// Whether a canvas of stampSize points at `factor` pixels per point can be
// made: None, NoSize or TooLarge.
ComposeError CanvasSizeError(QSize stampSize, int factor);

struct ComposeResult {
    StampImage stamp;
    ComposeError error = ComposeError::None;
};

// A new opaque canvas of size × factor pixels, painted with the background
// (the colour when on, else white) and carrying the transparency value of
// `transparentPic`. Null for a size below 1 point or a canvas too large.
StampImage NewCanvas(QSize stampSize, int factor, bool backgroundOn, const QColor& background,
                     bool transparentPic);

// Paints the background of a canvas again and sets its transparency value.
void ClearCanvas(StampImage& canvas, bool backgroundOn, const QColor& background,
                 bool transparentPic);

// Draws a picture unscaled with its top at y: left-aligned at x (1),
// centred (2) or right-aligned one pixel short of the edge (3) within
// canvasWidth; any other alignment draws nothing.
void DrawAlignedPicture(QPainter& painter, const QImage& picture, int alignment, qreal x, qreal y,
                        int canvasWidth);

// The border: a frame of `pen` pixels drawn inside the rectangle from (0, 0)
// to one pixel short of the right and bottom edges.
void DrawBorderFrame(QImage& canvas, const QColor& color, int pen);

// The stamp as an alpha picture (Format_ARGB32): with a transparency value of
// 1 its pure white pixels (0xFFFFFF) become fully transparent, every other
// pixel stays opaque; with 0 it is copied opaque.
QImage WithTransparencyInAlpha(const StampImage& stamp);

// The largest point size the diagonal fit tries.
inline constexpr int kMaxDiagonalPoints = 1000;

// Draws a text along the diagonal of a canvas of `canvasSize` pixels: turned
// by atan(H / W) about the canvas centre, aligned on the diagonal by
// style.alignment (1 from the top-left corner, 3 to the bottom-right one,
// anything else centred), centred across it. With `fit` the size is the
// first whole point size from 7 up (times `factor` pixels) at which the text
// and one space reach the diagonal's length, kMaxDiagonalPoints at most, or
// the size at which the text stops growing. Returns the pixel size used.
qreal DrawDiagonalText(QPainter& painter, const QString& text, const TextStyle& style,
                       QSize canvasSize, int factor, bool fit);

// Composes the whole stamp: text, picture in one of its layouts, border,
// background and transparency value.
ComposeResult ComposeStamp(const StampRecipe& recipe);
// The same into `canvas`, which is cleared and reused when it has the size
// and no one else holds it (replaced otherwise). Untouched on an error.
ComposeError ComposeStampInto(StampImage& canvas, const StampRecipe& recipe);

// Whether two recipes compose the same stamp: every value the composer
// reads is equal, the text as its tags expand (a counter that the text does
// not show makes no difference).
bool ComposesAlike(const StampRecipe& a, const StampRecipe& b);

} // namespace Marquillo
