/*
 * Shows a PDF outline as a tree that holds rows just for the branches now open. MacGetTOC stores
 * the outline and builds the first level; the expand and collapse signals then add and delete rows
 * below it. Each row carries an entry id that is looked up in outline_, so rows and outline_ are
 * replaced together. A click maps the row's source page to a current index through the model.
 */
#include "pageview/LBTOC.h"

#include "document/DocumentModel.h"

namespace {

enum Role { EntryId = Qt::UserRole, SourcePage };

} // namespace

LBTOC::LBTOC(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A double-click toggles the selected row once, here.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemExpanded, this, &LBTOC::LBTOC_ExpandRow);
    connect(this, &QTreeWidget::itemCollapsed, this, &LBTOC::LBTOC_CollapseRow);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row) { LBTOC_CellClick(row); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { LBTOC_DoubleClick(); });
}

void LBTOC::setDocument(DocumentModel* model) {
    model_ = model;
    outline_ = platform::PdfOutline();
    clear();
}

QTreeWidgetItem* LBTOC::rowOf(const platform::PdfOutlineItem& entry, bool alwaysOpener) const {
    auto* row = new QTreeWidgetItem;
    // QTreeWidgetItem text is never read as markup.
    row->setText(0, entry.title);
    row->setData(0, EntryId, entry.id);
    row->setData(0, SourcePage, entry.sourcePage);
    const bool opener = alwaysOpener || entry.hasChildren;
    // The children are not in the tree yet, so Qt's default policy would show no opener and the
    // row could not be opened by mouse.
    row->setChildIndicatorPolicy(opener ? QTreeWidgetItem::ShowIndicator
                                        : QTreeWidgetItem::DontShowIndicator);
    return row;
}

void LBTOC::MacGetTOC() {
    clear();
    outline_ = model_ ? model_->outline() : platform::PdfOutline();
    for (const platform::PdfOutlineItem& entry : outline_.topLevel())
        addTopLevelItem(rowOf(entry, true));
}

void LBTOC::LBTOC_ExpandRow(QTreeWidgetItem* row) {
    // Rows already present mean the level is filled; going on would add every child twice.
    if (!row || row->childCount() > 0)
        return;
    for (const platform::PdfOutlineItem& child : outline_.children(row->data(0, EntryId).toInt()))
        row->addChild(rowOf(child, false));
}

void LBTOC::LBTOC_CollapseRow(QTreeWidgetItem* row) {
    if (!row)
        return;
    // Leaves childCount() at 0, which lets the next expansion fill the row again.
    const QList<QTreeWidgetItem*> children = row->takeChildren();
    qDeleteAll(children);
}

int LBTOC::pageIndexOf(const QTreeWidgetItem* row) const {
    if (!row || !model_)
        return -1;
    platform::PdfOutlineItem entry;
    entry.sourcePage = row->data(0, SourcePage).toInt();
    return model_->pageIndexForOutline(entry);
}

bool LBTOC::LBTOC_CellClick(QTreeWidgetItem* row) {
    const int index = pageIndexOf(row);
    if (index < 0) {
        // A negative source page leads nowhere and stays silent; only a page that existed and is
        // gone is logged.
        if (model_ && row && row->data(0, SourcePage).toInt() >= 0)
            model_->log(QStringLiteral("Outline: the page of “%1” is no longer in the document")
                            .arg(row->text(0)));
        return false;
    }
    emit pageChosen(index + 1);
    return false;
}

void LBTOC::LBTOC_DoubleClick() {
    QTreeWidgetItem* row = currentItem();
    // The current row can be unselected, as after a Ctrl-click on it.
    if (!row || !row->isSelected())
        return;
    row->setExpanded(!row->isExpanded());
}
