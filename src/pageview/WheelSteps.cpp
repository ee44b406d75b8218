#include "pageview/WheelSteps.h"

#include <QWheelEvent>

namespace {

// Eighths of a degree in one notch of a standard wheel.
constexpr int kNotch = 120;

} // namespace

int WheelSteps::TakeAxis(int& pending, int angle) {
    if ((angle > 0 && pending < 0) || (angle < 0 && pending > 0))
        pending = 0;
    pending += angle;
    const int notches = pending / kNotch;
    pending -= notches * kNotch;
    // The desktop counts a turn away from the user as positive; the page
    // view counts the direction the view moves, which is the opposite.
    return -notches;
}

QPoint WheelSteps::Take(QPoint angleDelta) {
    const int x = TakeAxis(pending_.rx(), angleDelta.x());
    const int y = TakeAxis(pending_.ry(), angleDelta.y());
    return {x, y};
}

QPoint WheelSteps::Take(const QWheelEvent& event) {
    return Take(event.angleDelta());
}
