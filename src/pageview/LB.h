#pragma once

// The page list of the page view: one row per page of the document, each row
// painting its page's thumbnail with the label "Page n".
//
// The rows follow the document model: they are added, moved and removed when
// the model's pages are, so that row i is always page i. Choosing a row asks
// for its page (pageChosen); the page view shows it. Two drags change the
// document through the model: a row dragged to another place moves its page
// (with its stamps, label and thumbnail, which belong to the page), and a PDF
// file dropped from outside inserts its pages where it is dropped.
//
// Bodies: LB.cpp (rows, painting, choice), LB_DragDrop.cpp (drags and drops).

#include "pageview/ThumbnailPicture.h"
#include "platform/pdf/PdfDocument.h"

#include <QListWidget>
#include <QPointer>

class DocumentModel;
class QMimeData;
struct ProgramState;

class LB : public QListWidget {
    Q_OBJECT

public:
    explicit LB(ProgramState& state, QWidget* parent = nullptr);
    ~LB() override;

    // The document whose pages the rows show (not owned; null: no rows).
    void setDocument(DocumentModel* model);
    DocumentModel* document() const { return model_; }
    // The thumbnail size: row height and the pictures painted.
    void setSizes(const ThumbNailSizes& sizes);
    const ThumbNailSizes& sizes() const { return sizes_; }
    // Asked for the password of a dropped encrypted file; without one such a
    // file is left out, as when the user cancels.
    void setPasswordPrompt(platform::PdfPasswordPrompt prompt) { prompt_ = std::move(prompt); }

    // One row per page again, none selected.
    void rebuildRows();
    // Selects the row of the page at `index` without asking for that page
    // (the page view has shown it already). A bad index selects nothing.
    void selectPage(int index);
    // Repaints the row of page `index`.
    void updateRow(int index);

    // Paints row `row` into `cell`: the background, the selection highlight
    // behind the picture (the label band stays clear), the thumbnail when
    // the page has one. Only paints.
    void LB_CellBackgroundPaint(QPainter& painter, const QRect& cell, int row) const;
    // The selected row changed: asks for its page unless the page view is
    // selecting it itself.
    void LB_Change();
    // The place a drag at `pos` (viewport coordinates) would insert at,
    // recorded in LBDropObjectPos: before the row under the pointer when in
    // its upper half, after it when in its lower half, after the last row
    // when below every row.
    int LB_DragOver(const QPoint& pos);
    // Inserts the pages of the PDF file that `data` carries at
    // LBDropObjectPos. Only the first file is taken; it must be a local file
    // that opens as a PDF, else the user is told why and nothing changes.
    // True when pages went in.
    bool LB_DropObject(const QMimeData& data);
    // Moves the page of row `from` so that it is at `newPosition` afterwards;
    // its row follows through the model. False for a bad index.
    bool LB_DragReorderRows(int from, int newPosition);

    // The mime format of a dragged row: which list it comes from and its row.
    static const QString kRowFormat;
    // What a drag of `items` carries: the first one's row, in kRowFormat.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

    int LBDropObjectPos = 0;
    // While false, a change of the selected row asks for no page.
    bool ThumbNailLBDoChange = true;

signals:
    // The page to show, numbered from 1.
    void pageChosen(int pageNumber);

protected:
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onPagesMoved(int from, int to);
    void onPagesInserted(int at, int count);
    void onPageRemoved(int index);
    void onThumbnailChanged(quint64 id);
    QListWidgetItem* newRow() const;
    // The row a drag carries when it comes from this list, else -1.
    int draggedRow(const QMimeData& data) const;
    bool acceptsDrag(const QMimeData& data) const;
    void refuse(const QString& message) const;

    ProgramState& state_;
    QPointer<DocumentModel> model_;
    ThumbNailSizes sizes_;
    platform::PdfPasswordPrompt prompt_;
};
