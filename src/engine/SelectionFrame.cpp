#include "engine/SelectionFrame.h"

#include <QPainter>

namespace Marquillo {

void DrawSelectionFrame(QImage& picture, const QColor& color, int factor) {
    if (picture.isNull()) {
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    const int pen = 2 * factor;
    const qreal dot = 6.0 * factor;
    QPainter painter(&picture);
    // The framework's pen draws inside the rectangle it outlines; a Qt pen is
    // centred on it, so the frame is four strips instead.
    painter.fillRect(0, 0, w, pen, color);
    painter.fillRect(0, h - pen, w, pen, color);
    painter.fillRect(0, 0, pen, h, color);
    painter.fillRect(w - pen, 0, pen, h, color);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(w - dot, 0), QPointF(w - dot, h - dot), QPointF(0, h - dot)}) {
        painter.drawEllipse(QRectF(corner, QSizeF(dot, dot)));
    }
}

} // namespace Marquillo
