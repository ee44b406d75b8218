#pragma once

// The page library of the twin page view over one document model: what
// QuickPdf's operations ask of a PDF library, answered from the model and the
// PDF layer. The program never installs it; tests (and any host that shows
// the twin view) do, with QuickPdf::SetBackend, and remove it before the model
// goes.
//
// - A page is drawn by the PDF layer at the dpi asked (each render on a
//   poppler document of its own) and handed over as PNG data.
// - Selecting and moving a page moves its entry in the model, with its
//   stamps, its label and its thumbnail; the move is refused, and nothing
//   changes, when either position is not a page.
// - The outline of the file opened is read once per listing into a flat
//   table: ids from 1 (0 = none) with first-child, next and previous links,
//   titles, and the page each entry leads to now (from 1, 0 = none). An
//   entry's destination and its GoTo action both lead there. The table is
//   bounded: every entry once (a visited set), at most
//   platform::kPdfOutlineMaxItems entries.

#include "platform/quickpdf/QuickPdf.h"

#include <QPointer>

#include <vector>

class DocumentModel;

class WinPdfLibrary final : public QuickPdf::Backend {
public:
    explicit WinPdfLibrary(DocumentModel& model);
    ~WinPdfLibrary() override;

    std::unique_ptr<QuickPdf::Backend> OpenForThread() const override;
    QByteArray QPDFRenderPageToString(int instance, int page, int option, int dpi) override;
    int QPDFSelectPage(int instance, int page) override;
    int QPdfMovePage(int position) override;
    int QPdfPageRotation() override;

    int QPdfOutlineGetFirst() override;
    int QPdfOutlineGetFirstChild(int entry) override;
    int QPdfOutlineGetNext(int entry) override;
    int QPdfOutlineGetPrev(int entry) override;
    QString QPdfOutlineTitle(int entry) override;
    int QPdfOutlineDest(int entry) override;
    int QPdfGetDestPage(int destination) override;
    int QpdfOutLineGetActionId(int entry) override;
    QString GetActionId(int action) override;
    int QpdfGetActionDest(int action) override;

    QString QPdfStringError_(int code) override;

    // One entry of the flat outline table.
    struct OutlineEntry {
        QString title;
        int page = 0; // from 1, 0 = none
        int firstChild = 0;
        int next = 0;
        int prev = 0;
    };

private:
    const OutlineEntry* outlineEntry(int id) const;
    void readOutline();

    QPointer<DocumentModel> model_;
    int selected_ = 0;                  // from 1, 0 = none
    std::vector<OutlineEntry> outline_; // entry id n at n - 1
};
