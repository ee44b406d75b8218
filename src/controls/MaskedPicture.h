#pragma once

// A picture in the form the gradient controls build their looks in: opaque
// pixels, an optional grey mask (white invisible, black fully visible, greys
// in between) and a "white is transparent" flag that leaves pure white pixels
// out when the picture is drawn elsewhere.

#include <QImage>
#include <QPoint>
#include <QRect>

struct MaskedPicture {
    QImage rgb;  // RGB32
    QImage mask; // Grayscale8 of the same size, or null
    bool whiteTransparent = false;

    // A new picture of w x h, all white, without mask.
    static MaskedPicture Blank(int w, int h);
    // The grey levels of a picture drawn as a mask.
    static QImage MaskFrom(const QImage& drawn);

    bool isNull() const { return rgb.isNull(); }
    int width() const { return rgb.width(); }
    int height() const { return rgb.height(); }

    // The picture with its mask and white flag turned into alpha.
    QImage toArgb() const;
    // Draws the picture, or its part src, onto dst with its top-left at at.
    void drawOnto(QImage& dst, QPoint at, const QRect& src = QRect()) const;
};
