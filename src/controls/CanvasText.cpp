#include "controls/CanvasText.h"

#include "controls/PrefModule.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    if (Caption2.isEmpty()) {
        drawCentred(Caption, kFirstBaseline);
        return;
    }
    // Two lines never overlap: at a font taller than the designed line step
    // the lines move apart, and up as far as the bottom line needs to show
    // whole.
    const double step = std::max(kSecondBaseline - kFirstBaseline, metrics.lineSpacing());
    const double second =
        std::min(kFirstBaseline + step, size.height() - std::ceil(metrics.descent()) - 1);
    drawCentred(Caption, second - step);
    drawCentred(Caption2, second);
}

void CanvasText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
