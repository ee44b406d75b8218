#include "controls/CanvasText.h"

#include "controls/PrefModule.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double kFirstBaseline = 44;
constexpr double kSecondBaseline = 54;
} // namespace

CanvasText::CanvasText(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CanvasText::paintTo(QPainter& p, QSize size) const {
    if (Caption.isEmpty())
        return;
    QFont font = this->font();
    if (TextSize > 0)
        font.setPixelSize(TextSize);
    p.setFont(font);
    p.setPen(PrefModule::ButtonTextColor);
    const QFontMetricsF metrics(font);
    const auto drawCentred = [&](const QString& text, double baseline) {
        const double left = (size.width() - metrics.horizontalAdvance(text)) * 0.5;
        p.drawText(QPointF(left, baseline), text);
    };
    drawCentred(Caption, kFirstBaseline);
    if (!Caption2.isEmpty())
        drawCentred(Caption2, kSecondBaseline);
}

void CanvasText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
