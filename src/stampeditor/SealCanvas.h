#pragma once

// The designer's drawing canvas: it paints what its owner draws in its Paint
// event and reports the pointer while it is over the canvas. It keeps no
// picture of its own.

#include <QWidget>

class SealCanvas : public QWidget {
    Q_OBJECT

public:
    explicit SealCanvas(QWidget* parent = nullptr);

signals:
    void Paint(QPainter& g);
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseEnter();
    void MouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
