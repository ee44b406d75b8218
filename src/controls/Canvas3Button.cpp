/*
 * Paints the three segments and reports which one a release falls on. The idle look is drawn
 * first; while mHighlight is set, the segment holding LastX is then painted over it. A release
 * stores ClickIn before emitting ActionMenu, so a receiver may read either, while the pop-up path
 * emits nothing. Both paths finish in endPress.
 */
#include "controls/Canvas3Button.h"

#include "controls/CanvasInput.h"
#include "controls/ControlHooks.h"
#include "controls/PrefModule.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int kFirstDivider = 34;
constexpr int kSecondDivider = 68;
constexpr QPoint kIconPos{8, 4};
constexpr QPoint kIcon1Pos{76, 4};
constexpr int kTextSize = 10;

void DrawDivider(QPainter& p, int x, int height) {
    p.setPen(PrefModule::ButtonTextColor);
    p.drawLine(x, 0, x, height);
}

} // namespace

Canvas3Button::Canvas3Button(QWidget* parent) : ToolbarIconPart(parent) {}

int Canvas3Button::SegmentAt(int x) {
    if (x == kFirstDivider || x == kSecondDivider)
        return 0;
    if (x < kFirstDivider)
        return 1;
    if (x < kSecondDivider)
        return 2;
    return 3;
}

QString Canvas3Button::ShowMenu() {
    if (!HasMenu)
        return {};
    const QList<ControlHooks::MenuEntry> entries = CanvasInput::StampEntries();
    const QPoint at = CanvasInput::PopupPosition(this, MyContainer, QPoint(kMenuFrom, 0));
    const std::optional<int> chosen = ControlHooks::PopupMenu()(this, entries, at);
    // A dismissed pop-up gives no value, and an index outside 0 to 4 is refused before it can
    // reach the list.
    if (!chosen || *chosen < 0 || *chosen >= entries.size())
        return {};
    return entries[*chosen].text;
}

void Canvas3Button::endPress() {
    // Zero matches none of the ranges in paintHighlight, so no segment can be lit after the press.
    LastX = 0;
    ToolbarIconPart::endPress();
}

void Canvas3Button::menuPress() {
    // The menu's choice has no effect; the pop-up takes the release, so the
    // press ends when it closes.
    ShowMenu();
    endPress();
}

void Canvas3Button::released(QPoint pos) {
    // A release outside leaves ClickIn at its earlier value and emits nothing, but still ends the
    // press.
    if (CanvasInput::IsInside(pos, size())) {
        // The segment comes from the release point, not from the press.
        ClickIn = SegmentAt(pos.x());
        emit ActionMenu(ClickIn);
    }
    endPress();
}

void Canvas3Button::drawHundred(QPainter& p) const {
    QFont font = this->font();
    font.setPixelSize(kTextSize);
    p.setFont(font);
    p.setPen(PrefModule::ButtonTextColor);
    const QString text = QStringLiteral("100%");
    const double w = QFontMetricsF(font).horizontalAdvance(text);
    // Plus, not minus: the text's left end moves right as it widens.
    p.drawText(QPointF(26 + w / 2, 18), text);
}

void Canvas3Button::DrawButtons(QPainter& p, QSize size) const {
    FillRounded(p, QRectF(0, 0, size.width(), size.height()), p.brush().color());
    DrawDivider(p, kFirstDivider, size.height());
    DrawDivider(p, kSecondDivider, size.height());
    if (!Icon.isNull())
        p.drawImage(kIconPos, Icon);
    drawHundred(p);
    if (!Icon1.isNull())
        p.drawImage(kIcon1Pos, Icon1);
}

void Canvas3Button::paintHighlight(QPainter& p, QSize size) const {
    const int W = size.width();
    const int H = size.height();
    const QColor select = PrefModule::ButtonColorSelect;
    // A press exactly on column 34 or 68 fits none of the three branches and lights nothing.
    if (LastX >= 1 && LastX < kFirstDivider) {
        p.save();
        // The whole body is filled again but clipped to columns 0 to 33, so the left corners stay
        // rounded and the divider at 34 survives. The fill hides the picture, which is therefore
        // drawn again.
        p.setClipRect(QRect(0, 0, kFirstDivider, H));
        FillRounded(p, QRectF(0, 0, W, H), select);
        p.restore();
        if (!Icon.isNull())
            p.drawImage(kIconPos, Icon);
    } else if (LastX > kFirstDivider && LastX < kSecondDivider) {
        // Columns 35 to 67, leaving both dividers untouched.
        p.fillRect(QRect(kFirstDivider + 1, 0, 33, H), select);
        drawHundred(p);
    } else if (LastX > kSecondDivider) {
        p.save();
        // The clip starts on the divider itself, so the fill covers column 68 and the line has to
        // be redrawn afterwards.
        p.setClipRect(QRect(kSecondDivider, 0, kSecondDivider, H));
        FillRounded(p, QRectF(1, 0, W - 1, H), select);
        p.restore();
        DrawDivider(p, kSecondDivider, H);
        if (!Icon1.isNull())
            p.drawImage(kIcon1Pos, Icon1);
    }
}

void Canvas3Button::paintTo(QPainter& p, QSize size) const {
    p.setBrush(BkColor);
    DrawButtons(p, size);
    if (mHighlight)
        paintHighlight(p, size);
}

void Canvas3Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
