/*
 * Paints an etched frame from pairs of dark and light lines. Init only stores the two settings and
 * asks for no repaint; paintEvent hands them, with the current size, to the static PaintFrame,
 * which can also draw with another widget's painter.
 */
#include "doclist/CadreCanvas.h"

#include <QPainter>

namespace {

const QColor kDark(51, 51, 51);
const QColor kLight(204, 204, 204);

} // namespace

CadreCanvas::CadreCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CadreCanvas::Init(int largeurCoteHaut, bool drawBottom) {
    LargeurCoteHaut = largeurCoteHaut;
    DrawBottom = drawBottom;
}

void CadreCanvas::PaintFrame(QPainter& p, QSize size, int largeurCoteHaut, bool drawBottom) {
    const int W = size.width();
    const int H = size.height();
    const int L = largeurCoteHaut;
    // One-pixel lines on whole pixels, both ends included.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);

    // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
    p.setPen(QPen(kDark, 0));
    p.drawLine(0, 0, L, 0);
    p.drawLine(W - L, 0, W, 0);
    p.drawLine(0, 0, 0, H - 2);
    // With W = 100 the dark line is at x 98, which leaves x 99 for the light one.
    p.drawLine(W - 2, 0, W - 2, H - 2);
    if (drawBottom)
        p.drawLine(0, H - 2, W, H - 2);

    p.setPen(QPen(kLight, 0));
    p.drawLine(1, 1, L, 1);
    p.drawLine(W - L, 1, W - 3, 1);
    p.drawLine(1, 1, 1, H - 3);
    p.drawLine(W - 1, 0, W - 1, H - 2);
    if (drawBottom)
        p.drawLine(1, H - 1, W, H - 1);
}

void CadreCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintFrame(p, size(), LargeurCoteHaut, DrawBottom);
}
