#include "platform/QuitSignals.h"

#include "platform/Placement.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The signal handler may only write to a descriptor; the event loop reads the
// other end and quits from there.
int signalPipe[2] = {-1, -1};
// Set once, before the handlers are installed.
volatile std::sig_atomic_t endAtOnce = 0;

// The steps of replaces under way, read by the signal handler: an entry is
// Armed only once it is complete, and never changed while Armed.
enum EntryState : int { Free, Filling, Armed };
enum class Undo : int { Remove, PutBack };
struct UndoEntry {
    std::atomic<int> state{Free};
    Undo undo = Undo::Remove;
    int folder = -1;
    char name[NAME_MAX + 1] = {};   // the new entry, or the one taken aside
    char target[NAME_MAX + 1] = {}; // the name being replaced
    FileIdentity ours;              // the new entry
    FileIdentity replaced;          // what may be replaced, when hasReplaced
    bool hasReplaced = false;
};
constexpr int kEntries = 32;
UndoEntry entries[kEntries];

bool Holds(int folder, const char* name, const FileIdentity& expected) {
    FileIdentity identity;
    return NodeAt(folder, name, &identity) != NodeAtName::Nothing && identity == expected;
}

// The entry taken aside back at its name, never replacing.
void putBack(const UndoEntry& entry) {
    int error = 0;
    if (::renameat2(entry.folder, entry.name, entry.folder, entry.target, RENAME_NOREPLACE) == 0)
        return;
    error = errno;
    if (RenameFlagRefused(error)) {
        // A file system without that rename: a hard link never replaces
        // either; without hard links, the name judged free just before.
        if (::linkat(entry.folder, entry.name, entry.folder, entry.target, 0) == 0) {
            ::unlinkat(entry.folder, entry.name, 0);
            return;
        }
        error = errno;
        if (error != EEXIST && NodeAt(entry.folder, entry.target) == NodeAtName::Nothing) {
            ::renameat(entry.folder, entry.name, entry.folder, entry.target);
            return;
        }
        error = EEXIST;
    }
    // The new entry took the name: the replace is done, and a file aside goes.
    if (error == EEXIST && Holds(entry.folder, entry.target, entry.ours))
        ::unlinkat(entry.folder, entry.name, 0);
}

// The new entry removed; once it stands at the target, what came out of the
// exchange is removed when it is the entry replaced, else exchanged back.
void remove(const UndoEntry& entry) {
    if (Holds(entry.folder, entry.name, entry.ours)) {
        ::unlinkat(entry.folder, entry.name, 0);
        return;
    }
    if (!entry.target[0] || !Holds(entry.folder, entry.target, entry.ours))
        return;
    if (entry.hasReplaced && Holds(entry.folder, entry.name, entry.replaced)) {
        ::unlinkat(entry.folder, entry.name, 0);
        return;
    }
    if (::renameat2(entry.folder, entry.name, entry.folder, entry.target, RENAME_EXCHANGE) == 0 &&
        Holds(entry.folder, entry.name, entry.ours))
        ::unlinkat(entry.folder, entry.name, 0);
}

// Safe in a signal handler: atomics and the system's file calls only. What
// was taken aside goes back first, then the new entries go.
void undoArmed() {
    for (const Undo undo : {Undo::PutBack, Undo::Remove}) {
        for (const UndoEntry& entry : entries) {
            if (entry.state.load() != Armed || entry.undo != undo)
                continue;
            if (undo == Undo::PutBack)
                putBack(entry);
            else
                remove(entry);
        }
    }
}

// A free entry, Filling; -1 when none is, or when a name does not fit.
int claimEntry(const char* name, const char* target) {
    if (std::strlen(name) > NAME_MAX || std::strlen(target) > NAME_MAX)
        return -1;
    for (int index = 0; index < kEntries; ++index) {
        int expected = Free;
        if (entries[index].state.compare_exchange_strong(expected, Filling))
            return index;
    }
    return -1;
}

int arm(int index, Undo undo, int folder, const char* name, const char* target,
        const FileIdentity& ours, const std::optional<FileIdentity>& replaced) {
    if (index < 0)
        return -1;
    UndoEntry& entry = entries[index];
    entry.undo = undo;
    entry.folder = folder;
    std::strcpy(entry.name, name);
    std::strcpy(entry.target, target);
    entry.ours = ours;
    entry.hasReplaced = replaced.has_value();
    entry.replaced = replaced.value_or(FileIdentity{});
    entry.state.store(Armed);
    return index;
}

void onSignal(int sig) {
    if (endAtOnce) {
        undoArmed();
        // The default action, taken once this handler returns: the process
        // ends as killed by `sig`.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals(OnQuitSignal response) {
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    endAtOnce = response == OnQuitSignal::EndAtOnce ? 1 : 0;
    // The interface ends after its event loop: a file still being written
    // then (on another thread) goes with the process, and what a replace
    // took aside goes back.
    std::atexit(undoArmed);
    auto* notifier =
        new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
    }
}

int RemoveOnQuit(int folder, const char* name, const FileIdentity& ours, const char* target,
                 const std::optional<FileIdentity>& replaced) {
    return arm(claimEntry(name, target), Undo::Remove, folder, name, target, ours, replaced);
}

int PutBackOnQuit(int folder, const char* aside, const char* target, const FileIdentity& ours) {
    return arm(claimEntry(aside, target), Undo::PutBack, folder, aside, target, ours, std::nullopt);
}

void ForgetOnQuit(int entry) {
    if (entry >= 0 && entry < kEntries)
        entries[entry].state.store(Free);
}

} // namespace platform
