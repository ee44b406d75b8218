/*
 * Copies the values read from a document into the controls of the document-information window, or
 * puts that window into its empty state. A call that starts from a model passes through
 * DocumentInformation::Of, and the overload taking the finished values then writes them to the
 * controls. Filling and clearing both reach the window through wInfo::instance(), whereas
 * IswInfoOpen goes through existing() and so can be asked first without making a window.
 */
#include "windows/DocInfos.h"

#include "document/DocumentInformation.h"
#include "windowkit/WindowRegistry.h"
#include "windows/wInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// SetProperties uses the table row as the index into the value array, so a difference between the
// two counts has to stop the build.
static_assert(wInfo::kInfoRows == DocumentInformation::PropertyCount);

void SetCell(QTableWidget& list, int row, int column, const QString& text) {
    // setItem gives the item to the table, which deletes it when its row is removed or its cell
    // gets another item.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list.setItem(row, column, item);
}

// Column 1 of the property rows; the labels of column 0 stay as they are.
void SetProperties(QTableWidget& list,
                   const std::array<QString, DocumentInformation::PropertyCount>& values) {
    for (int row = 0; row < wInfo::kInfoRows; ++row) {
        if (QTableWidgetItem* item = list.item(row, 1))
            item->setText(values[static_cast<std::size_t>(row)]);
        else
            list.setItem(row, 1, new QTableWidgetItem(values[static_cast<std::size_t>(row)]));
    }
}

// The page rows, rebuilt whole: nothing of a previous filling remains.
void SetPages(QTableWidget& list, const std::vector<DocumentPageInformation>& pages) {
    list.setRowCount(0);
    list.setRowCount(static_cast<int>(pages.size()));
    for (int row = 0; row < static_cast<int>(pages.size()); ++row) {
        const DocumentPageInformation& page = pages[static_cast<std::size_t>(row)];
        SetCell(list, row, 0, page.number);
        // Boxes 0 to 4 land in columns 1 to 5, between the page number in column 0 and the
        // rotation in column 6.
        for (int box = 0; box < 5; ++box)
            SetCell(list, row, box + 1, page.boxes[static_cast<std::size_t>(box)]);
        SetCell(list, row, 6, page.rotation);
    }
}

} // namespace

namespace Marquillo {

void DocInfosShow(const DocumentModel* document, const QString& sourceFile) {
    if (!document)
        return;
    WindowRegistry::BringForward(wInfo::instance());
    DocInfosUpdate(document, sourceFile);
}

void DocInfosUpdate(const DocumentModel* document, const QString& sourceFile) {
    if (!document) {
        DocInfosClear();
        return;
    }
    DocInfosUpdate(DocumentInformation::Of(*document, sourceFile));
}

void DocInfosUpdate(const DocumentInformation& values) {
    wInfo* window = wInfo::instance();
    window->TFTitle->setText(values.fileName);
    window->TAPath->setPlainText(values.path);
    window->LNbPages->setText(values.pageCount);
    SetPages(*window->LBPages, values.pages);
    SetProperties(*window->LBInfoDoc, values.properties);
}

void DocInfosClear() {
    wInfo* window = wInfo::instance();
    window->LNbPages->clear();
    window->LBPages->setRowCount(0);
    // The array has one entry per property row, so SetProperties overwrites each old value with a
    // dash.
    std::array<QString, DocumentInformation::PropertyCount> dashes;
    dashes.fill(QStringLiteral("-"));
    SetProperties(*window->LBInfoDoc, dashes);
    window->TFTitle->clear();
    window->TAPath->clear();
}

wInfo* IswInfoOpen() {
    return wInfo::existing();
}

} // namespace Marquillo
