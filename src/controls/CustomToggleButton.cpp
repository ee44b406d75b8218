#include "controls/CustomToggleButton.h"

#include "controls/CanvasInput.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kHighlight{0x323232u};
constexpr QPoint kIconPos{10, 2};
// Blank kept at each side of the caption, and the smallest sizes it is drawn
// in (the theme gives fonts in pixels, Qt's default in points).
constexpr qreal kCaptionMargin = 2;
constexpr int kSmallestPixels = 8;
constexpr qreal kSmallestPoints = 6;

// One step smaller; false at the smallest size.
bool Shrink(QFont& font) {
    if (font.pixelSize() > 0) {
        if (font.pixelSize() <= kSmallestPixels)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
        return true;
    }
    if (font.pointSizeF() <= kSmallestPoints)
        return false;
    font.setPointSizeF(font.pointSizeF() - 0.5);
    return true;
}

// The button's font, made smaller when the caption would be wider than the
// button, so that a long caption (a translation) shows whole.
QFont CaptionFont(const QFont& font, const QString& caption, int width) {
    QFont fitted = font;
    const qreal room = width - 2 * kCaptionMargin;
    while (QFontMetricsF(fitted).horizontalAdvance(caption) > room && Shrink(fitted)) {
    }
    return fitted;
}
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
    const QFont caption = CaptionFont(font(), Caption, size.width());
    p.setFont(caption);
    const int w = static_cast<int>(QFontMetricsF(caption).horizontalAdvance(Caption));
    const int x = static_cast<int>((size.width() - w) * 0.5);
    p.drawText(QPoint(x, size.height() - 5), Caption);
}

void CustomToggleButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
