/*
 * Scales pictures and turns their white or near-white pixels into masks or transparency. For
 * scaling, a size rule first computes the target size, then the source is painted onto a white
 * picture or passed to QImage::scaled. Masks and cut-outs share two templates that walk 32-bit
 * pixels and take the test as a parameter, so both agree pixel for pixel when given the same test.
 * The public functions that take a picture reject a null one before doing anything else.
 */
#include "common/PicUtility.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace PicUtility {

namespace {

void RequirePicture(const QImage& picture, const char* where) {
    if (picture.isNull()) {
        throw std::invalid_argument(std::string("PicUtility::") + where + ": no picture");
    }
}

// The cap comes before the cast because converting a double above int's range is undefined.
// Results of 0 or below are raised to 1, so 0.4 and -3 both give 1.
int Side(double value) {
    // Truncation toward zero; a side never comes out 0 (nor overflows int).
    const double capped = std::min(value, double(std::numeric_limits<int>::max()));
    return std::max(1, int(capped));
}

int Side(qint64 value) {
    return Side(double(value));
}

// Only one side decides the factor: a 400x200 source with target 100x100 gives 100 / 400 = 0.25. A
// square source takes the height branch.
double FirstFactor(const QSize& source, qint64 width, qint64 height) {
    return source.height() < source.width() ? double(width) / source.width()
                                            : double(height) / source.height();
}

QImage PlainPicture(const QSize& size) {
    QImage picture(size, QImage::Format_RGB32);
    // A new QImage holds uninitialized pixels, so it must be filled before anything is drawn on
    // it.
    picture.fill(Qt::white);
    return picture;
}

QImage DrawnScaled(const QImage& source, const QSize& size) {
    QImage result = PlainPicture(size);
    QPainter g(&result);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(QPoint(0, 0), size), source, source.rect());
    return result;
}

bool AllAbove(QRgb pixel, int tolerance) {
    // The comparison is strict and ignores alpha: with tolerance 250, a pixel of 251, 251, 251
    // passes and one of 250, 251, 251 does not.
    return qRed(pixel) > tolerance && qGreen(pixel) > tolerance && qBlue(pixel) > tolerance;
}

// A mask of the picture's size: white where the test holds for the pixel.
template <class Test> QImage MaskWhere(const QImage& picture, Test test) {
    // In this format a pixel is one QRgb with colours not multiplied by alpha, whatever format
    // came in. Pictures without alpha get alpha 255, which IsOpaqueWhite relies on.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            out[x] = test(in[x]) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return mask;
}

// A copy of the picture (as ARGB32) whose pixels are transparent where the
// test holds; other pixels keep colour and alpha.
template <class Test> QImage ClearWhere(const QImage& picture, Test test) {
    // The converted image may still share its data with the argument; the non-const scanLine call
    // detaches it, so the caller's picture is not changed.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (test(line[x])) {
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 0);
            }
        }
    }
    return result;
}

bool IsOpaqueWhite(QRgb pixel) {
    // Alpha is part of the comparison, so half-transparent white does not match.
    return pixel == 0xFFFFFFFFu;
}

int EffectiveTolerance(int tolerance) {
    return tolerance == 0 ? kDefaultTolerance : tolerance;
}

} // namespace

QSize ProportionalSize(const QSize& source, qint64 width, qint64 height, bool keepProportions) {
    if (!keepProportions) {
        return {Side(width), Side(height)};
    }
    const double factor = FirstFactor(source, width, height);
    return {Side(source.width() * factor), Side(source.height() * factor)};
}

// The first factor makes one side match its target, so it is the other side that can overflow and
// call for a second, smaller factor. Source 400x200 with target 100x25: first is 0.25, giving
// 100x50; 25 is less than 50, so second is 25 / 200 = 0.125 and the result is 50x25.
QSize FitSize(const QSize& source, qint64 width, qint64 height, bool keepProportions,
              double& factor) {
    if (!keepProportions) {
        factor = 0;
        return {Side(width), Side(height)};
    }
    const double first = FirstFactor(source, width, height);
    double second = 0;
    // Truncating compares whole pixels, as Side will produce them, so an excess of a fraction of a
    // pixel triggers no correction.
    if (double(width) < std::trunc(source.width() * first)) {
        second = double(width) / source.width();
    }
    if (double(height) < std::trunc(source.height() * first)) {
        second = double(height) / source.height();
    }
    factor = second != 0 ? std::min(first, second) : first;
    return {Side(source.width() * factor), Side(source.height() * factor)};
}

QImage ResizeImage(const QImage& source, qint64 width, qint64 height, bool keepProportions) {
    RequirePicture(source, "ResizeImage");
    return DrawnScaled(source, ProportionalSize(source.size(), width, height, keepProportions));
}

QImage ResizeImageFix(const QImage& source, qint64 width, qint64 height, bool keepProportions,
                      double& factor) {
    RequirePicture(source, "ResizeImageFix");
    return DrawnScaled(source, FitSize(source.size(), width, height, keepProportions, factor));
}

QImage ResizeImageMBS(const QImage& source, qint64 width, qint64 height, bool keepProportions) {
    RequirePicture(source, "ResizeImageMBS");
    // The size already follows the proportions where asked, so scaled must take it exactly instead
    // of applying a ratio of its own.
    return source.scaled(ProportionalSize(source.size(), width, height, keepProportions),
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A 50x50 picture on a 200x100 surface starts at (76, 25). A picture larger than the surface can
// get a negative origin and overhang the edges.
QPointF CenteredOrigin(const QSize& surface, const QSize& picture) {
    return {(surface.width() - picture.width()) * 0.5 + 1,
            (surface.height() - picture.height()) * 0.5};
}

void DrawPictureCentered(QPainter& g, const QImage& picture) {
    RequirePicture(picture, "DrawPictureCentered");
    // A painter that has not begun on a surface has no device.
    const QPaintDevice* device = g.device();
    if (device == nullptr) {
        throw std::invalid_argument("PicUtility::DrawPictureCentered: no surface");
    }
    g.drawImage(CenteredOrigin(QSize(device->width(), device->height()), picture.size()), picture);
}

QImage ModernizePicture(const QImage& picture) {
    RequirePicture(picture, "ModernizePicture");
    return picture.hasAlphaChannel() ? picture : picture.convertToFormat(QImage::Format_ARGB32);
}

QImage CreateMask(const QImage& picture) {
    RequirePicture(picture, "CreateMask");
    return MaskWhere(picture, IsOpaqueWhite);
}

QImage CreateMaskWithTolerance(const QImage& picture, int tolerance) {
    RequirePicture(picture, "CreateMaskWithTolerance");
    const int limit = EffectiveTolerance(tolerance);
    return MaskWhere(picture, [limit](QRgb pixel) { return AllAbove(pixel, limit); });
}

QImage GetNSImageWithMask(const QImage& picture) {
    RequirePicture(picture, "GetNSImageWithMask");
    return ClearWhere(picture, IsOpaqueWhite);
}

QImage SetFullTransparent(QImage& picture, int tolerance) {
    RequirePicture(picture, "SetFullTransparent");
    const int limit = EffectiveTolerance(tolerance);
    QImage result = ClearWhere(picture, [limit](QRgb pixel) { return AllAbove(pixel, limit); });
    // After a plain picture is replaced it has an alpha channel, so a second call with the same
    // variable leaves it alone and only returns a new picture.
    if (!picture.hasAlphaChannel()) {
        picture = result;
    }
    return result;
}

QImage ConvertNewPicToTranparent(const QImage& picture) {
    RequirePicture(picture, "ConvertNewPicToTranparent");
    // Painting on white flattens any alpha first: fully transparent pixels become pure white and
    // are cleared below, while half-transparent black ends up as opaque grey.
    QImage plain = PlainPicture(picture.size());
    QPainter g(&plain);
    g.drawImage(QPoint(0, 0), picture);
    g.end();
    return ClearWhere(plain, IsOpaqueWhite);
}

} // namespace PicUtility
