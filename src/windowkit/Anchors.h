#pragma once

// Controls that keep their distance to chosen edges of their window's content
// when its size changes. A control anchored left and right stretches with the
// width, one anchored right only moves with the right edge; likewise top and
// bottom. Each control's design rectangle is taken when it is added, against
// the content's design size.

#include <QFlags>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class Anchors {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit Anchors(QSize design) : design_(design) {}

    // Anchors a control placed at its design rectangle.
    void Add(QWidget* control, Edges edges);
    // Places every anchored control for a content of `size`.
    void Apply(QSize size) const;
    // Where a control with that design rectangle and anchors lies for `size`.
    QRect Place(const QRect& design, Edges edges, QSize size) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect design;
        Edges edges;
    };
    QSize design_;
    std::vector<Entry> entries_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::Edges)
