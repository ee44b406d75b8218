#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so
// that the program saves its state and ends cleanly when the system asks it to.

namespace platform {

// Installs the handlers; call once, after the application object exists.
void QuitOnTerminationSignals();

} // namespace platform
