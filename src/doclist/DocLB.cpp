/*
 * Shows documents as table rows that can be ticked, reordered by dragging and extended by files
 * dropped from outside. What a row stands for is kept in its cells under two data roles, so it
 * travels with the cells when MoveRows lifts them out and puts them back. The delegate draws the
 * status icon and the check boxes from that data, and a click on a box goes through the model to
 * CheckChanged, which keeps the cell's tag equal to the box. SetUpColumns has to run before
 * AppendRow, which fills as many columns as the table then has. Dropped files are only announced
 * by filesDropped; no row is added here.
 */
#include "doclist/DocLB.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "common/PictureResources.h"
#include "common/Strings.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The status icon of a row, at its place in the cell; none for 0 or an
// unknown code.
void PaintStatus(QPainter* p, const QRect& cell, int status) {
    QImage icon;
    QPoint at(22, 0);
    switch (status) {
    case DocLB::BeingProcessed:
        icon = Pictures::ctlProgressWheel();
        at = {22, 2};
        break;
    case DocLB::Stamped:
        icon = Pictures::TamponRouge16();
        break;
    case DocLB::Saved:
        icon = Pictures::save16();
        break;
    case DocLB::Failed:
        icon = Pictures::redled16();
        at = {23, 2};
        break;
    default:
        return;
    }
    p->drawImage(cell.topLeft() + at, icon);
}

// Per page and Page 1 show their check boxes in the middle of the cell; Qt's
// own item drawing puts them at the left.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Rows alternate light grey (the first) and white; selection still
        // shows over them.
        p->fillRect(option.rect, index.row() % 2 == 0 ? QColor(240, 240, 240) : Qt::white);
        if (index.column() == DocLB::Status) {
            // The base class paints the cell and its selection first, so the icon lies on top and
            // stays visible in a selected row.
            QStyledItemDelegate::paint(p, option, index);
            PaintStatus(p, option.rect, index.data(DocLB::kCellTagRole).toInt());
            return;
        }
        if (!IsCheckCell(index)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle* style = StyleOf(opt);
        const bool checked = opt.checkState == Qt::Checked;
        // Without this feature flag and the text, the style draws only the cell's background and
        // selection; the box itself is drawn below, centred.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        QStyleOptionViewItem box = opt;
        box.rect = CheckRect(opt);
        box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                    (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, p, opt.widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Cells of other columns, and boxes not made checkable by SetCheck, keep Qt's usual
        // handling.
        if (!IsCheckCell(index) || !(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (event->type() == QEvent::MouseButtonDblClick)
            return true; // the second click of a double click toggles nothing more
        // The box changes on release, not on press, so a press alone changes nothing.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton ||
            !CheckRect(option).contains(mouse->position().toPoint()))
            return false;
        // Writing through the model makes the table emit itemChanged, and CheckChanged then
        // updates the cell's tag.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    static bool IsCheckCell(const QModelIndex& index) {
        return index.column() == DocLB::PerPage || index.column() == DocLB::Page1;
    }
    static QStyle* StyleOf(const QStyleOptionViewItem& option) {
        return option.widget ? option.widget->style() : QApplication::style();
    }
    // Serves both the drawing and the hit test, so a box answers where it is seen. A 16 by 16 box
    // in a 40 by 20 cell starts 12 pixels from the left and 2 from the top; a box larger than its
    // cell is shrunk to fit.
    static QRect CheckRect(const QStyleOptionViewItem& option) {
        QStyle* style = StyleOf(option);
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
        return QStyle::alignedRect(option.direction, Qt::AlignCenter,
                                   size.boundedTo(option.rect.size()), option.rect);
    }
};

Qt::Alignment ColumnAlignment(int column) {
    switch (column) {
    case DocLB::NbPages:
    case DocLB::Width:
    case DocLB::Height:
    case DocLB::Counter:
    case DocLB::X:
    case DocLB::Y:
        return Qt::AlignRight | Qt::AlignVCenter;
    case DocLB::PerPage:
    case DocLB::Page1:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Path takes whatever width the other columns leave, which fits a list without a horizontal scroll
// bar.
QHeaderView::ResizeMode ColumnResizeMode(int column) {
    if (column == DocLB::Path)
        return QHeaderView::Stretch;
    if (column == DocLB::Position || column == DocLB::Status)
        return QHeaderView::Fixed;
    return QHeaderView::Interactive;
}

} // namespace

DocLB::DocLB(QWidget* parent) : QTableWidget(0, 9, parent) {
    setObjectName(QStringLiteral("DocLB"));
    setFrameShape(QFrame::StyledPanel);
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setShowGrid(false);
    setWordWrap(false);
    // The row order is the user's. Sorting would also move a row while AppendRow is still filling
    // it, and its row number would then point to another row.
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This stops text editing only: the check boxes still work, because the view passes mouse
    // events to the delegate's editorEvent whatever the triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are reordered by dragging them within the list, never out of it.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::MoveAction);
    setToolTip(Strings::kDoubleClicToOpenDocument());
    QFont listFont = font();
    listFont.setPointSize(11);
    setFont(listFont);
    // A view does not own its delegate; having the list as parent is what deletes it.
    setItemDelegate(new CentredCheckDelegate(this));
    connect(this, &QTableWidget::itemChanged, this, &DocLB::CheckChanged);
}

QStringList DocLB::Headings() {
    return {Strings::kTitle(),   Strings::kPath(),    Strings::kNbPages(),  Strings::kWidth(),
            Strings::kHeight(),  Strings::kCounter(), Strings::kPerPage(),  Strings::kPage1(),
            QStringLiteral("x"), QStringLiteral("y"), Strings::kPosition(), Strings::kStatus()};
}

// The column count comes first, because labels are given only to columns that exist. Path gets no
// width of its own, since a stretched section ignores one.
void DocLB::SetUpColumns() {
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels(Headings());
    QHeaderView* header = horizontalHeader();
    header->setStretchLastSection(false);
    for (int column = 0; column < ColumnCount; ++column) {
        header->setSectionResizeMode(column, ColumnResizeMode(column));
        if (column != Path)
            header->resizeSection(column, kWidths[column]);
        // Headings read from their start, whatever the cells' alignment:
        // a narrow column then cuts a heading's end, never its beginning.
        if (QTableWidgetItem* heading = horizontalHeaderItem(column))
            heading->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Returns the cell, making it on first use; row and column must lie within the table, which then
// owns the new item.
QTableWidgetItem* DocLB::CellItem(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        // No ItemIsEditable, and no ItemIsDropEnabled: a drop on a cell is therefore reported as
        // above or below its row, the two cases dropEvent tells apart.
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        cell->setTextAlignment(ColumnAlignment(column));
        setItem(row, column, cell);
    }
    return cell;
}

void DocLB::SetCell(int row, int column, const QString& text) {
    CellItem(row, column)->setText(text);
}

void DocLB::SetCheck(int row, int column, bool checked) {
    QTableWidgetItem* cell = CellItem(row, column);
    cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
    cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Written here as well as in CheckChanged, which takes a missing tag for false and so would
    // leave the tag of a new unticked box unset.
    cell->setData(kCellTagRole, checked);
}

void DocLB::CheckChanged(QTableWidgetItem* cell) {
    if (cell->column() != PerPage && cell->column() != Page1)
        return;
    const bool checked = cell->checkState() == Qt::Checked;
    // Setting the tag emits itemChanged again and re-enters this slot; the comparison ends that
    // second call, as the two are equal by then.
    if (cell->data(kCellTagRole).toBool() != checked)
        cell->setData(kCellTagRole, checked);
}

int DocLB::AppendRow(const Row& values) {
    const int row = rowCount();
    insertRow(row);
    // Every cell is made up front, so that the whole row has the right flags and alignment even
    // where no text follows.
    for (int column = 0; column < columnCount(); ++column)
        CellItem(row, column);
    SetCell(row, Title, values.fileName);
    // The file is kept with the Title cell under a role of its own, apart from the cell tags, and
    // RowTag reads it back from there.
    CellItem(row, Title)->setData(kRowTagRole, values.file);
    SetCell(row, Path, values.path);
    SetCellTag(row, Path, values.windowIndex);
    SetCell(row, NbPages, QString::number(values.pages));
    SetCell(row, Width, QString::number(values.width));
    SetCell(row, Height, QString::number(values.height));
    SetCell(row, Counter, QString::number(values.counter));
    SetCheck(row, PerPage, values.perPage);
    SetCheck(row, Page1, values.page1);
    SetCell(row, X, QString::number(values.x));
    SetCell(row, Y, QString::number(values.y));
    SetCell(row, Position, values.position);
    SetCellTag(row, Status, NothingDone);
    return row;
}

QVariant DocLB::CellTag(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->data(kCellTagRole) : QVariant();
}

void DocLB::SetCellTag(int row, int column, const QVariant& tag) {
    // Indices outside the table are ignored, so SetStatus can be called with row -1 to no effect.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    CellItem(row, column)->setData(kCellTagRole, tag);
}

QString DocLB::RowTag(int row) const {
    const QTableWidgetItem* cell = item(row, Title);
    return cell ? cell->data(kRowTagRole).toString() : QString();
}

void DocLB::SetStatus(int row, int status) {
    // The icon is no separate state: the changed tag makes the view repaint the cell, and
    // PaintStatus chooses the picture from the tag.
    SetCellTag(row, Status, status);
}

bool DocLB::IsChecked(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    // A cell that was never given a check state counts as unticked, as does a missing one.
    return cell && cell->checkState() == Qt::Checked;
}

QList<QTableWidgetItem*> DocLB::TakeRow(int row) {
    QList<QTableWidgetItem*> cells;
    // takeItem hands the cells over to the caller; removeRow alone would delete them along with
    // their tags.
    for (int column = 0; column < columnCount(); ++column)
        cells.append(takeItem(row, column));
    removeRow(row);
    return cells;
}

// Moves the rows, in their present order, to stand before row `before` as counted before the move,
// and returns where the first one lands. Duplicates and rows outside the table are dropped first,
// since each row can be taken only once. With A B C D E, rows 1 and 3 and before 4, taking D
// lowers before to 3 and taking B lowers it to 2; A C E is left, and the result is A C B D E.
int DocLB::MoveRows(QList<int> rows, int before) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 0 || r >= rowCount(); });
    before = std::clamp(before, 0, rowCount());
    // Taken from the bottom up so that the indices still to take hold.
    QList<QList<QTableWidgetItem*>> taken;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Prepending undoes the bottom-up order, so the rows go back in from top to bottom.
        taken.prepend(TakeRow(*it));
        // A row taken from above the target shifts the target up by one; one taken from at or
        // below it does not.
        if (*it < before)
            --before;
    }
    clearSelection();
    for (int i = 0; i < taken.size(); ++i) {
        insertRow(before + i);
        for (int column = 0; column < taken[i].size(); ++column)
            setItem(before + i, column, taken[i][column]);
        // The selection follows the moved rows; Select adds to it, so several rows end up selected
        // together.
        selectionModel()->select(model()->index(before + i, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return before;
}

// Local files dragged from outside; none for anything else.
static QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

void DocLB::dragEnterEvent(QDragEnterEvent* event) {
    // InternalMove makes Qt refuse drags from other sources, so files from outside are accepted
    // here before the base class sees them.
    if (event->source() != this && !DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTableWidget::dragEnterEvent(event);
}

void DocLB::dragMoveEvent(QDragMoveEvent* event) {
    // Repeated from dragEnterEvent because acceptance is asked again for each move; the list's own
    // drags go to the base class, which keeps the drop indicator that dropEvent reads.
    if (event->source() != this && !DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTableWidget::dragMoveEvent(event);
}

void DocLB::dropEvent(QDropEvent* event) {
    if (event->source() != this) {
        const QStringList files = DroppedFiles(event->mimeData());
        if (files.isEmpty()) {
            event->ignore();
            return;
        }
        // A copy leaves the files with their source; a move would tell it that it may remove them.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit filesDropped(files);
        return;
    }
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop on the empty area below the rows goes to the end. On a row it goes before that row,
    // or after it when the indicator is below: the lower half of row 2 gives 3.
    int before = target.isValid() ? target.row() : rowCount();
    if (target.isValid() && dropIndicatorPosition() == BelowItem)
        ++before;
    MoveRows(rows, before);
    // Reported as a copy: Qt would otherwise remove the dragged rows again
    // once the drag ends, and they have already moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
