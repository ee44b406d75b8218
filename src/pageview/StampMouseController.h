#pragma once

// The mouse on the page canvas, as a small state machine over the document
// model: a press selects or deselects the stamp under the pointer (or asks
// for a new stamp there when Control is held over no stamp), a drag moves the
// stamp the press selected, a release ends the drag. Widget-free: the canvas
// hands in canvas pixels with the page's position and the zoom; the
// controller works in page points and edits the model (stamps, undo records,
// the modified flag).
//
// The stamp being dragged is held by its page's id and by the stamp itself,
// so nothing that happens to the list meanwhile makes a drag move another
// stamp.
//
// A drag moves only a stamp that is still selected. A drag moves the stamp by the pointer's travel
// since the press, converted to points at the zoom and truncated, so the stamp stays under the
// pointer at any zoom and no fraction of a point is lost between events. Each event that moves the
// stamp by at least a point adds one undo record (the rectangle before the step and the step).

#include <QPoint>
#include <QRectF>

#include <memory>

class CustomPic;
class DocumentModel;

using PageId = quint64;

// Where the page lies on the canvas: its top-left corner and the zoom.
struct CanvasPlacement {
    QPoint origin;
    double scale = 1;
};

class StampMouseController {
public:
    enum class State { Idle, Dragging };
    enum class Press {
        Selected,   // a stamp became selected: a drag may follow
        Deselected, // a selected stamp was deselected
        Nothing,    // a press beside every stamp
        CreateHere, // a Control-press beside every stamp: a new stamp at the pointer
    };

    explicit StampMouseController(DocumentModel& model) : model_(model) {}

    Press press(int pageIndex, QPoint at, const CanvasPlacement& place, bool control);
    // True when the stamp moved.
    bool drag(QPoint at, const CanvasPlacement& place);
    void release(QPoint at);

    State state() const { return state_; }
    // The index, in its page's list, of the stamp the last press selected;
    // -1 when it selected none.
    int SelectedPic() const { return selected_; }
    // The last pointer point taken into account, and the last press.
    QPoint Last() const { return last_; }
    QPoint First() const { return first_; }
    // The page of the stamp being dragged; 0 when no drag is under way.
    PageId DraggedPage() const { return state_ == State::Dragging ? page_ : 0; }

private:
    int draggedIndex() const;

    DocumentModel& model_;
    State state_ = State::Idle;
    int selected_ = -1;
    QPoint first_;
    QPoint last_;
    PageId page_ = 0;
    std::shared_ptr<CustomPic> stamp_;
    QRectF startRect_;
};
