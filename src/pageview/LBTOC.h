#pragma once

// The outline list of the page view: the document's outline (its table of
// contents), one level at a time. The first level is read when the list is
// filled; an entry's children are read when the user opens it, and dropped
// when it is closed (opening it again reads them anew, closed). A click on an
// entry asks for the page it leads to (pageChosen), wherever that page is now;
// an entry whose page was removed, or that leads nowhere, does nothing.
//
// Titles are untrusted: they are shown as plain text. The outline itself is
// walked by the PDF layer, which bounds hostile trees (cycles, huge or deep
// outlines).

#include "platform/pdf/PdfOutline.h"

#include <QPointer>
#include <QTreeWidget>

class DocumentModel;

class LBTOC : public QTreeWidget {
    Q_OBJECT

public:
    explicit LBTOC(QWidget* parent = nullptr);

    // The document whose outline is shown (not owned); the list is emptied.
    void setDocument(DocumentModel* model);
    DocumentModel* document() const { return model_; }

    // Empties the list and fills it with the first level of the outline,
    // every row closed. Every first-level row shows an opener, children or
    // not.
    void MacGetTOC();
    // `row` was opened: adds its entry's children under it, closed; those
    // with children of their own can be opened further.
    void LBTOC_ExpandRow(QTreeWidgetItem* row);
    // `row` was closed: its children go.
    void LBTOC_CollapseRow(QTreeWidgetItem* row);
    // `row` was clicked: asks for its entry's page. False always, so the list
    // selects the row as usual.
    bool LBTOC_CellClick(QTreeWidgetItem* row);
    // Opens the selected row when closed, closes it when open.
    void LBTOC_DoubleClick();

    // The page index an entry's row leads to now, -1 for none.
    int pageIndexOf(const QTreeWidgetItem* row) const;

signals:
    // The page to show, numbered from 1.
    void pageChosen(int pageNumber);

private:
    QTreeWidgetItem* rowOf(const platform::PdfOutlineItem& entry, bool alwaysOpener) const;

    QPointer<DocumentModel> model_;
    platform::PdfOutline outline_;
};
