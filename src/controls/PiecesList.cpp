/*
 * Configures a tree widget as a flat, unsorted table and makes rows to match. SetUp prepares the
 * widget and MakeRow builds rows that the caller inserts. Both must get the same titleColumn,
 * since it fixes the fixed-width, right-aligned columns before it and the stretching one at its
 * place.
 */
#include "controls/PiecesList.h"

#include "common/Strings.h"
#include "common/UT.h"
#include "controls/TitleCellDelegate.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace PiecesList {

void SetUp(QTreeWidget* list, int titleColumn, Qt::ScrollBarPolicy verticalScrollBar) {
    list->setColumnCount(titleColumn + 1);
    list->setHeaderLabels({Strings::kSplitWindowListNum(), Strings::kSplitWindowListFrom(),
                           Strings::kSplitWindowListTo(), Strings::kSplitWindowListTitle()});
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setVerticalScrollBarPolicy(verticalScrollBar);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setContextMenuPolicy(Qt::NoContextMenu);
    // These triggers apply to the whole list; the delegate set at the end narrows editing to the
    // title column.
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    QHeaderView* header = list->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    // Three widths allow a titleColumn of 3 at most; with 3, columns 0 to 2 are fixed and column 3
    // takes the rest.
    const int widths[] = {40, 65, 65};
    for (int column = 0; column < titleColumn; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, widths[column]);
    }
    header->setSectionResizeMode(titleColumn, QHeaderView::Stretch);
    // Only the titles are edited, and never with a character a file name
    // must not hold.
    list->setItemDelegate(new TitleCellDelegate(titleColumn, list));
}

// The item is created without a parent, so the caller owns it until it is added to a tree.
QTreeWidgetItem* MakeRow(const QStringList& texts, int titleColumn, int index) {
    auto* item = new QTreeWidgetItem(texts);
    // Item flags cover the whole row, not one column.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    for (int column = 0; column < titleColumn; ++column)
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // Light grey on even rows (the first included), white on odd ones.
    for (int column = 0; column <= titleColumn; ++column)
        item->setBackground(column, UT::AlternateRowColor(index));
    return item;
}

} // namespace PiecesList
