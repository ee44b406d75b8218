/*
 * Turns pointer events on the page canvas into stamp edits in the document model. A press that
 * switches a stamp's selection on stores that stamp, its page id and its rectangle; each drag
 * event then finds the page and list index afresh from these, and a release returns to idle.
 * Without such a press beforehand, a drag only records the pointer position.
 */
#include "pageview/StampMouseController.h"

#include "document/DocumentModel.h"
#include "pageview/StampPainter.h"

StampMouseController::Press
StampMouseController::press(int pageIndex, QPoint at, const CanvasPlacement& place, bool control) {
    first_ = last_ = at;
    // Forgetting the previous stamp before the early returns means a press that selects nothing
    // leaves nothing to drag.
    state_ = State::Idle;
    stamp_.reset();
    selected_ = -1;
    const PicturesToDraw* stamps = model_.stamps(pageIndex);
    if (!stamps)
        return Press::Nothing;
    const int hit = pageview::StampAt(*stamps, at, place.origin, place.scale);
    if (hit < 0)
        return control ? Press::CreateHere : Press::Nothing;
    std::shared_ptr<CustomPic> stamp = stamps->ThePictures[static_cast<size_t>(hit)];
    const bool select = !stamp->IsSelected;
    model_.editStamps(pageIndex, [&](PicturesToDraw&) { stamp->IsSelected = select; });
    if (!select)
        return Press::Deselected;
    selected_ = hit;
    state_ = State::Dragging;
    page_ = model_.idAt(pageIndex);
    stamp_ = std::move(stamp);
    startRect_ = stamp_->TheRect;
    return Press::Selected;
}

int StampMouseController::draggedIndex() const {
    const int page = model_.indexOf(page_);
    const PicturesToDraw* stamps = page >= 0 ? model_.stamps(page) : nullptr;
    if (!stamps)
        return -1;
    for (size_t n = 0; n < stamps->ThePictures.size(); ++n) {
        // Matching by pointer still finds the stamp after others were inserted before it.
        if (stamps->ThePictures[n] == stamp_)
            return static_cast<int>(n);
    }
    return -1;
}

bool StampMouseController::drag(QPoint at, const CanvasPlacement& place) {
    if (state_ != State::Dragging || !stamp_ || place.scale <= 0) {
        last_ = at;
        return false;
    }
    const int index = draggedIndex();
    const int page = model_.indexOf(page_);
    if (index < 0 || !stamp_->IsSelected) {
        state_ = State::Idle; // the stamp went, or was deselected, while it was dragged
        return false;
    }
    // Where the stamp belongs for the pointer's travel since the press.
    const QPointF travel = QPointF(at - first_) / place.scale;
    const QRectF old = stamp_->TheRect;
    // Measured from the rectangle at the press: at scale 1.5, a travel of 10 pixels is 6.67
    // points, so left becomes the starting left plus 6.
    const QRectF wanted(startRect_.left() + static_cast<int>(travel.x()),
                        startRect_.top() + static_cast<int>(travel.y()), old.width(), old.height());
    const QRectF kept = model_.keptOnPage(page, wanted); // a stamp never leaves its page
    const double left = kept.left(), top = kept.top();
    // The step is relative to the present rectangle, so undo records hold this event's movement
    // alone.
    const double dx = left - old.left();
    const double dy = top - old.top();
    last_ = at;
    if (dx == 0 && dy == 0)
        return false;
    model_.TheUndoManager().AddUndoAction(2, page, index, old, dx, dy, stamp_);
    model_.setStampRect(page, index, QRectF(left, top, old.width(), old.height()));
    model_.setModified(true);
    return true;
}

void StampMouseController::release(QPoint at) {
    last_ = at;
    state_ = State::Idle;
}
