#include "pageview/CCPdfWin.h"

#include "pageview/CustomScrollBar.h"
#include "platform/quickpdf/QuickPdf.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// A row's entry id.
constexpr int kEntryRole = Qt::UserRole;

// A row for entry `id`: a folder row when the entry has children, which it
// lists when it opens.
QTreeWidgetItem* outlineRow(int id) {
    auto* row = new QTreeWidgetItem(QStringList{QuickPdf::QPdfOutlineTitle(id)});
    row->setData(0, kEntryRole, id);
    if (QuickPdf::QPdfOutlineGetFirstChild(id) != 0)
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return row;
}

} // namespace

void CCPdfWin::OutLineGet() {
    // The row tags start at row 0: the list is emptied first.
    LBTOC->clear();
    for (int id = QuickPdf::QPdfOutlineGetFirst(); id != 0; id = QuickPdf::QPdfOutlineGetNext(id)) {
        LBTOC->addTopLevelItem(outlineRow(id));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CCPdfWin::OutlineGetChild(int entry, QTreeWidgetItem* row) {
    // The children are listed again each time the row opens.
    qDeleteAll(row->takeChildren());
    for (int c = QuickPdf::QPdfOutlineGetFirstChild(entry); c != 0;
         c = QuickPdf::QPdfOutlineGetNext(c)) {
        row->addChild(outlineRow(c));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CCPdfWin::LBTOC_ExpandRow(QTreeWidgetItem* row) {
    if (row)
        OutlineGetChild(row->data(0, kEntryRole).toInt(), row);
}

bool CCPdfWin::LBTOC_CellClick(QTreeWidgetItem* row, int) {
    if (!row)
        return false;
    const int id = row->data(0, kEntryRole).toInt();
    const int destination = QuickPdf::QPdfOutlineDest(id);
    const int page = destination != 0 ? QuickPdf::QPdfGetDestPage(destination)
                                      : QuickPdf::QPdfGetDestPage(QuickPdf::QpdfGetActionDest(
                                            QuickPdf::QpdfOutLineGetActionId(id)));
    // An entry that leads nowhere leaves the page shown.
    if (page > 0)
        vScrollBar->setValue(page);
    return false;
}
