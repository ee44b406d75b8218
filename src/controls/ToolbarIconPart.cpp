/*
 * Tracks a left press through mDown (held) and mHighlight (drawn as pressed), and leaves the
 * outcome to the subclass: menuPress for the menu zone, released for the end of a held press.
 * endPress clears both flags.
 */
#include "controls/ToolbarIconPart.h"

#include "controls/CanvasInput.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double kCornerRadius = 8; // 16 x 16 corner ellipses

} // namespace

ToolbarIconPart::ToolbarIconPart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ToolbarIconPart::FillRounded(QPainter& p, const QRectF& r, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(r, kCornerRadius, kCornerRadius);
    p.restore();
}

void ToolbarIconPart::pressBegun(int) {}

void ToolbarIconPart::endPress() {
    mDown = false;
    mHighlight = false;
    update();
}

void ToolbarIconPart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    mDown = true;
    mHighlight = true;
    LastX = x;
    pressBegun(x);
    update();
    // Comes last because menuPress ends the press itself: state set after it would leave the part
    // held. With a menu, x = 44 is an ordinary press and x = 45 opens it.
    if (HasMenu && x >= kMenuFrom)
        menuPress();
}

void ToolbarIconPart::mouseMoveEvent(QMouseEvent* event) {
    if (CanvasInput::FollowPointer(mDown, rect().contains(event->position().toPoint()), mHighlight))
        update();
}

void ToolbarIconPart::mouseReleaseEvent(QMouseEvent* event) {
    // Once endPress has cleared mDown, a late release is dropped here.
    if (event->button() != Qt::LeftButton || !mDown)
        return;
    // Cleared first, so released sees the part as up; the highlight is still set as it was.
    mDown = false;
    released(event->position().toPoint());
}

void ToolbarIconPart::enterEvent(QEnterEvent*) {
    if (mDown) {
        mHighlight = true;
        update();
    }
}

void ToolbarIconPart::leaveEvent(QEvent*) {
    mHighlight = false;
    update();
}
