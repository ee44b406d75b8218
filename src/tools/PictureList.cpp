/*
 * Takes files dragged in from outside and lets the rows be dragged into a new order, through the
 * table's drag handlers. A drag whose source is the list itself ends in MoveRow. Any other drag is
 * put to DragEnter once, at its entry, and the answer kept in outsideAccepted_ decides the later
 * moves and the drop. Drop carries no data, so whoever sets the callbacks has to keep the files
 * given to DragEnter. The preview leaves its drawing to the Paint callback.
 */
#include "tools/PictureList.h"

#include "controls/AlternateRowsDelegate.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

PictureList::PictureList(QWidget* parent) : QTableWidget(parent) {
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new AlternateRowsDelegate(this));
}

// Empty for a row out of range as well, since item() gives null there.
QString PictureList::RowFile(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->data(kFileRole).toString() : QString();
}

void PictureList::MoveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to)
        return;
    // The items are taken out first, because removeRow deletes those still in the row.
    QList<QTableWidgetItem*> cells;
    for (int column = 0; column < columnCount(); ++column)
        cells << takeItem(from, column);
    removeRow(from);
    // `to` needs no shift after the removal: moving 0 to 2 in A B C D leaves B C D, and inserting
    // at 2 gives B C A D.
    insertRow(to);
    for (int column = 0; column < columnCount(); ++column)
        setItem(to, column, cells[column]);
    selectRow(to);
}

void PictureList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this) {
        event->acceptProposedAction();
        return;
    }
    outsideAccepted_ = DragEnter && DragEnter(event->mimeData()->urls());
    if (outsideAccepted_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this || outsideAccepted_)
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureList::dragLeaveEvent(QDragLeaveEvent* event) {
    QTableWidget::dragLeaveEvent(event);
    outsideAccepted_ = false;
    // Called when one of the list's own rows is dragged out too, as the source is not checked
    // here.
    if (DragExit)
        DragExit();
}

void PictureList::dropEvent(QDropEvent* event) {
    if (event->source() == this) {
        // A row dragged to another place: the pages follow the rows.
        const int target = rowAt(event->position().toPoint().y());
        // rowAt gives -1 below the last row, so a drop there moves the row to the end.
        MoveRow(currentRow(), target < 0 ? rowCount() - 1 : target);
        event->setDropAction(Qt::CopyAction); // the view removes nothing itself
        event->accept();
        return;
    }
    if (outsideAccepted_ && Drop)
        Drop();
    outsideAccepted_ = false;
    event->acceptProposedAction();
}

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Paint)
        Paint(painter);
}

// Qt delivers a drop only where the drag was accepted, so every drag is accepted here, whatever it
// holds.
void PicturePreview::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void PicturePreview::dropEvent(QDropEvent* event) {
    // A file dropped on the preview is taken and changes nothing.
    event->acceptProposedAction();
}
