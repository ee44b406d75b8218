/*
 * Draws two adjoining image halves and turns mouse input into Add or Remove signals. Press and
 * drag store the half under the pointer in mButton, which painting reads to choose the pictures.
 * Release works the half out afresh from its own position, emits the signal and then clears the
 * mark.
 */
#include "stampeditor/AddRemoveButtons.h"

#include "common/PictureResources.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kAddLast = 22;     // the add half spans x 1 to 22
constexpr int kRemoveFirst = 23; // the remove half from 23 to the right edge
} // namespace

AddRemoveButtons::AddRemoveButtons(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AddRemoveButtons::setAddEnabled(bool enabled) {
    mAddEnabled = enabled;
    update();
}

void AddRemoveButtons::setRemoveEnabled(bool enabled) {
    mRemoveEnabled = enabled;
    update();
}

void AddRemoveButtons::Update(QPainter& g) const {
    // The pressed state wins over the enabled flag, so a half disabled while held keeps its
    // pressed picture until the next mouse event recomputes mButton.
    const QImage add = mButton == 1  ? Pictures::PicAddPressed()
                       : mAddEnabled ? Pictures::PicAdd()
                                     : Pictures::PicAddDisabled();
    const QImage remove = mButton == 2     ? Pictures::PicRemovePressed()
                          : mRemoveEnabled ? Pictures::PicRemove()
                                           : Pictures::PicRemoveDisabled();
    g.drawImage(QPoint(0, 0), add);
    g.drawImage(QPoint(kRemoveFirst, 0), remove);
}

int AddRemoveButtons::HalfAt(int x) const {
    // With both halves enabled, x = 22 gives 1, x = 23 gives 2, and x = 0 gives 0. A disabled half
    // also gives 0, so it is neither marked nor clicked.
    if (x >= 1 && x <= kAddLast && mAddEnabled)
        return 1;
    if (x >= kRemoveFirst && x < width() && mRemoveEnabled)
        return 2;
    return 0;
}

void AddRemoveButtons::Event_MouseDown(int x, int) {
    mButton = HalfAt(x);
    update();
}

void AddRemoveButtons::Event_MouseDrag(int x, int y) {
    // Leaving the control clears the mark and coming back sets it again, so dragging off before
    // release cancels the click.
    mButton = (y >= 1 && y < height()) ? HalfAt(x) : 0;
    update();
}

// The owner's handler runs before the pressed mark is cleared, so the half
// stays pressed while a dialog it opens is shown.
void AddRemoveButtons::Event_MouseUp(int x, int y) {
    if (y >= 1 && y < height()) {
        switch (HalfAt(x)) {
        case 1:
            emit Add();
            break;
        case 2:
            emit Remove();
            break;
        default:
            break;
        }
    }
    mButton = 0;
    update();
}

void AddRemoveButtons::paintEvent(QPaintEvent*) {
    QPainter g(this);
    Update(g);
}

void AddRemoveButtons::mousePressEvent(QMouseEvent* event) {
    Event_MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void AddRemoveButtons::mouseMoveEvent(QMouseEvent* event) {
    // Were mouse tracking turned on, moves would also arrive with no button held; they must not
    // mark a half.
    if (event->buttons() != Qt::NoButton)
        Event_MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void AddRemoveButtons::mouseReleaseEvent(QMouseEvent* event) {
    Event_MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}
