#pragma once

// Mouse and wheel events sent straight to a widget, as the window system
// would deliver them, for the widget tests of every folder.

#include <QEvent>
#include <QPoint>
#include <QWidget>

namespace MouseInput {

// A mouse event of `type` at `pos` (widget coordinates): `button` is the
// button that changed, `held` the buttons down after the event.
void Send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A wheel turn of `angleDelta` (eighths of a degree; 120 is one notch) at
// `pos`.
void Wheel(QWidget& widget, QPoint angleDelta, QPoint pos);

} // namespace MouseInput
