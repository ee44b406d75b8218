/*
 * Renders a button into a local image and stores it in _Pic once it is finished. BuildPicButton
 * records the height first, because both the gradient and BuildPic read ButtonHeight instead of
 * the image's height. The gradient goes down before the outline and the caption, which are drawn
 * over it.
 */
#include "controls/GradiantPic.h"

#include "controls/Gradient.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

void GradiantPic::BuildPicButton() {
    ButtonHeight = Height;
    // An empty size also drops the previous picture, so GetPic cannot return a stale one.
    if (Width <= 0 || Height <= 0) {
        _Pic = QImage();
        return;
    }
    QImage pic(Width, Height, QImage::Format_RGB32);
    // The shortened gradient rows leave the corner pixels untouched, and a new QImage has
    // undefined content.
    pic.fill(Qt::white);
    CreateRadiant(pic);
    const QPalette palette = QGuiApplication::palette();
    BuildPic(pic, BorderColor, palette.color(QPalette::Text), false);
    _Pic = pic;
}

void GradiantPic::CreateRadiant(QImage& g) const {
    Gradient::PaintCornerRows(g, ButtonHeight, Corner, StartColor, EndColor);
}

void GradiantPic::BuildPic(QImage& g, const QColor& shapeColor, const QColor& captionColor,
                           bool fill) const {
    if (g.isNull())
        return;
    QPainter p(&g);
    const int W = g.width();
    const int BH = ButtonHeight;
    if (HasBorder || fill) {
        // Without a border a filled figure keeps the painter's colour, black.
        const QColor colour = HasBorder ? shapeColor : QColor(0x000000u);
        // Keeps the smoothing, pen and brush of the shape away from the caption.
        p.save();
        if (fill) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
        } else {
            p.setPen(QPen(colour, 0));
            p.setBrush(Qt::NoBrush);
        }
        if (Corner >= 1) {
            p.setRenderHint(QPainter::Antialiasing);
            // The half-pixel inset centres the outline on the edge pixels; a filled figure has no
            // pen and takes the full area.
            const QRectF r = fill ? QRectF(0, 0, W, BH) : QRectF(0.5, 0.5, W - 1, BH - 1);
            p.drawRoundedRect(r, Corner / 2.0, Corner / 2.0);
        } else if (fill) {
            p.fillRect(QRect(0, 0, W, BH), colour);
        } else {
            p.drawRect(QRect(0, 0, W - 1, BH - 1));
        }
        p.restore();
    }
    if (Caption.isEmpty())
        return;
    QFont font = TextFont == QLatin1String("System") || TextFont.isEmpty() ? QGuiApplication::font()
                                                                           : QFont(TextFont);
    if (TextSize > 0)
        font.setPixelSize(TextSize);
    font.setBold(TextBold);
    font.setItalic(TextItalic);
    font.setUnderline(TextUnderline);
    p.setFont(font);
    p.setPen(captionColor);
    // Centres the text roughly: an ascent of 10 in a height of 24 gives 5 + 12 - 1 = 16.
    const double baseline = QFontMetricsF(font).ascent() * 0.5 + BH * 0.5 - 1;
    p.drawText(QPointF(TextOffset, baseline), Caption);
}
