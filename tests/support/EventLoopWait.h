#pragma once

// Waiting in a test for what the event loop brings about.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace fixtures {

// Runs the event loop until `done` holds, as QTRY_VERIFY does; false when it
// does not within the time.
template <class Done> bool WaitUntil(Done done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace fixtures
