#pragma once

// The pieces list that the merge-and-index and the stamp-and-split windows
// share: four columns (number, first page, last page, title), only the titles
// edited, in rows of alternating colours.

#include <QStringList>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace PiecesList {

// Everything of the list but its name, place and font, which each window
// gives; the windows differ only in when the vertical scroll bar shows.
void SetUp(QTreeWidget* list, int titleColumn, Qt::ScrollBarPolicy verticalScrollBar);

// One editable row of texts, the first `titleColumn` columns right-aligned,
// coloured for its position `index` in the list.
QTreeWidgetItem* MakeRow(const QStringList& texts, int titleColumn, int index);

} // namespace PiecesList
