#pragma once

// Mouse rules shared by the canvas-drawn controls.

#include "controls/ControlHooks.h"

#include <QPoint>
#include <QSize>

class QWidget;

namespace CanvasInput {

// A release counts as inside a control only from column 1 and row 1 on, and
// short of its width and height: column 0 and row 0 count as outside.
inline bool IsInside(QPoint pos, QSize size) {
    return pos.x() >= 1 && pos.x() < size.width() && pos.y() >= 1 && pos.y() < size.height();
}

// Where a control's pop-up opens: offset from the control's top-left corner,
// placed through the enclosing container (or the control itself without one).
QPoint PopupPosition(const QWidget* control, const QWidget* container, QPoint offset);

// The five fixed entries "Stamp1" to "Stamp5" of the toolbar buttons' other
// menus.
QList<ControlHooks::MenuEntry> StampEntries();

// Follows the pointer with the highlight of a held control (Qt sends no enter
// or leave to a control while the mouse is held on it). True when the look
// changed.
inline bool FollowPointer(bool down, bool over, bool& highlight) {
    if (!down || over == highlight)
        return false;
    highlight = over;
    return true;
}

} // namespace CanvasInput
