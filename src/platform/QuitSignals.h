#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so
// that the program saves its state and ends cleanly when the system asks it to.
//
// A silent run cannot quit so: its work runs on the interface thread without
// a return to the event loop until it is done, and a document that is never
// done (a page count no run could finish) would keep it going for ever. It
// ends at once instead, as after a kill: every file it writes is unnamed or
// temporary until it is complete, so nothing half-written stays, and numbers
// it has taken stay taken.

namespace platform {

enum class OnQuitSignal {
    QuitEventLoop, // the interface: quit the event loop
    EndAtOnce,     // a silent run: end the process as the signal would
};

// Installs the handlers; call once, after the application object exists.
void QuitOnTerminationSignals(OnQuitSignal response = OnQuitSignal::QuitEventLoop);

} // namespace platform
