#pragma once

// The undo list of a document window: one record per stamp added, moved or
// removed, stepped back and forth by Edit > Undo and Edit > Redo.
//
// A record names its page by the page's stable id and its stamp by the stamp
// itself (the shared CustomPic), not by indexes: after pages move, are
// inserted or removed, or the stamps of a page are renumbered, a record still
// acts on its own stamp or on nothing. A record whose page or stamp is gone
// is skipped (with a log line) and the next one is taken, so that Undo never
// acts on another stamp than the one recorded.
//
// Invariant: -1 <= UndoCurrentIndice() <= last index; the records up to it
// are in effect, the ones after it were undone and can be redone. A new
// record drops the undone ones, so it is always the last and current one.
//
// Undo and redo change the page's stamps through the model (which signals
// the change) and mark the document modified when they changed a stamp.
// They never give a number back: a stamp taken off keeps its number out of
// use, and a stamp put back is handed to StampBroughtBack, which makes its
// number shown once and moves the counter on past it. Nothing else: not the
// pages.

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomPic;
class DocumentModel;
class PicturesToDraw;

using PageId = quint64;

// One record.
class UndoAction {
public:
    // What happened to the stamp.
    enum Kind : qint64 { Added = 1, Moved = 2, Removed = 3 };

    UndoAction(qint64 action, qint64 pageInd, qint64 picInd, const QRectF& position, double moveX,
               double moveY, std::shared_ptr<CustomPic> pic);

    qint64 ThePageInd = 0;             // the page's index when recorded
    qint64 ThePicInd = 0;              // the stamp's index in its page's list when recorded
    QRectF ThePosition;                // a copy: the new stamp's, or the one before a move
    qint64 TheAction = 0;              // Kind
    std::shared_ptr<CustomPic> ThePic; // the stamp, kept alive by the record
    double TheMoveX = 0;               // points, positive to the right
    double TheMoveY = 0;               // points, positive downwards
    PageId ThePageId = 0;              // the page, by its stable id
};

class UndoManager {
public:
    explicit UndoManager(DocumentModel& model) : model_(model) {}

    // Records a change that the caller makes at the same time, on the page at
    // `page` (an index): 1 added (`pic` the new stamp), 2 moved (`rect` the
    // rectangle before the move, `dx`, `dy` the move; the stamp is `pic` or
    // else the one at `index`), 3 removed (`pic` the removed stamp, `index`
    // where it was). Never touches the stamps. A record naming no page or no
    // stamp is refused with a log line.
    void AddUndoAction(qint64 action, int page, int index, const QRectF& rect, double dx, double dy,
                       std::shared_ptr<CustomPic> pic = {});

    // Told of every stamp that an undo or a redo put back on page `page`,
    // for its number to be shown once (DocumentStamping::StampBroughtBack);
    // set by the view that shows the document. False when the stamp could
    // not keep a number (said to the user): it is taken off again and the
    // step stays where it was.
    std::function<bool(int page, const std::shared_ptr<CustomPic>& stamp)> StampBroughtBack;

    // Reverts the most recent record in effect; false when there was none
    // that still applies.
    bool UndoAction();
    // Applies again the first undone record; false when there was none that
    // still applies.
    bool RedoAction();

    bool canUndo() const { return current_ >= 0; }
    bool canRedo() const { return current_ + 1 < static_cast<qint64>(records_.size()); }
    const std::vector<::UndoAction>& UndoActionArray() const { return records_; }
    qint64 UndoCurrentIndice() const { return current_; }

private:
    enum class Applied { Skipped, Done, Refused };
    bool changed();
    static bool applies(const ::UndoAction& record, const PicturesToDraw& stamps, bool undoing);
    Applied apply(const ::UndoAction& record, bool undoing);

    DocumentModel& model_;
    std::vector<::UndoAction> records_;
    qint64 current_ = -1;
};
