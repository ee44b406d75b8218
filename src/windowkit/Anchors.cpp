#include "windowkit/Anchors.h"

namespace {

// One axis: the start and length of a control whose design start and length
// are given, anchored to the near edge, the far edge or both, when the
// content grew by `delta`.
std::pair<int, int> Follow(int start, int length, bool nearEdge, bool farEdge, int delta) {
    if (nearEdge && farEdge)
        return {start, length + delta};
    if (farEdge)
        return {start + delta, length};
    return {start, length};
}

} // namespace

void Anchors::Add(QWidget* control, Edges edges) {
    entries_.push_back({control, control->geometry(), edges});
}

QRect Anchors::Place(const QRect& design, Edges edges, QSize size) const {
    const auto [x, w] = Follow(design.x(), design.width(), edges & Left, edges & Right,
                               size.width() - design_.width());
    const auto [y, h] = Follow(design.y(), design.height(), edges & Top, edges & Bottom,
                               size.height() - design_.height());
    return QRect(x, y, w, h);
}

void Anchors::Apply(QSize size) const {
    for (const Entry& entry : entries_) {
        if (entry.control)
            entry.control->setGeometry(Place(entry.design, entry.edges, size));
    }
}
