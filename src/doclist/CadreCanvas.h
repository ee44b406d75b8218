#pragma once

// A frame etched along a control's edges: each drawn side is a dark grey line
// with a light grey line one pixel inside it (top, left) or outside it
// (right, bottom). The left and right sides are always drawn, the bottom on
// request, and the top only as two pieces of LargeurCoteHaut pixels from the
// two top corners, leaving the middle of the top open. Nothing else is
// painted: whatever lies behind shows through.

#include <QWidget>

class QPainter;

class CadreCanvas : public QWidget {
    Q_OBJECT

public:
    explicit CadreCanvas(QWidget* parent = nullptr);

    // Length of each of the two pieces of the top side.
    int LargeurCoteHaut = 0;
    // Whether the bottom side is drawn.
    bool DrawBottom = false;

    // Takes the two settings; the next paint uses them.
    void Init(int largeurCoteHaut, bool drawBottom);

    // Draws the frame of a `size` area with `p`, whose origin is the area's
    // top-left corner; the shared drawing of every etched frame.
    static void PaintFrame(QPainter& p, QSize size, int largeurCoteHaut, bool drawBottom);

protected:
    void paintEvent(QPaintEvent* event) override;
};
