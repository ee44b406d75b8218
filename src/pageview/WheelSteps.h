#pragma once

// Turns the wheel events of the desktop into the wheel units the page view
// works in: whole notches, positive when the view should move down (deltaY)
// or right (deltaX). A horizontal wheel therefore gives deltaY 0, and a
// fine-grained wheel or touchpad reaches a unit once its small turns add up to
// a notch. A turn in the other direction drops what was left over.

#include <QPoint>

class QWheelEvent;

class WheelSteps {
public:
    // The whole units of this turn, with what earlier turns left over.
    QPoint Take(QPoint angleDelta);
    QPoint Take(const QWheelEvent& event);

private:
    static int TakeAxis(int& pending, int angle);

    QPoint pending_;
};
