#include "pageview/CustomScrollBar.h"

#include <QMetaMethod>
#include <QWheelEvent>

CustomScrollBar::CustomScrollBar(QWidget* parent) : CustomScrollBar(Qt::Vertical, parent) {}

CustomScrollBar::CustomScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    connect(this, &QScrollBar::valueChanged, this, &CustomScrollBar::Event_ValueChanged);
}

void CustomScrollBar::Event_ValueChanged() {
    emit ValueChanged();
    // Read again: the handler may have moved the bar.
    OldValue = value();
}

void CustomScrollBar::wheelEvent(QWheelEvent* event) {
    static const QMetaMethod wheelSignal = QMetaMethod::fromSignal(&CustomScrollBar::MouseWheel);
    if (!isSignalConnected(wheelSignal)) {
        QScrollBar::wheelEvent(event);
        return;
    }
    // The handler moves the bar one step per event; the bar's own wheel
    // scrolling would add its steps to that.
    const QPoint units = mWheel.Take(*event);
    const QPoint at = event->position().toPoint();
    // A turn across the bar (a horizontal wheel over the page bar) is no
    // step of the bar: it raises nothing.
    const int along = orientation() == Qt::Vertical ? units.y() : units.x();
    if (along != 0)
        emit MouseWheel(at.x(), at.y(), units.x(), units.y());
    event->accept();
}

void CustomScrollBar::enterEvent(QEnterEvent* event) {
    QScrollBar::enterEvent(event);
    emit MouseEnter();
}

void CustomScrollBar::leaveEvent(QEvent* event) {
    QScrollBar::leaveEvent(event);
    emit MouseExit();
}
