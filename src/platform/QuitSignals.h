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
// Where the file system cannot exchange two entries in one step, the file
// (or folder) being replaced is taken aside for an instant: it goes back to
// its name the same way (PutBackOnQuit).

#include "platform/FileDescriptor.h"

#include <optional>

namespace platform {

enum class OnQuitSignal {
    QuitEventLoop, // the interface: quit the event loop
    EndAtOnce,     // a silent run: end the process as the signal would
};

// Installs the handlers; call once, after the application object exists.
void QuitOnTerminationSignals(OnQuitSignal response = OnQuitSignal::QuitEventLoop);

// A replace under way is undone by a quit: the entries below are read by
// the signal handler (and at the process's end), with the system's own
// async-signal-safe calls only. Each returns the entry to give to
// ForgetOnQuit once that step is over; -1 when the table is full (the writer
// alone then tidies up).

// The new entry `name` of a replace of `target` in the folder held open as
// `folder`, of identity `ours`: removed should the process end before it is
// in place. Once the new entry stands at `target` (an exchange), `name`
// holds what came out: removed when it is `replaced` (the replace is done),
// else exchanged back first and the new entry removed.
int RemoveOnQuit(int folder, const char* name, const FileIdentity& ours, const char* target = "",
                 const std::optional<FileIdentity>& replaced = std::nullopt);

// The entry that stood at `target` taken aside as `aside`: renamed back,
// never replacing, should the process end; where the new entry `ours` has
// taken the name meanwhile, a file aside is removed instead (the replace is
// done).
int PutBackOnQuit(int folder, const char* aside, const char* target, const FileIdentity& ours);

void ForgetOnQuit(int entry);

} // namespace platform
