// The stamps painted over the page, and the editing input of the page
// canvas: the mouse (through the stamp mouse controller) and the keys.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "document/DocumentModel.h"
#include "document/DocumentStampCommands.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/StampPainter.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"

#include <QPainter>

#include <algorithm>

// Paints the shown page's stamps over its picture and turns mouse and key events on the canvas
// into edits of the document. A press may open a note, then goes to the mouse controller, which
// can answer that a new stamp belongs at that spot; drag and release go to the same controller.
// Arrow keys move the selected stamps and the delete keys remove them with renumbering and an undo
// entry. Stamp changes go through the document, and the handlers ask for a repaint afterwards.
void CCVavUdo::WinDisplayCanvas1_Paint(QPainter& g) {
    if (!doc_ || !WinDisplayCanvas1->HasPagePic())
        return;
    if (const PicturesToDraw* stamps = doc_->stamps(shownIndex_))
        pageview::PaintStamps(g, *stamps, placement().origin, mScaleFactor, state_);
}

void CCVavUdo::WinDisplayCanvas1_MouseDown(QPoint at, Qt::KeyboardModifiers modifiers) {
    WinDisplayCanvas1->setFocus();
    if (!doc_ || !mouse_ || !doc_->isValidIndex(shownIndex_))
        return;
    // The bar's value counts pages from 1, and DuplicateStamps later starts its run at this page.
    MacCurrentPage = vScrollBar->value();
    // A note under the pointer opens; the stamps are tested all the same.
    const int annotation = MacAnnotationClicInside(at.x(), at.y());
    if (annotation >= 0)
        openNote(annotation);
    const auto press =
        mouse_->press(shownIndex_, at, placement(), modifiers.testFlag(Qt::ControlModifier));
    if (press == StampMouseController::Press::CreateHere) {
        const CanvasPlacement place = placement();
        // The group number 0 and the absent rectangle mean a single stamp placed from the click;
        // the sound plays only if a rectangle came back, so a refused stamp stays silent.
        if (CreateNewPic(at.x(), at.y(), shownIndex_, place.origin.x(), place.origin.y(),
                         std::nullopt, 0))
            SoundUtil::PlaySound(false, state_);
    }
    WinDisplayCanvas1->update();
}

void CCVavUdo::WinDisplayCanvas1_MouseDrag(QPoint at) {
    if (!mouse_)
        return;
    // The hand cursor appears only once the controller reports a drag, and the release puts the
    // arrow back.
    if (mouse_->drag(at, placement()))
        WinDisplayCanvas1->setCursor(Qt::ClosedHandCursor);
}

void CCVavUdo::WinDisplayCanvas1_MouseUp(QPoint at) {
    WinDisplayCanvas1->setCursor(Qt::ArrowCursor);
    if (mouse_)
        mouse_->release(at);
    WinDisplayCanvas1->update();
}

void CCVavUdo::WinDisplayCanvas1_MouseWheel(int x, int y, int deltaX, int deltaY) {
    vScrollBarInside->HandleScrollWheel(x, y, deltaX, deltaY);
}

void CCVavUdo::Event_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const double step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    // Without a document the keys edit nothing, yet the host callback and the repaint below still
    // run for every key.
    if (doc_) {
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            removeSelected();
            break;
        case Qt::Key_Left:
            moveSelected(-step, 0);
            break;
        case Qt::Key_Right:
            moveSelected(step, 0);
            break;
        case Qt::Key_Up:
            moveSelected(0, -step);
            break;
        case Qt::Key_Down:
            moveSelected(0, step);
            break;
        default:
            break;
        }
    }
    if (host_.UpdateTamponMultiple)
        host_.UpdateTamponMultiple();
    WinDisplayCanvas1->update();
}

void CCVavUdo::moveSelected(double dx, double dy) {
    MoveSelectedStamps(*doc_, dx, dy);
}

void CCVavUdo::removeSelected() {
    // Every stamp selected at the key press goes, also one that renumbering
    // touched meanwhile: they are taken by identity, pages in order, each
    // page's from its last stamp down.
    struct Selected {
        int page;
        std::shared_ptr<CustomPic> stamp;
    };
    // The shared pointers keep each stamp alive after it leaves its page, since ClosedUp and the
    // undo entry still need it.
    std::vector<Selected> selected;
    for (int p = 0; p < doc_->pageCount(); ++p) {
        const auto& list = doc_->stamps(p)->ThePictures;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it && (*it)->IsSelected)
                selected.push_back({p, *it});
        }
    }
    for (const Selected& s : selected) {
        const auto& list = doc_->stamps(s.page)->ThePictures;
        // The position is looked up afresh for each stamp, because earlier removals may have
        // shifted it. With stamps 0 and 2 of a page selected, 2 goes first and 0 keeps its index.
        const auto at = std::find(list.begin(), list.end(), s.stamp);
        if (at == list.end())
            continue;
        const int n = static_cast<int>(at - list.begin());
        doc_->setModified(true);
        // Copied along with n before the removal, so that the undo entry holds the place and
        // rectangle the stamp had.
        const QRectF rect = s.stamp->TheRect;
        // The later stamps of the preset that ran on from this one are
        // renumbered where they stand.
        std::vector<PicturesToDraw> lists;
        // One entry for each page in page order, so s.page is also the index of the stamp's own
        // page in the lists.
        for (int p = 0; p < doc_->pageCount(); ++p)
            lists.push_back(*doc_->stamps(p));
        const auto counter = Marquillo::UpdateStampsInWindow(state_, *s.stamp, lists, s.page);
        // Only pages after the stamp's own are looked at, and only those with a stamp of the same
        // StampyId get the empty edit; the own page is changed by removeStamp below.
        for (int p = s.page + 1; p < doc_->pageCount(); ++p) {
            const auto& later = doc_->stamps(p)->ThePictures;
            if (std::any_of(later.begin(), later.end(), [&](const auto& other) {
                    return other && other->StampyId == s.stamp->StampyId;
                }))
                doc_->editStamps(p, {}); // their pictures may have changed
        }
        doc_->removeStamp(s.page, n);
        // Runs after the removal, and only when the renumbering returned a counter.
        if (counter)
            DocumentStamping(state_, *doc_).ClosedUp(*s.stamp, *counter);
        doc_->TheUndoManager().AddUndoAction(3, s.page, n, rect, 0, 0, s.stamp);
        if (host_.HandleStampAnSplitWIndow)
            host_.HandleStampAnSplitWIndow(false);
    }
}
