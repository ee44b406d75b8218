#pragma once

// The locked edges of the controls of a container laid out at a design size:
// when the container takes a new size, a control locked to both opposite
// edges grows by the difference, one locked only to the right (bottom) edge
// moves by it, and one locked only to the left (top) edge stays.

#include <QRect>
#include <QSize>
#include <Qt>

#include <vector>

class QWidget;

class EdgeLocks {
public:
    explicit EdgeLocks(QSize laidOut) : laidOut_(laidOut) {}

    // Places `control` at `design` (container coordinates at the design size)
    // and locks it to `edges`.
    void Place(QWidget* control, QRect design, Qt::Edges edges);
    // Follows the container to `size`.
    void Follow(QSize size);

private:
    struct Locked {
        QWidget* control;
        Qt::Edges edges;
    };
    std::vector<Locked> locked_;
    QSize laidOut_;
};
