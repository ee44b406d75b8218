#pragma once

// Stateless picture helpers: scaling to a target size, white-pixel masks, and
// making the white background of a stamp picture see-through.
//
// Two kinds of picture meet here: an alpha picture (a QImage with an alpha
// channel) and a plain 32-bit picture (QImage::Format_RGB32, white where
// nothing is drawn). A mask is a plain picture that is pure white where the
// masked picture is to be transparent and pure black where it stays opaque.
// Where a picture is made transparent, the result carries the transparency in
// its own alpha channel (Format_ARGB32), which is how Qt draws it and how the
// PDF writer turns it into a soft mask.
//
// A null picture is an error of the caller: std::invalid_argument.

#include <QImage>
#include <QPointF>
#include <QSize>

class QPainter;

namespace PicUtility {

// The tolerance that 0 stands for.
constexpr int kDefaultTolerance = 250;

// The size rule of ResizeImage: the target size as it is, or, keeping the
// proportions, the source scaled by target width / source width when the
// source is landscape, else by target height / source height (truncated; the
// other side may exceed the target). A side of 0 becomes 1.
QSize ProportionalSize(const QSize& source, qint64 width, qint64 height, bool keepProportions);

// The size rule of ResizeImageFix: keeping the proportions, the result fits
// inside the target in both directions; factor receives the factor used (0
// without keep-proportions).
QSize FitSize(const QSize& source, qint64 width, qint64 height, bool keepProportions,
              double& factor);

// A new plain picture of ProportionalSize with the source drawn scaled into it.
QImage ResizeImage(const QImage& source, qint64 width, qint64 height, bool keepProportions);
// A new plain picture of FitSize with the source drawn scaled into it.
QImage ResizeImageFix(const QImage& source, qint64 width, qint64 height, bool keepProportions,
                      double& factor);
// The source scaled to ProportionalSize without smoothing, keeping its format.
QImage ResizeImageMBS(const QImage& source, qint64 width, qint64 height, bool keepProportions);

// Where DrawPictureCentered puts the picture: centred, one pixel to the right.
QPointF CenteredOrigin(const QSize& surface, const QSize& picture);
// Draws the picture at its own size, centred on the painter's device.
void DrawPictureCentered(QPainter& g, const QImage& picture);

// The picture itself when it has an alpha channel, else an alpha copy.
QImage ModernizePicture(const QImage& picture);

// White where the source pixel is opaque pure white, black elsewhere.
QImage CreateMask(const QImage& picture);
// White where all three channels of the source pixel are above the tolerance
// (0 means 250), black elsewhere: near-white becomes see-through, saturated
// colours such as pure red or pure blue stay.
QImage CreateMaskWithTolerance(const QImage& picture, int tolerance);

// A copy whose opaque pure-white pixels are transparent (the stamp picture the
// PDF drawing path uses).
QImage GetNSImageWithMask(const QImage& picture);

// Makes the light background transparent: pixels whose three channels are all
// above the tolerance (0 means 250) become fully transparent, every other pixel
// keeps its colour and alpha. A picture with an alpha channel is left as it is
// and a new picture is returned; a plain picture is changed in place (it gains
// the alpha channel) and returned.
QImage SetFullTransparent(QImage& picture, int tolerance);

// A new picture: the source drawn on white, its pure-white pixels transparent.
QImage ConvertNewPicToTranparent(const QImage& picture);

} // namespace PicUtility
