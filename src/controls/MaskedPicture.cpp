/*
 * Converts opaque pixels plus a grey mask into real alpha at the moment of drawing. Blank supplies
 * the white ground, MaskFrom turns a drawing on such a ground into a mask, and drawOnto blends the
 * result of toArgb.
 */
#include "controls/MaskedPicture.h"

#include <QPainter>

MaskedPicture MaskedPicture::Blank(int w, int h) {
    MaskedPicture picture;
    if (w <= 0 || h <= 0)
        return picture;
    picture.rgb = QImage(w, h, QImage::Format_RGB32);
    picture.rgb.fill(Qt::white);
    return picture;
}

QImage MaskedPicture::MaskFrom(const QImage& drawn) {
    return drawn.convertToFormat(QImage::Format_Grayscale8);
}

QImage MaskedPicture::toArgb() const {
    if (rgb.isNull())
        return {};
    QImage out = rgb.convertToFormat(QImage::Format_ARGB32);
    // A mask of another size is ignored, which also keeps the row reads within bounds.
    const bool hasMask = !mask.isNull() && mask.size() == rgb.size();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* grey = hasMask ? mask.constScanLine(y) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = row[x];
            int alpha = grey ? 255 - grey[x] : 255;
            // The white flag wins over the mask, even where the mask is black.
            if (whiteTransparent && (pixel & 0xFFFFFF) == 0xFFFFFF)
                alpha = 0;
            row[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return out;
}

void MaskedPicture::drawOnto(QImage& dst, QPoint at, const QRect& src) const {
    if (rgb.isNull() || dst.isNull())
        return;
    QPainter p(&dst);
    const QImage argb = toArgb();
    // A null src, the default, means the whole picture.
    if (src.isNull())
        p.drawImage(at, argb);
    else
        p.drawImage(at, argb, src);
}
