#include "controls/CustomToggleButton.h"

#include "controls/CanvasInput.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kHighlight{0x323232u};
constexpr QPoint kIconPos{10, 2};
} // namespace

CustomToggleButton::CustomToggleButton(QWidget* parent) : QWidget(parent) {}

void CustomToggleButton::SetStateNormal(bool normal) {
    mHighlight = !normal;
    update();
}

void CustomToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mHighlightBeforePress = mHighlight;
    mHighlight = true;
    mDown = true;
    update();
}

void CustomToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mDown)
        return;
    mDown = false;
    const QPoint pos = event->position().toPoint();
    if (CanvasInput::IsInside(pos, size())) {
        emit Pressed();
        return;
    }
    // Released elsewhere: nothing was chosen, so the look goes back to what
    // the owner had set.
    mHighlight = mHighlightBeforePress;
    update();
}

void CustomToggleButton::paintTo(QPainter& p, QSize size) const {
    if (mHighlight)
        p.fillRect(QRect(QPoint(0, 0), size), kHighlight);
    if (!Icon.isNull())
        p.drawImage(kIconPos, Icon);
    p.setPen(QColor(0xFFFFFFu));
    p.setFont(font());
    const int w = static_cast<int>(QFontMetricsF(font()).horizontalAdvance(Caption));
    const int x = static_cast<int>((size.width() - w) * 0.5);
    p.drawText(QPoint(x, size.height() - 5), Caption);
}

void CustomToggleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
