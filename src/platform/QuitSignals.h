#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so
// that the program saves its state and ends cleanly when the system asks it to.
//
// A silent run cannot quit so: its work runs on the interface thread without
// a return to the event loop until it is done, and a document that is never
// done (a page count no run could finish) would keep it going for ever. It
// ends at once instead, as after a kill: every file it writes is unnamed or
// temporary until it is complete, so nothing half-written stays, and numbers
// it has taken stay taken. Where the file system offers no unnamed files, a
// file being written has a hidden temporary name; those names are removed as
// the process ends, by the signal or after the event loop (RemoveOnQuit).

namespace platform {

enum class OnQuitSignal {
    QuitEventLoop, // the interface: quit the event loop
    EndAtOnce,     // a silent run: end the process as the signal would
};

// Installs the handlers; call once, after the application object exists.
void QuitOnTerminationSignals(OnQuitSignal response = OnQuitSignal::QuitEventLoop);

// The temporary file `name` in the folder held open as `folder`, removed
// should the process end while it is being written. The entry to give to
// KeepOnQuit once the file is complete or removed; -1 when the table is full
// (its writer alone then removes it).
int RemoveOnQuit(int folder, const char* name);
void KeepOnQuit(int entry);

} // namespace platform
