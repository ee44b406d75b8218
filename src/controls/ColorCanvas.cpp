#include "controls/ColorCanvas.h"

#include "controls/ControlHooks.h"

#include "common/L10n.h"

#include <QMouseEvent>
#include <QPainter>

ColorCanvas::ColorCanvas(QWidget* parent) : QWidget(parent) {}

QString ColorCanvas::kSelectColor() {
    return L10n::Text("ColorCanvas", "kSelectColor", "Select a color");
}

void ColorCanvas::Event_Open() {
    if (mOpened)
        return;
    mOpened = true;
    emit Open();
}

void ColorCanvas::showEvent(QShowEvent* event) {
    Event_Open();
    QWidget::showEvent(event);
}

void ColorCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const std::optional<QColor> chosen = ControlHooks::ColorPicker()(this, MyColor, kSelectColor());
    if (chosen) {
        MyColor = chosen->toRgb();
        MyColor.setAlpha(255); // swatch colours are opaque
        update();
    }
    // Raised on cancel too, so the owner's copy of the colour stays in step.
    emit MouseDown(pos.x(), pos.y());
}

void ColorCanvas::paintTo(QPainter& p, QSize size) const {
    const QRect swatch(1, 1, size.width(), size.height());
    p.fillRect(swatch, MyColor);
    p.setPen(QColor(0x000000u));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline of the same rectangle; Qt's outline covers one more
    // pixel than its size, hence the smaller rectangle.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void ColorCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
