#include "stampeditor/CoupledSlider.h"

#include "stampeditor/CoupledTextField.h"

#include <QMouseEvent>

CoupledSlider::CoupledSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTracking(true);
    // Every user change (drag step, arrow key, page key, wheel notch) passes
    // through an action before the value moves, with the position it goes to.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { UserMoved(); });
    connect(this, &QAbstractSlider::valueChanged, this, [this] { Event_ValueChanged(); });
}

bool CoupledSlider::Event_MouseDown(int, int) {
    DontUpdateMe = true;
    return false;
}

void CoupledSlider::Event_MouseUp(int, int) {
    DontUpdateMe = false;
}

void CoupledSlider::Event_ValueChanged() {
    emit ValueChanged();
}

void CoupledSlider::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Event_MouseDown(p.x(), p.y());
    QSlider::mousePressEvent(event);
}

void CoupledSlider::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    QSlider::mouseReleaseEvent(event);
    Event_MouseUp(p.x(), p.y());
}

void CoupledSlider::UserMoved() {
    if (MyTextField)
        MyTextField->setText(QString::number(sliderPosition()));
}
