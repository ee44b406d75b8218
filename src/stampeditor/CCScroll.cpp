/*
 * Shows a picture through a canvas child whose offsets follow two scroll bars. Setting a picture
 * or resizing the widget lays out the children and then recomputes the bar ranges; a changed bar
 * value moves the canvas and repaints it. A menu request from the canvas goes through a
 * replaceable popup function, and the chosen text selects the action.
 */
#include "stampeditor/CCScroll.h"

#include "common/Strings.h"
#include "stampeditor/CanvasScroller.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace {

// At a width of 200 the canvas takes x 0 to 182 and the 16-point vertical bar 183 to 198, leaving
// one column free at the edge.
constexpr int kBar = 17; // the strip of a scroll bar, with its gap

std::optional<int> DefaultMenu(QWidget* owner, const QStringList& items, const QPoint& at) {
    QMenu menu(owner);
    for (const QString& item : items)
        menu.addAction(item);
    QAction* chosen = menu.exec(at);
    if (!chosen)
        return std::nullopt;
    // Actions were added in the order of the items, so the action's index is also the item's
    // index.
    return int(menu.actions().indexOf(chosen));
}

QScrollBar* MakeBar(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    return bar;
}

} // namespace

CCScroll::CCScroll(QWidget* parent)
    : QWidget(parent), canvas_(new CanvasScroller(this)),
      vBar_(MakeBar(Qt::Vertical, "vScrollBar", this)),
      hBar_(MakeBar(Qt::Horizontal, "hScrollBar", this)) {
    canvas_->setObjectName(QStringLiteral("Canvas1"));
    setFocusPolicy(Qt::NoFocus);
    connect(vBar_, &QScrollBar::valueChanged, this, &CCScroll::vScrollBar_ValueChanged);
    connect(hBar_, &QScrollBar::valueChanged, this, &CCScroll::hScrollBar_ValueChanged);
    connect(canvas_, &CanvasScroller::ConstructContextualMenu, this, &CCScroll::ShowContextualMenu);
}

// The reference is to one function shared by all views, so assigning to it replaces the menu for
// every CCScroll.
CCScroll::MenuFn& CCScroll::PopupMenu() {
    static MenuFn hook = DefaultMenu;
    return hook;
}

void CCScroll::resizeEvent(QResizeEvent*) {
    LayoutChildren();
}

// Also run before a picture is set: a view not yet shown has its size but
// has not had its resize event.
void CCScroll::LayoutChildren() {
    const int W = width();
    const int H = height();
    canvas_->setGeometry(0, 0, std::max(0, W - kBar), std::max(0, H - kBar));
    vBar_->setGeometry(W - kBar, 1, 16, std::max(0, H - kBar));
    hBar_->setGeometry(1, H - kBar, std::max(0, W - kBar), 16);
    UpdateRanges();
}

void CCScroll::SetThePic(const QImage& picture) {
    // The picture must be in place before the layout, which reads its size for the ranges.
    canvas_->ThePic = picture;
    LayoutChildren();
}

// A picture that fits gives a range of 0 (a negative maximum would drag the
// minimum and the offsets below 0).
void CCScroll::UpdateRanges() {
    if (canvas_->ThePic.isNull())
        return;
    // A picture 500 high in a canvas 300 high gives 0 to 200. If the old value lies above the new
    // maximum, Qt lowers it and emits valueChanged, which moves the canvas too.
    vBar_->setRange(0, std::max(0, canvas_->ThePic.height() - canvas_->height()));
    hBar_->setRange(0, std::max(0, canvas_->ThePic.width() - canvas_->width()));
}

void CCScroll::vScrollBar_ValueChanged(int value) {
    // Scrolling down moves the picture up, so a value of 40 becomes a top of -40; the other offset
    // is passed on unchanged.
    canvas_->ScrollMeTo(canvas_->TheLeft, -qint64(value));
    canvas_->update();
}

void CCScroll::hScrollBar_ValueChanged(int value) {
    canvas_->ScrollMeTo(-qint64(value), canvas_->TheTop);
    canvas_->update();
}

void CCScroll::CopyThePic() {
    if (!canvas_->ThePic.isNull())
        QApplication::clipboard()->setImage(canvas_->ThePic);
}

QStringList CCScroll::Canvas1_ConstructContextualMenu() const {
    return {Strings::kCopyThePic()};
}

bool CCScroll::Canvas1_ContextualMenuAction(const QString& item) {
    if (item == Strings::kCopyThePic())
        CopyThePic();
    return true;
}

void CCScroll::ShowContextualMenu(const QPoint& globalPos) {
    const QStringList items = Canvas1_ConstructContextualMenu();
    // A dismissed menu gives no index and nothing happens. value() returns an empty string for an
    // index outside the list, where at() would assert.
    if (const std::optional<int> chosen = PopupMenu()(this, items, globalPos))
        Canvas1_ContextualMenuAction(items.value(*chosen));
}
