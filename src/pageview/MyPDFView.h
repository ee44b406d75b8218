#pragma once

// A page view on which the user works with the placed stamps of one
// document directly: a click selects or deselects the stamp under the
// pointer, a Ctrl-click beside every stamp places a new one of the current
// preset centred there, a drag moves the stamp the click selected, the
// arrow keys move every selected stamp (Shift: by 10 points), Backspace
// removes them, and each page's stamps are drawn over it. A click on an
// annotation that has a pop-up note opens the note (in memory only: nothing
// is saved or marked modified) and goes no further.
//
// No window of the program makes one: the document window keeps an empty
// member `n` for it. Whoever hosts it gives it the window's DocumentModel
// and the host's callbacks (PageViewHost) before the first event.
//
// Everything is in the displayed page's frame (points from the displayed
// top-left corner, y down, rotation applied), the frame the writer draws
// stamps in, so a stamp lands where it was clicked on every page. Pages are
// taken by their index in the view. Hit test, selection and drag go through
// StampMouseController, the drawing through StampPainter, creation through
// StampCreation and the key commands through DocumentStampCommands: the
// same rules as the document window's page view.
//
// Failures: a bad page index or a missing document or preset places
// nothing and reports it (the program's message sink); the drawing never
// throws (one log line, the remaining stamps of the page skipped).

#include "pageview/PageViewHost.h"
#include "pageview/PdfPageView.h"
#include "pageview/StampMouseController.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

struct ProgramState;

class MyPDFView : public PdfPageView {
    Q_OBJECT

public:
    explicit MyPDFView(ProgramState& state, QWidget* parent = nullptr);
    ~MyPDFView() override;

    // The document window's part: its model and its callbacks.
    void setDocument(DocumentModel* model, PageViewHost host = {});

    // ---- Properties
    // The pointer at the last mouse-down that reached the stamps, or at the
    // last drag step that moved one: a point of the page pressed.
    double LastX = 0;
    double LastY = 0;
    // The index, in its page's list, of the stamp the last press selected;
    // -1 when it selected none (a drag then moves nothing).
    int SelectedPic() const { return mouse_ ? mouse_->SelectedPic() : -1; }

    // ---- Events (the base view's hooks)
    bool Event_mouseDown(QMouseEvent& event, double x, double y);
    bool Event_mouseDragged(QMouseEvent& event, double x, double y);
    bool Event_mouseUp(QMouseEvent& event, double x, double y);
    bool Event_keyDown(QKeyEvent& event);
    void Event_AfterDrawPagePost(QPainter& g, int pageIndex);
    // The view takes the keyboard whenever offered and gives it up when asked.
    static bool Event_acceptsFirstResponder() { return true; }
    static bool Event_becomeFirstResponder() { return true; }
    static bool Event_resignFirstResponder() { return true; }

    // ---- Operations
    // The stamp of page `pageIndex` under `point` (page frame, cut to whole
    // points; edges included), the one on top where stamps overlap; -1 when
    // none.
    int CliclinsidePic(int pageIndex, QPointF point) const;
    // A viewport position (cut toward zero) as a point of page `pageIndex`.
    QPointF ConvertThePoint(int x, int y, int pageIndex) const;
    // Places a new stamp of the current preset on page `pageIndex`, centred
    // on `point` or at `rect` (copied) when given, kept wholly on the page;
    // nothing recorded. The rectangle asked for, or nothing (reported) when
    // nothing was placed.
    std::optional<QRectF> CreateNewPic_Sub(int pageIndex, QPointF point,
                                           const std::optional<QRectF>& rect = std::nullopt);
    // The same, recorded for undo, the counter advanced, the document marked
    // modified.
    std::optional<QRectF> CreateNewPic(int pageIndex, QPointF point,
                                       const std::optional<QRectF>& rect = std::nullopt);
    // Opens the pop-up note of the annotation of page `pageIndex` under
    // `point` (page frame) and redraws the page; false, with nothing
    // changed, when no annotation lies there or it has no note.
    bool HandleAnnot(int pageIndex, QPointF point);
    // Draws the open pop-up notes of a page (plain text), before its stamps.
    void Annots_Draw(QPainter& g, int pageIndex);
    // True when the note of annotation `annotation` (its index in the page's
    // list) of page `pageIndex` is shown open.
    bool IsPopupOpen(int pageIndex, int annotation) const;

protected:
    bool mouseDown(QMouseEvent& event, double x, double y) override;
    bool mouseDragged(QMouseEvent& event, double x, double y) override;
    bool mouseUp(QMouseEvent& event, double x, double y) override;
    bool keyDown(QKeyEvent& event) override;
    void afterDrawPagePost(QPainter& g, int index) override;
    void documentReplaced() override;

private:
    struct PageNotes;

    CanvasPlacement placementOf(int pageIndex) const;
    PageNotes& notesOf(int pageIndex) const;
    QRectF shownRect(int pageIndex, const platform::PdfRect& rect) const;
    void removeSelected();

    ProgramState& state_;
    PageViewHost host_;
    std::unique_ptr<StampMouseController> mouse_;
    // Each page's annotations, read once, and which notes are open.
    mutable QHash<PageId, std::shared_ptr<PageNotes>> notes_;
};
