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
//
// The three signals are blocked on every thread, from before the first
// other thread starts (BlockQuitSignals), so that none of them can run the
// undo beside the step it undoes: one thread of ours waits for them and
// hands them to the thread that called QuitOnTerminationSignals, the one
// that writes in a silent run, which undoes and ends there, wherever its
// work stands. A signal sent to one thread alone (tgkill) stays pending on
// that thread, never handled. A child process starts with them unblocked
// (UnblockQuitSignalsInChild).

#include "platform/FileDescriptor.h"

#include <csignal>
#include <functional>
#include <optional>

class QProcess;

namespace platform {

enum class OnQuitSignal {
    QuitEventLoop, // the interface: quit the event loop
    EndAtOnce,     // a silent run: end the process as the signal would
};

// Blocks the three signals on the calling thread, and so on every thread
// started from it afterwards: first thing in main(), before any other
// thread starts.
void BlockQuitSignals();

// Installs the handling; call once, on the thread that writes, after the
// application object exists. Blocks the signals on that thread too.
void QuitOnTerminationSignals(OnQuitSignal response = OnQuitSignal::QuitEventLoop);

// The program `process` starts receives the three signals as any program
// does: they are unblocked in the child before it runs.
void UnblockQuitSignalsInChild(QProcess& process);

// While it lives, no quit is handled on the calling thread: a step that makes
// a hidden name and the telling of that name below come as one. A quit that
// comes meanwhile is handled once it goes.
class QuitHeld {
public:
    QuitHeld();
    ~QuitHeld();
    QuitHeld(const QuitHeld&) = delete;
    QuitHeld& operator=(const QuitHeld&) = delete;

private:
    sigset_t before_;
};

// A replace under way is undone by a quit: the entries below are read by
// the signal handler (and at the process's end), with the system's own
// async-signal-safe calls only. Each returns the entry to give to
// ForgetOnQuit once that step is over; -1 when the table is full (the writer
// alone then tidies up). An entry is a file or a folder; a folder goes with
// everything in it, never through a link.

// The new entry `name` of a replace of `target` in the folder held open as
// `folder`, of identity `ours`: removed should the process end before it is
// in place. Once the new entry stands at `target` (an exchange), `name`
// holds what came out: removed when it is `replaced` (the replace is done),
// else exchanged back first and the new entry removed.
int RemoveOnQuit(int folder, const char* name, const FileIdentity& ours, const char* target = "",
                 const std::optional<FileIdentity>& replaced = std::nullopt);

// The entry that stood at `target` taken aside as `aside`: renamed back,
// never replacing, should the process end; where the new entry `ours` has
// taken the name meanwhile, the entry aside is removed instead (the replace
// is done).
int PutBackOnQuit(int folder, const char* aside, const char* target, const FileIdentity& ours);

void ForgetOnQuit(int entry);

// What a silent run does first when a quit comes, before it ends: one step
// that the end of this process would leave undone elsewhere (a job created
// on a print server), set by its owner once there is such a step and
// cleared as soon as there is none. It runs once, on the thread that waits
// for the signals, an ordinary thread (it may talk to the network), while
// the writing thread goes on until the quit is handed to it right after;
// the step must end within a short bound of its own. One at a time: a
// second one replaces the first. Clearing waits for the step if it is under
// way, so that the step never outlives what its owner cleared it for. The
// interface never runs it: its quit comes through the event loop, once the
// step under way there has ended by its own path.
void DoFirstOnQuit(std::function<void()> step);
void ClearFirstOnQuit();

} // namespace platform
