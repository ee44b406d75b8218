/*
 * Keeps a container's controls in step with its size by adding the change since the last followed
 * size to each control's current geometry.
 */
#include "pageview/EdgeLocks.h"

#include <QWidget>

void EdgeLocks::Place(QWidget* control, QRect design, Qt::Edges edges) {
    control->setGeometry(design);
    locked_.push_back({control, edges});
}

void EdgeLocks::Follow(QSize size) {
    const QSize delta = size - laidOut_;
    if (delta.isNull())
        return;
    // Stored before the controls move, so the next call measures from here: from 400 to 450 wide,
    // a control locked left and right grows by 50.
    laidOut_ = size;
    for (const Locked& l : locked_) {
        QRect r = l.control->geometry();
        if (l.edges & Qt::RightEdge) {
            if (l.edges & Qt::LeftEdge)
                r.setWidth(r.width() + delta.width());
            else
                r.translate(delta.width(), 0);
        }
        if (l.edges & Qt::BottomEdge) {
            if (l.edges & Qt::TopEdge)
                r.setHeight(r.height() + delta.height());
            else
                r.translate(0, delta.height());
        }
        l.control->setGeometry(r);
    }
}
