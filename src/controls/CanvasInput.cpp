/*
 * Places the pop-ups of the canvas-drawn controls and supplies their fixed menu entries.
 */
#include "controls/CanvasInput.h"

#include <QWidget>

namespace CanvasInput {

QPoint PopupPosition(const QWidget* control, const QWidget* container, QPoint offset) {
    // mapTo needs a container that is an ancestor of the control; otherwise the control maps the
    // offset itself.
    if (!container || !container->isAncestorOf(control))
        return control->mapToGlobal(offset);
    return container->mapToGlobal(control->mapTo(container, QPoint()) + offset);
}

QList<ControlHooks::MenuEntry> StampEntries() {
    QList<ControlHooks::MenuEntry> entries;
    for (int i = 1; i <= 5; ++i)
        entries.append({QStringLiteral("Stamp%1").arg(i)});
    return entries;
}

} // namespace CanvasInput
