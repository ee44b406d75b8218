#pragma once

// The canvas of a CCScroll: draws its picture at its natural size, its
// top-left corner at (TheLeft + 1, TheTop + 1), inside a one-pixel frame;
// dragging the picture moves its container's scroll bars; its contextual
// menu belongs to the container.

#include <QImage>
#include <QWidget>

class CCScroll;

class CanvasScroller : public QWidget {
    Q_OBJECT

public:
    explicit CanvasScroller(QWidget* parent = nullptr);

    QImage ThePic;
    qint64 TheLeft = 0;
    qint64 TheTop = 0;
    int OldX = 0;
    int OldY = 0;

    // Sets the offsets; a picture smaller than the canvas in one direction
    // stays at 0 in that direction. Shifts what is drawn.
    void ScrollMeTo(qint64 x, qint64 y);
    // Adds to the offsets, without limit.
    void ScrollMe(qint64 dx, qint64 dy);

    void Event_Paint(QPainter& g) const;
    void Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);

signals:
    void ConstructContextualMenu(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CCScroll* Owner() const;
};
