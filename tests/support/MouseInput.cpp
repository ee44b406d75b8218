/*
 * Builds Qt mouse and wheel events and hands them to the widget with sendEvent, which delivers
 * synchronously, so the widget has handled the event when the call returns; global positions come
 * from the widget's own mapping.
 */
#include "MouseInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace MouseInput {

void Send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held,
                      modifiers);
    QApplication::sendEvent(&widget, &event);
}

void Wheel(QWidget& widget, QPoint angleDelta, QPoint pos) {
    QWheelEvent event(QPointF(pos), QPointF(widget.mapToGlobal(pos)), QPoint(), angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace MouseInput
