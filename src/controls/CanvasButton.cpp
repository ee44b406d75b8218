#include "controls/CanvasButton.h"

#include "controls/CanvasInput.h"
#include "controls/CanvasText.h"
#include "controls/ControlHooks.h"
#include "controls/PrefModule.h"
#include "controls/StampyMenu.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int kIconTop = 4;
constexpr int kIconWidth = 20;
constexpr int kMenuOffset = 55;
constexpr double kTextBaseline = 22;
constexpr int kGlyphLeft = 51;
constexpr int kTextSize = 18;

QFont BoldFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(kTextSize);
    font.setBold(true);
    return font;
}

} // namespace

CanvasButton::PresetSourceFn& CanvasButton::PresetSource() {
    // The library with no preset in use, until the application installs the
    // source that knows which preset is in use.
    static PresetSourceFn source = [] { return StampyModule::LibraryPresetMenu(0); };
    return source;
}

CanvasButton::CanvasButton(QWidget* parent) : ToolbarIconPart(parent) {}

void CanvasButton::rebuildMenu() {
    const PresetList list = PresetSource() ? PresetSource()() : PresetList{};
    MyMenu = list.presets;
    MyMenuValue = -1;
    for (int i = 0; i < MyMenu.size(); ++i) {
        if (MyMenu[i].ID == list.inUseID) {
            MyMenuValue = i;
            break;
        }
    }
}

void CanvasButton::UpdateMenus() {
    if (HasMenu)
        rebuildMenu();
}

QPoint CanvasButton::menuScreenPosition() const {
    return CanvasInput::PopupPosition(this, MyContainer, QPoint(kMenuOffset + XOffSet, YOffSet));
}

std::optional<CanvasButton::PresetChoice> CanvasButton::popUpPresets() {
    if (!HasMenu)
        return std::nullopt;
    rebuildMenu();
    QList<ControlHooks::MenuEntry> entries;
    for (int i = 0; i < MyMenu.size(); ++i)
        entries.append({MyMenu[i].StampyName, i == MyMenuValue});
    const std::optional<int> chosen =
        ControlHooks::PopupMenu()(this, entries, menuScreenPosition());
    if (!chosen || *chosen < 0 || *chosen >= MyMenu.size())
        return std::nullopt;
    TheSelectedMenu = MyMenu[*chosen].StampyName;
    TheSelectedID = MyMenu[*chosen].ID;
    update();
    return MyMenu[*chosen];
}

QString CanvasButton::ShowMenu() {
    const std::optional<PresetChoice> chosen = popUpPresets();
    return chosen ? chosen->StampyName : QString();
}

QString CanvasButton::containerCaptions() const {
    const auto* captions = qobject_cast<const CanvasText*>(parentWidget());
    return captions ? captions->Caption + captions->Caption2 : QString();
}

void CanvasButton::endPress() {
    mClicInMenuZone = false;
    ToolbarIconPart::endPress();
}

void CanvasButton::pressBegun(int x) {
    mClicInMenuZone = HasMenu && x > kIconZone;
}

void CanvasButton::menuPress() {
    // The pop-up takes the rest of the press: its release never reaches this
    // button, so the press ends here.
    const std::optional<PresetChoice> chosen = popUpPresets();
    endPress();
    // Only a choice is reported: a dismissed menu leaves the preset in use
    // alone.
    if (chosen)
        emit ActionMenu(chosen->ID, chosen->StampyName);
}

void CanvasButton::released(QPoint pos) {
    mClicInMenuZone = false;
    update();
    if (CanvasInput::IsInside(pos, size()))
        emit Action(containerCaptions());
    // Cleared only once Action has been handled.
    mHighlight = false;
}

void CanvasButton::contextMenuEvent(QContextMenuEvent* event) {
    // The contextual menu lists five fixed entries; choosing one does nothing.
    ControlHooks::PopupMenu()(this, CanvasInput::StampEntries(), event->globalPos());
}

void CanvasButton::paintBody(QPainter& p, QSize size) const {
    const int W = size.width();
    const int H = size.height();
    const QColor colour = mHighlight ? PrefModule::ButtonColorSelect : BkColor;
    p.save();
    // Held in the menu zone of a button with icon and menu: only the zone
    // right of the divider takes the highlight, with its rounded right corners.
    if (mHighlight && mClicInMenuZone && HasMenu && !Icon.isNull())
        p.setClipRect(QRect(kIconZone, 0, W - kIconZone, H));
    FillRounded(p, QRectF(0, 0, W, H), colour);
    p.restore();
}

void CanvasButton::paintContent(QPainter& p, QSize size) const {
    const int W = size.width();
    const int H = size.height();
    if (HasMenu) {
        if (!Icon.isNull())
            p.drawImage(QPoint((W - 2 * kIconWidth) / 2, kIconTop), Icon);
        p.setPen(PrefModule::ButtonTextColor);
        p.drawLine(kIconZone, 0, kIconZone, H);
        p.setFont(BoldFont(font()));
        p.drawText(QPointF(kGlyphLeft, kTextBaseline), QString(QChar(0x2228)));
        return;
    }
    if (!Icon.isNull()) {
        p.drawImage(QPoint((W - kIconWidth) / 2, kIconTop), Icon);
        return;
    }
    if (IconCaption.isEmpty())
        return;
    const QFont bold = BoldFont(font());
    p.setFont(bold);
    p.setPen(QColor(0xFFFFFFu));
    const double width = QFontMetricsF(bold).horizontalAdvance(IconCaption);
    p.drawText(QPointF((W - width) / 2, kTextBaseline), IconCaption);
}

void CanvasButton::paintTo(QPainter& p, QSize size) const {
    if (!isEnabled()) {
        // Disabled: the bare icon, always centred as if there were no menu.
        if (!Icon.isNull())
            p.drawImage(QPoint((size.width() - kIconWidth) / 2, kIconTop), Icon);
        return;
    }
    paintBody(p, size);
    paintContent(p, size);
}

void CanvasButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTo(p, size());
}
