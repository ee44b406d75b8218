/*
 * Builds the page view's controls as child widgets, places them and connects their signals to the
 * view's handlers. The constructor makes everything once; each control's rectangle, given for the
 * design size, goes into locks_ with the edges it is bound to, and resizeEvent passes each new
 * size on to locks_. The thumbnail list reaches back into the view twice: its drop calls
 * LB_DragReorderRows and its delegate paints through LB_CellBackgroundPaint. The thumbnail thread
 * reports through queued signals, so its pages are handled on the interface thread. Window events
 * are turned into the Event_ handlers at the end.
 */
#include "pageview/CCPdfWin.h"

#include "common/ProgramState.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"
#include "pageview/WinThumbThread.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The thumbnail list: blank rows that show their page's thumbnail, moved by
// dragging inside the list. A drop hands the row's new place to the view,
// which moves the page and its thumbnail; the list never moves rows itself.
class ThumbList final : public QListWidget {
public:
    ThumbList(QWidget* parent, std::function<bool(int)> reorder)
        : QListWidget(parent), reorder_(std::move(reorder)) {
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // An always visible bar keeps the width left for the rows the same, whether or not the
        // pages overflow the list.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setDropIndicatorShown(false);
        // The list may then measure one row and use that size for the rest, which holds because
        // ThumbCells gives every row the view's single row height.
        setUniformItemSizes(true);
    }

protected:
    // Works out the target row and hands it to the view without calling the base handler, which
    // would change the list's rows itself. Example with five rows: dragging row 1 to the lower
    // half of row 3 gives 4, less one for the row that leaves, so 3; dragging row 3 to the upper
    // half of row 1 gives 1 unchanged.
    void dropEvent(QDropEvent* event) override {
        const int from = currentRow();
        int to = dropRow(event->position().toPoint());
        // The place is given as it is before the row leaves it.
        if (to > from)
            --to;
        // After a drag that ends as a move, Qt removes the dragged row from its source. Reporting
        // no action keeps the row, since only the view carries out the move.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // With no current row, from is -1 and there is no page to move.
        if (from >= 0)
            reorder_(to);
    }

private:
    // Returns the insertion place, from 0 to count(): a point on no row, as below the last one or
    // in an empty list, means the end. Otherwise the cell's middle decides: in a 120-pixel cell
    // starting at y 0 the centre is 59, so y 59 gives the row itself and y 60 the next.
    int dropRow(QPoint at) const {
        const QModelIndex index = indexAt(at);
        if (!index.isValid())
            return count();
        const QRect cell = visualRect(index);
        return at.y() > cell.center().y() ? index.row() + 1 : index.row();
    }

    std::function<bool(int)> reorder_;
};

// Draws each row of the thumbnail list through the view, at the view's row
// height.
class ThumbCells final : public QStyledItemDelegate {
public:
    // The view is the parent because setItemDelegate takes no ownership; this way the delegate is
    // deleted with the view it refers to.
    explicit ThumbCells(CCPdfWin& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* g, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base paints first, so that the background and selection lie under the thumbnail and
        // do not cover it.
        QStyledItemDelegate::paint(g, option, index);
        view_.LB_CellBackgroundPaint(*g, option.rect, index.row(), index.column());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), view_.RowHeight());
    }

private:
    CCPdfWin& view_;
};

// A size of 0 or less keeps the application font's own size, as setPointSize accepts only positive
// values.
QFont smallSystemFont(int pointSize) {
    QFont font;
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace

// Only a reference to the state is kept, so it must outlive the view.
CCPdfWin::CCPdfWin(ProgramState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Layout: the container's own settings.
    setGeometry(QRect(QPoint(0, 0), kDesignSize));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The container takes no focus itself, yet keyPressEvent still runs for keys that a focused
    // child ignores, as Qt passes those up to the parent.
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

// End is called in the destructor's body, while the view's members and child controls, which the
// thread's signals lead to, still exist.
CCPdfWin::~CCPdfWin() {
    ThumbNailThread->End();
}

// Must run only once: a second call would add another set of controls and overwrite the pointers
// to the first.
void CCPdfWin::CreateControls() {
    createPageArea();
    createThumbnailColumn();
    createOutline();
    // The page scroll bar.
    vScrollBar = new CustomScrollBar(Qt::Vertical, this);
    vScrollBar->setObjectName(QStringLiteral("vScrollBar"));
    vScrollBar->setRange(0, 100);
    vScrollBar->setSingleStep(1);
    vScrollBar->setPageStep(20);
    vScrollBar->setTracking(true);
    vScrollBar->setFocusPolicy(Qt::StrongFocus);
    locks_.Place(vScrollBar, {970, 1, 16, 787}, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(vScrollBar, &CustomScrollBar::ValueChanged, this, &CCPdfWin::vScrollBar_ValueChanged);
    connect(vScrollBar, &CustomScrollBar::MouseWheel, this, &CCPdfWin::vScrollBar_MouseWheel);
    connect(vScrollBar, &CustomScrollBar::MouseEnter, this, &CCPdfWin::vScrollBar_MouseEnter);
    connect(vScrollBar, &CustomScrollBar::MouseExit, this, &CCPdfWin::vScrollBar_MouseExit);
    // The thumbnail size slider, laid out last.
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(140, 280);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    // Without tracking, dragging the handle reports a value on release only, so the thumbnail size
    // does not change at every pixel passed.
    Slider1->setTracking(false);
    Slider1->setTickPosition(QSlider::NoTicks);
    locks_.Place(Slider1, {20, 7, 139, 23}, Qt::LeftEdge | Qt::TopEdge);
    // Connected after setRange, which lifts the initial value from 0 to 140 and signals it;
    // connected earlier, the handler would already run during construction.
    connect(Slider1, &QSlider::valueChanged, this, &CCPdfWin::Slider1_ValueChanged);
}

void CCPdfWin::createPageArea() {
    WinDisplayCanvas1 = new WinDisplayCanvas(this);
    WinDisplayCanvas1->setObjectName(QStringLiteral("WinDisplayCanvas1"));
    locks_.Place(WinDisplayCanvas1, {180, 1, 762, 785},
                 Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    // The lambdas split the point into coordinates; the keyboard modifiers are dropped here.
    connect(
        WinDisplayCanvas1, &WinDisplayCanvas::MouseDown, this,
        [this](QPoint at, Qt::KeyboardModifiers) { WinDisplayCanvas1_MouseDown(at.x(), at.y()); });
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseDrag, this,
            [this](QPoint at) { WinDisplayCanvas1_MouseDrag(at.x(), at.y()); });
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseUp, this,
            [this](QPoint at) { WinDisplayCanvas1_MouseUp(at.x(), at.y()); });
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseWheel, this,
            &CCPdfWin::WinDisplayCanvas1_MouseWheel);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::Paint, this, &CCPdfWin::WinDisplayCanvas1_Paint);

    hScrollBar = new HorizontalScroll(this);
    hScrollBar->setObjectName(QStringLiteral("hScrollBar"));
    hScrollBar->Style = 1;
    locks_.Place(hScrollBar, {189, 790, 744, 12}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(hScrollBar, &HorizontalScroll::ValueChanged, this, &CCPdfWin::hScrollBar_ValueChanged);

    vScrollBarInside = new VerticalScroll(this);
    vScrollBarInside->setObjectName(QStringLiteral("vScrollBarInside"));
    vScrollBarInside->Style = 1;
    vScrollBarInside->PageStep = 1;
    vScrollBarInside->LineStep = 20;
    locks_.Place(vScrollBarInside, {945, 14, 13, 767},
                 Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(vScrollBarInside, &VerticalScroll::ValueChanged, this,
            &CCPdfWin::vScrollBarInside_ValueChanged);
}

void CCPdfWin::createThumbnailColumn() {
    LB = new ThumbList(this, [this](int to) { return LB_DragReorderRows(to); });
    LB->setObjectName(QStringLiteral("LB"));
    LB->setFont(smallSystemFont(11));
    LB->setItemDelegate(new ThumbCells(*this));
    locks_.Place(LB, {20, 31, 140, 757}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    connect(LB, &QListWidget::currentRowChanged, this, &CCPdfWin::LB_Change);

    ThumbNailThread = new WinThumbThread(this);
    // The queued connections run these handlers in the interface thread's event loop, where
    // widgets may be touched. A page can therefore arrive after its build was replaced, which is
    // why each signal carries a run number.
    connect(ThumbNailThread, &WinThumbThread::pageRendered, this, &CCPdfWin::pageRendered,
            Qt::QueuedConnection);
    connect(ThumbNailThread, &WinThumbThread::pageDealtWith, this, &CCPdfWin::pageDealtWith,
            Qt::QueuedConnection);
    connect(ThumbNailThread, &WinThumbThread::buildEnded, this, &CCPdfWin::buildEnded,
            Qt::QueuedConnection);

    ThumbProgressBar = new QProgressBar(this);
    ThumbProgressBar->setObjectName(QStringLiteral("ThumbProgressBar"));
    ThumbProgressBar->setRange(0, 100);
    ThumbProgressBar->setValue(0);
    ThumbProgressBar->setTextVisible(false);
    locks_.Place(ThumbProgressBar, {20, 789, 140, 20}, Qt::LeftEdge | Qt::BottomEdge);
    // The explicit hide keeps the bar out of sight when the view is first shown.
    ThumbProgressBar->hide();

    // Both timers fire once, 1 ms after they are armed.
    for (QTimer** timer : {&ThumbTimer, &ThumbEndTimer}) {
        *timer = new QTimer(this);
        (*timer)->setSingleShot(true);
        (*timer)->setInterval(1);
    }
    // Neither timer is started here, and being single-shot, each needs a new start for every
    // further tick.
    connect(ThumbTimer, &QTimer::timeout, this, &CCPdfWin::ThumbTimer_Action);
    connect(ThumbEndTimer, &QTimer::timeout, this, &CCPdfWin::ThumbEndTimer_Action);
}

void CCPdfWin::createOutline() {
    LBTOC = new QTreeWidget(this);
    LBTOC->setObjectName(QStringLiteral("LBTOC"));
    LBTOC->setColumnCount(1);
    LBTOC->setHeaderHidden(true);
    LBTOC->setFont(smallSystemFont(0));
    LBTOC->setSelectionMode(QAbstractItemView::SingleSelection);
    LBTOC->setDragDropMode(QAbstractItemView::NoDragDrop);
    LBTOC->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LBTOC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its left edge lies beyond the container's width, as laid out.
    locks_.Place(LBTOC, {1009, 1, 250, 785}, Qt::LeftEdge | Qt::TopEdge);
    connect(LBTOC, &QTreeWidget::itemExpanded, this, &CCPdfWin::LBTOC_ExpandRow);
    connect(LBTOC, &QTreeWidget::itemClicked, this, &CCPdfWin::LBTOC_CellClick);
}

void CCPdfWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The controls are moved before the handler runs, so that it finds them at their new places.
    locks_.Follow(size());
    Event_Resizing();
}

void CCPdfWin::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation; the second test
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void CCPdfWin::closeEvent(QCloseEvent* event) {
    Event_Close();
    QWidget::closeEvent(event);
}

void CCPdfWin::keyPressEvent(QKeyEvent* event) {
    // True from the handler consumes the key. Otherwise the base ignores the event and Qt offers
    // it to the parent. The text is empty for keys that produce no character, such as Shift.
    if (!Event_KeyDown(event->text()))
        QWidget::keyPressEvent(event);
}

// The name must match exactly, including case: "KeyDown" gives true, "keydown" false.
bool CCPdfWin::IsEventImplemented(const QString& name) const {
    // The container's own events that have a handler.
    static const QStringList kHandled{QStringLiteral("Close"), QStringLiteral("KeyDown"),
                                      QStringLiteral("Activate"), QStringLiteral("Resizing")};
    return kHandled.contains(name);
}
