#pragma once

// The page scroll bar of the page view: a standard scroll bar whose value is
// the number of the page shown. Each change of its value is re-raised as
// ValueChanged, and only then does OldValue take the new value, so a handler
// still finds the previous value in OldValue.
//
// The wheel over the bar is handed to whoever handles MouseWheel, in whole
// notches (WheelSteps: deltaY positive down), and the bar then does not scroll
// by itself; a turn that gives no whole notch along the bar (a horizontal
// wheel over the vertical page bar) raises nothing. With no MouseWheel handler
// the bar scrolls as any scroll bar does. The bar keeps its value within its range.

#include "pageview/WheelSteps.h"

#include <QScrollBar>

class CustomScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CustomScrollBar(QWidget* parent = nullptr);
    CustomScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The value as it was when the last ValueChanged ended.
    int OldValue = 0;

signals:
    void ValueChanged();
    void MouseWheel(int x, int y, int deltaX, int deltaY);
    void MouseEnter();
    void MouseExit();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Event_ValueChanged();

    WheelSteps mWheel;
};
