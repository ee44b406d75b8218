// The window's size: fixed at 1220 x 700 for the user's drags, zoomed within
// 1220 x 400 .. 2000 x 1000, with the anchored controls following.

#include "doclist/wTheDocList.h"
#include "windowkit/DocListContent.h"

#include <QMenuBar>
#include <QScreen>

QSize wTheDocList::ZoomSize(QSize available) {
    return available.expandedTo(kMinimumSize).boundedTo(kMaximumSize);
}

void wTheDocList::SetContentSize(QSize size) {
    // The content's resize places the anchored controls (Event_Resized).
    content_->setFixedSize(size.expandedTo(kMinimumSize).boundedTo(kMaximumSize));
}

QSize wTheDocList::ContentSize() const {
    return content_->size();
}

QSize wTheDocList::AvailableContentSize() const {
    const QScreen* where = screen();
    if (!where)
        return kDesignSize;
    const QSize frame = frameGeometry().size() - geometry().size();
    const int bar = menuBar() ? menuBar()->sizeHint().height() : 0;
    return where->availableGeometry().size() - frame - QSize(0, bar);
}

void wTheDocList::ApplyZoomState() {
    SetContentSize(isMaximized() ? ZoomSize(AvailableContentSize()) : kDesignSize);
}

void wTheDocList::Event_Resized() {
    if (!anchors_)
        return; // still being built
    anchors_->Apply(content_->size());
    GetStatusWidth();
    UpdateAll();
}
