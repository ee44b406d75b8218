/*
 * Passes paint and pointer events on as signals, with positions rounded to whole pixels. Mouse
 * tracking makes MouseMove arrive with no button held. The painter given to Paint lives only until
 * paintEvent returns, so receivers must draw during the signal.
 */
#include "stampeditor/SealCanvas.h"

#include <QMouseEvent>
#include <QPainter>

SealCanvas::SealCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void SealCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    emit Paint(g);
}

void SealCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseMove(p.x(), p.y());
}

void SealCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit MouseDown(p.x(), p.y());
    event->accept();
}

void SealCanvas::enterEvent(QEnterEvent*) {
    emit MouseEnter();
}

void SealCanvas::leaveEvent(QEvent*) {
    emit MouseExit();
}
