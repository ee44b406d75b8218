/*
 * Splits the caption into tab names at opening, lays them out over the control's width and has the
 * look built into mPic, which painting then copies. A press records the tab in TabPressed and sets
 * pState to 1, moves switch that state on and off, and the release decides on the selection and on
 * Action. With a menu the whole exchange happens inside the press. TabName, TabWidth and
 * TabStartPoint must stay the same length, so they are refilled together through LayOutTabs.
 */
#include "controls/GradiantCanvas13.h"

#include "controls/CanvasInput.h"
#include "controls/ControlHooks.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList SplitLines(const QString& text) {
    // Lines end in carriage returns; line feeds are accepted as well.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // The pair comes first in the pattern so that it counts as one line end. Empty lines are kept,
    // so a text without a line end still gives one name, which means a button.
    return text.split(lineEnd);
}

} // namespace

// Names 30.6 and 50.2 wide on a control of 200 leave 119.2, a share of 29 on each side of a name.
// The widths become 30 + 58 = 88 and 50 + 58 = 108, the last tab takes the missing 4 and ends at
// 112, and the starts are 0 and 88.
GradiantCanvas13::TabLayout GradiantCanvas13::ComputeTabLayout(const QList<double>& nameWidths,
                                                               int totalWidth) {
    TabLayout layout;
    const int count = nameWidths.size();
    if (count == 0)
        return layout;
    double sum = 0;
    for (double w : nameWidths) {
        layout.widths.append(static_cast<int>(w));
        sum += w;
    }
    // Names too wide for the control make the share negative, so the tabs become narrower than
    // their text.
    const int share = static_cast<int>((totalWidth - sum) / (2.0 * count));
    int total = 0;
    for (int& w : layout.widths) {
        w += 2 * share;
        total += w;
    }
    if (totalWidth > total)
        layout.widths.last() += totalWidth - total;
    int start = 0;
    for (int w : layout.widths) {
        layout.starts.append(start);
        start += w;
    }
    return layout;
}

// With starts 0 and 88, x = 50 and x = 88 give tab 1 and x = 100 gives tab 2. At x = 0 the first
// start already matches and the result is 0, which is no tab.
int GradiantCanvas13::HitTestTab(const QList<int>& starts, int x) {
    for (int k = 0; k < starts.size(); ++k) {
        if (starts[k] >= x)
            return k;
    }
    return starts.size();
}

GradiantCanvas13::GradiantCanvas13(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void GradiantCanvas13::Event_Open() {
    if (mOpened)
        return;
    mOpened = true;
    // Raised before the settings are read, so a directly connected handler can still set Caption
    // or HasMenu. As mOpened is already set, a nested call returns at once.
    emit Init();
    ButtonHeight = height();
    if (!HasMenu.isEmpty())
        TabMenu = SplitLines(HasMenu);
    TabName = SplitLines(Caption);
    LayOutTabs();
    UpdatePics();
    update();
    emit Open();
}

void GradiantCanvas13::showEvent(QShowEvent* event) {
    Event_Open();
    QWidget::showEvent(event);
}

void GradiantCanvas13::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Before opening there are no names to lay out; Event_Open takes the size of that moment.
    if (!mOpened)
        return;
    // The look and the tabs follow the control's size.
    ButtonHeight = height();
    LayOutTabs();
    UpdatePics();
}

void GradiantCanvas13::LayOutTabs() {
    // Names are measured in the control's own font, as the paint would.
    const QFontMetricsF metrics(font());
    QList<double> widths;
    for (const QString& name : TabName)
        widths.append(metrics.horizontalAdvance(name));
    const TabLayout layout = ComputeTabLayout(widths, width());
    TabWidth = layout.widths;
    TabStartPoint = layout.starts;
    // Done on each layout, so the selection is within the tabs before the look is built from it.
    TabSelected = clampedSelection();
}

int GradiantCanvas13::clampedSelection() const {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs when there are no
    // names. With three tabs, 7 becomes 3 and 0 becomes 1.
    return std::clamp(TabSelected, 1, std::max(1, NbTab()));
}

void GradiantCanvas13::UpdatePics() {
    // Counts the names split at opening, so a later SetCaption with several lines does not turn a
    // button into tabs.
    if (NbTab() >= 2)
        BuildPicPanel();
    else
        BuildPicButton();
}

void GradiantCanvas13::SetCaption(const QString& text) {
    Caption = text;
    UpdatePics();
    update();
}

void GradiantCanvas13::PanelPlacement() {
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, y());
}

void GradiantCanvas13::SetState(int state) {
    if (state == pState)
        return;
    pState = state;
    update();
}

bool GradiantCanvas13::pressInside(QPoint pos) const {
    return CanvasInput::IsInside(pos, QSize(width(), ButtonHeight));
}

void GradiantCanvas13::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // An ignored press goes on to the parent widget, and since mPressTaken stays false, the moves
    // and the release after it do nothing here.
    if (event->button() != Qt::LeftButton || !isEnabled() || !AcceptClick || !pressInside(pos)) {
        event->ignore();
        return;
    }
    TabPressed = HitTestTab(TabStartPoint, pos.x());
    SetState(1);
    if (!HasMenu.isEmpty()) {
        // Blocks while the menu is open, so the control looks pressed for that time. MenuChange is
        // raised inside this call, so its handler must leave the control alive for the lines that
        // follow.
        DisplayMenu(pos.x(), pos.y());
        SetState(0);
        event->ignore();
        return;
    }
    mPressTaken = true;
}

void GradiantCanvas13::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressTaken)
        return;
    const QPoint pos = event->position().toPoint();
    if (pos.x() < 1 || pos.x() >= width() || pos.y() < 1 || pos.y() >= height())
        SetState(0);
    else
        SetState(HitTestTab(TabStartPoint, pos.x()) == TabPressed ? 1 : 0);
}

void GradiantCanvas13::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mPressTaken)
        return;
    mPressTaken = false;
    const QPoint pos = event->position().toPoint();
    if (!isEnabled() || !pressInside(pos)) {
        // Released elsewhere: the press ends without a choice.
        SetState(0);
        return;
    }
    const int before = TabSelected;
    const int tab = HitTestTab(TabStartPoint, pos.x());
    // The release must be on the tab that was pressed: pressing tab 2 and releasing on tab 3
    // leaves the selection alone, and a tab bar then raises no Action.
    if (tab == TabPressed) {
        TabSelected = tab;
        TabPressed = -1;
    }
    SetState(0);
    // A button raises Action on each completed click, while a tab bar needs a changed selection,
    // so clicking the selected tab again raises nothing.
    if (NbTab() < 2) {
        emit Action();
        return;
    }
    if (TabSelected != before) {
        // The picture has the selection drawn in, so it is rebuilt before Action lets the owner
        // respond.
        BuildPicPanel();
        update();
        emit Action();
    }
}

void GradiantCanvas13::DisplayMenu(int x, int y) {
    if (TabMenu.isEmpty())
        return;
    QList<ControlHooks::MenuEntry> entries;
    for (const QString& entry : TabMenu)
        entries.append({entry});
    // The menu hangs from the left edge, 3 pixels below the control, wherever the press was.
    const QPoint at = mapToGlobal(QPoint(0, height() + 3));
    Q_UNUSED(x);
    Q_UNUSED(y);
    const std::optional<int> chosen = ControlHooks::PopupMenu()(this, entries, at);
    // The hook is replaceable, so its index is checked before it is used on TabMenu. A dismissed
    // menu sets -1 and raises no MenuChange.
    if (!chosen || *chosen < 0 || *chosen >= TabMenu.size()) {
        MenuSelected = -1;
        return;
    }
    // Entries of equal text resolve to the first of them.
    MenuSelected = static_cast<int>(TabMenu.indexOf(TabMenu[*chosen]));
    emit MenuChange();
}

void GradiantCanvas13::paintTo(QPainter& painter) const {
    if (mPic.isNull())
        return;
    if (pState == 1 && NbTab() >= 2) {
        // The bar as it is, with the pressed tab's column darkened.
        painter.drawImage(QPoint(0, 0), mPic.toArgb());
        // TabPressed counts from 1 and the lists from 0; the range test also covers -1, the value
        // when no tab is pressed.
        const int index = TabPressed - 1;
        if (index >= 0 && index < TabStartPoint.size()) {
            const QRect column(TabStartPoint[index], 0, TabWidth[index], ButtonHeight);
            // Copies the same column out of a darkened whole picture: for a start of 88 and a
            // width of 112, pixels 88 to 199.
            painter.drawImage(column.topLeft(), makePressedIcon(mPic, 0, 0).toArgb(), column);
        }
    } else if (pState == 1) {
        painter.drawImage(QPoint(0, 0), makePressedIcon(mPic, 0, 0).toArgb());
    } else if (isEnabled()) {
        painter.drawImage(QPoint(0, 0), mPic.toArgb());
    } else {
        // makeDisabledIcon takes a non-const reference, so it gets a copy and mPic stays as built
        // for when the control is enabled again.
        MaskedPicture look = mPic;
        painter.drawImage(QPoint(0, 0), makeDisabledIcon(look).toArgb());
    }
}

void GradiantCanvas13::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTo(painter);
}
