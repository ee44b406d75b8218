/*
 * Runs a coded action once, after a two-millisecond delay.
 */
#include "common/ToolTimer.h"

ToolTimer::ToolTimer(QObject* parent) : QTimer(parent) {
    setInterval(2);
    setSingleShot(true);
}

void ToolTimer::RunOnce(qint64 actionType) {
    // Calling start() on a pending timer begins the period again.
    ActionType = actionType;
    setSingleShot(true);
    start();
}
