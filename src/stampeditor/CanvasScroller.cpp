/*
 * Draws one picture at an offset inside a frame and turns left-button drags into scrolling. A drag
 * leaves TheLeft and TheTop alone and sets the scroll bars of the parent CCScroll instead; the
 * offsets change only through ScrollMeTo and ScrollMe. OldX and OldY carry the pointer position
 * from one mouse event to the next, so a press has to record them before the first drag step.
 */
#include "stampeditor/CanvasScroller.h"

#include "stampeditor/CCScroll.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CanvasScroller::CanvasScroller(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CanvasScroller::ScrollMeTo(qint64 x, qint64 y) {
    const qint64 dx = x - TheLeft;
    const qint64 dy = y - TheTop;
    TheLeft = x;
    TheTop = y;
    // Comes after the assignments so that it overrides the requested offset. A null picture has
    // height and width 0 and is held at 0 in the same way.
    if (ThePic.height() < height())
        TheTop = 0;
    if (ThePic.width() < width())
        TheLeft = 0;
    if (dx != 0 || dy != 0)
        update(); // the whole canvas is drawn again from the new offsets
}

void CanvasScroller::ScrollMe(qint64 dx, qint64 dy) {
    TheLeft += dx;
    TheTop += dy;
    update();
}

void CanvasScroller::Event_Paint(QPainter& g) const {
    g.setPen(palette().color(QPalette::Dark));
    g.drawRect(0, 0, width() - 1, height() - 1);
    if (!ThePic.isNull())
        g.drawImage(QPointF(qreal(TheLeft) + 1, qreal(TheTop) + 1), ThePic);
}

void CanvasScroller::Event_MouseDown(int x, int y) {
    OldX = x;
    OldY = y;
}

// The picture follows the pointer through the container's own scroll bars,
// which hold their values within their ranges.
void CanvasScroller::Event_MouseDrag(int x, int y) {
    if (x == OldX && y == OldY)
        return;
    if (CCScroll* owner = Owner()) {
        // The bar moves against the pointer: with OldY 50, y 40 and a value of 100, the new value
        // is 110.
        owner->vScrollBar()->setValue(OldY + owner->vScrollBar()->value() - y);
        owner->hScrollBar()->setValue(OldX + owner->hScrollBar()->value() - x);
    }
    OldX = x;
    OldY = y;
}

// Null when the parent is not a CCScroll; a drag then only updates OldX and OldY.
CCScroll* CanvasScroller::Owner() const {
    return qobject_cast<CCScroll*>(parentWidget());
}

void CanvasScroller::paintEvent(QPaintEvent*) {
    QPainter g(this);
    Event_Paint(g);
}

void CanvasScroller::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void CanvasScroller::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        Event_MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void CanvasScroller::contextMenuEvent(QContextMenuEvent* event) {
    emit ConstructContextualMenu(event->globalPos());
}
