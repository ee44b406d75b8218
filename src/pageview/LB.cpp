/*
 * Mirrors a document's pages as list rows and paints each from the model on demand, so the items
 * themselves hold no page data. Model signals add, move, remove or repaint rows, while a change of
 * the current row goes out as pageChosen. Both directions meet in ThumbNailLBDoChange: code that
 * alters rows or selection holds it false, so that only other selection changes ask for a page.
 */
#include "pageview/LB.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints each row through the list's own cell painting.
class LBDelegate : public QStyledItemDelegate {
public:
    explicit LBDelegate(LB* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        list_->LB_CellBackgroundPaint(*painter, option.rect, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_->sizes().slider, list_->sizes().rowHeight()};
    }

private:
    LB* list_;
};

// Restores a flag when it goes.
class FlagGuard {
public:
    // Saves the earlier value rather than assuming true, so guards can nest: an inner one that
    // ends leaves the flag false for the outer one.
    FlagGuard(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = old_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

LB::LB(ProgramState& state, QWidget* parent) : QListWidget(parent), state_(state) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    // The view does not own its delegate; the list is passed as its parent and deletes it.
    setItemDelegate(new LBDelegate(this));
    connect(this, &QListWidget::currentRowChanged, this, [this] { LB_Change(); });
}

LB::~LB() = default;

void LB::setDocument(DocumentModel* model) {
    // Without this the former model would go on changing the rows, and setting the same model
    // twice would insert each new page's row twice.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &DocumentModel::pagesMoved, this, &LB::onPagesMoved);
        connect(model_, &DocumentModel::pagesInserted, this, &LB::onPagesInserted);
        connect(model_, &DocumentModel::pageRemoved, this,
                [this](int index, quint64) { onPageRemoved(index); });
        connect(model_, &DocumentModel::thumbnailChanged, this, &LB::onThumbnailChanged);
    }
    rebuildRows();
}

void LB::setSizes(const ThumbNailSizes& sizes) {
    sizes_ = sizes;
    // Uniform rows: the view asks the delegate again only on a new layout.
    doItemsLayout();
    viewport()->update();
}

QListWidgetItem* LB::newRow() const {
    auto* item = new QListWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

void LB::rebuildRows() {
    // Clearing the list changes the current row, which would otherwise be reported as a choice.
    const FlagGuard quiet(ThumbNailLBDoChange, false);
    clear();
    const int count = model_ ? model_->pageCount() : 0;
    for (int i = 0; i < count; ++i)
        addItem(newRow());
}

void LB::selectPage(int index) {
    if (index < 0 || index >= count())
        return;
    const FlagGuard quiet(ThumbNailLBDoChange, false);
    setCurrentRow(index);
    viewport()->update();
}

void LB::updateRow(int index) {
    // An index without a row gives a null item and is ignored.
    if (QListWidgetItem* row = item(index))
        viewport()->update(visualItemRect(row));
}

void LB::LB_CellBackgroundPaint(QPainter& painter, const QRect& cell, int row) const {
    painter.fillRect(cell, palette().base());
    // Painted before the thumbnail checks, so a selected row shows its highlight even while its
    // page has no picture.
    if (row == currentRow())
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), sizes_.highlightHeight()),
                         palette().highlight());
    if (!model_ || !model_->isValidIndex(row))
        return;
    const QImage& stored = model_->entry(row)->thumbnail;
    if (stored.isNull())
        return;
    // The list's scroll bar takes part of the row: a landscape page is
    // shown a little smaller rather than cut at its sides.
    const int room = cell.width() - 4;
    // Only shrinks: in a cell 120 wide the room is 116, so a picture 130 wide is scaled to 116 and
    // one 100 wide is drawn as stored.
    const QImage image =
        stored.width() <= room ? stored : stored.scaledToWidth(room, Qt::SmoothTransformation);
    // Centres the nominal picture width of the sizes, not this image's own width.
    const int x = cell.left() + (cell.width() - sizes_.picture().width()) / 2;
    PaintThumbNail(painter, QPointF(x, cell.top() + 3), image, ThumbNailLabel(row), sizes_);
}

void LB::LB_Change() {
    if (!ThumbNailLBDoChange)
        return;
    const int row = currentRow();
    // The current row is -1 when none is selected, which would give page number 0.
    if (row < 0)
        return;
    emit pageChosen(row + 1);
}

void LB::onPagesMoved(int from, int to) {
    const FlagGuard quiet(ThumbNailLBDoChange, false);
    // Read before takeItem, which makes the list pick another current row when it takes the
    // current one.
    const bool wasCurrent = currentRow() == from;
    QListWidgetItem* row = takeItem(from);
    if (!row)
        return;
    // The position counts rows after the removal: moving row 1 of A B C D to 3 leaves A C D, and B
    // goes in at 3, giving A C D B.
    insertItem(to, row);
    if (wasCurrent)
        setCurrentRow(to);
    viewport()->update();
}

void LB::onPagesInserted(int at, int count) {
    const FlagGuard quiet(ThumbNailLBDoChange, false);
    for (int j = 0; j < count; ++j)
        insertItem(at + j, newRow());
    viewport()->update(); // the later rows' labels tell their new numbers
}

void LB::onPageRemoved(int index) {
    const FlagGuard quiet(ThumbNailLBDoChange, false);
    // A taken item belongs to the caller, so it is deleted here; the list may select a neighbour,
    // which the guard keeps from being reported.
    delete takeItem(index);
    viewport()->update();
}

void LB::onThumbnailChanged(quint64 id) {
    if (model_)
        updateRow(model_->indexOf(id));
}
