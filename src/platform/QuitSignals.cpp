#include "platform/QuitSignals.h"

#include "platform/RenameWhereFree.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// The thread that waits for the signals writes to one end; the event loop
// reads the other and quits from there.
int signalPipe[2] = {-1, -1};
// Set once, before the waiting thread starts.
volatile std::sig_atomic_t endAtOnce = 0;
pid_t handlingThread = 0;
// The signal a silent run ends by, once it came.
std::atomic<int> quitSignal{0};

// The signal by which the waiting thread hands a quit to the handling
// thread: a real-time one, which nothing else of the program sends.
int HandOverSignal() {
    return SIGRTMIN + 7;
}

sigset_t QuitSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, sig);
    return set;
}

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

// How deep a folder removed by a quit may go, and how many times its
// listing is read again while entries are left in it.
constexpr int kTreeDepth = 16;
constexpr int kListingPasses = 64;

bool Holds(int folder, const char* name, const FileIdentity& expected) {
    FileIdentity identity;
    return NodeAt(folder, name, &identity) != NodeAtName::Nothing && identity == expected;
}

bool IsDotName(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool RemoveTreeAt(int folder, const char* name, int depth);

// Removes every entry of the folder open as `inside`; what cannot go stays.
void EmptyFolder(int inside, int depth) {
    alignas(8) char listing[4096];
    for (int pass = 0; pass < kListingPasses; ++pass) {
        if (::lseek(inside, 0, SEEK_SET) != 0)
            return;
        bool found = false;
        for (;;) {
            const long got = ::syscall(SYS_getdents64, inside, listing, sizeof listing);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
                at += entry->d_reclen;
                if (IsDotName(entry->d_name))
                    continue;
                found = true;
                if (::unlinkat(inside, entry->d_name, 0) != 0 && errno == EISDIR)
                    RemoveTreeAt(inside, entry->d_name, depth - 1);
            }
        }
        if (!found)
            return;
    }
}

// The folder `name` and everything in it removed, never through a link, by
// the system's calls alone on a listing kept on the stack.
bool RemoveTreeAt(int folder, const char* name, int depth) {
    if (::unlinkat(folder, name, AT_REMOVEDIR) == 0)
        return true;
    if ((errno != ENOTEMPTY && errno != EEXIST) || depth <= 0)
        return false;
    const int inside = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inside < 0)
        return false;
    EmptyFolder(inside, depth);
    ::close(inside);
    return ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

// A file (or link) unlinked, a folder removed with what it holds.
void RemoveEntry(int folder, const char* name) {
    if (NodeAt(folder, name) == NodeAtName::Folder)
        RemoveTreeAt(folder, name, kTreeDepth);
    else
        ::unlinkat(folder, name, 0);
}

// The entry taken aside back at its name, never replacing; where the new
// entry took the name, the replace is done and the entry aside goes, as it
// does where the name still holds it (a file taken aside by a hard link,
// stopped before its first name went).
void putBack(const UndoEntry& entry) {
    const int error = RenameWhereFree(entry.folder, entry.name, entry.folder, entry.target);
    if (error != EEXIST)
        return;
    FileIdentity aside;
    if (Holds(entry.folder, entry.target, entry.ours) ||
        (NodeAt(entry.folder, entry.name, &aside) == NodeAtName::RegularFile &&
         Holds(entry.folder, entry.target, aside)))
        RemoveEntry(entry.folder, entry.name);
}

// The new entry removed; once it stands at the target, what came out of the
// exchange is removed when it is the entry replaced, else exchanged back.
void remove(const UndoEntry& entry) {
    if (Holds(entry.folder, entry.name, entry.ours)) {
        RemoveEntry(entry.folder, entry.name);
        return;
    }
    if (!entry.target[0] || !Holds(entry.folder, entry.target, entry.ours))
        return;
    if (entry.hasReplaced && Holds(entry.folder, entry.name, entry.replaced)) {
        RemoveEntry(entry.folder, entry.name);
        return;
    }
    if (::renameat2(entry.folder, entry.name, entry.folder, entry.target, RENAME_EXCHANGE) == 0 &&
        Holds(entry.folder, entry.name, entry.ours))
        RemoveEntry(entry.folder, entry.name);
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

// The step a silent run does first on a quit (DoFirstOnQuit): never
// destroyed, since the waiting thread may still run it as the process ends.
struct FirstStep {
    std::mutex mutex;
    std::function<void()> step;
};
FirstStep& First() {
    static auto* const first = new FirstStep;
    return *first;
}

// On the waiting thread: the step taken out and done, the lock held
// meanwhile so that its owner's clearing waits for it.
void DoFirstStep() {
    FirstStep& first = First();
    const std::lock_guard lock(first.mutex);
    const std::function<void()> step = std::exchange(first.step, nullptr);
    if (step)
        step();
}

pid_t ThisThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// On the handling thread, interrupting its work wherever it stands: the
// replaces under way undone, then the process ends as killed by the signal.
void onHandOver(int) {
    const int sig = quitSignal.load();
    if (sig == 0 || ThisThread() != handlingThread)
        return;
    undoArmed();
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
}

// The one thread that receives the three signals, read from `received` (a
// signalfd): they stay blocked on it as everywhere else.
void WaitForQuitSignals(int received) {
    ::pthread_setname_np(::pthread_self(), "quit signals");
    for (;;) {
        signalfd_siginfo info = {};
        const ssize_t got = ::read(received, &info, sizeof info);
        if (got != static_cast<ssize_t>(sizeof info))
            continue;
        const int sig = static_cast<int>(info.ssi_signo);
        if (endAtOnce) {
            DoFirstStep();
            quitSignal.store(sig);
            ::syscall(SYS_tgkill, ::getpid(), handlingThread, HandOverSignal());
        } else {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
        }
    }
}

} // namespace

void BlockQuitSignals() {
    const sigset_t set = QuitSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void QuitOnTerminationSignals(OnQuitSignal response) {
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    BlockQuitSignals();
    endAtOnce = response == OnQuitSignal::EndAtOnce ? 1 : 0;
    handlingThread = ThisThread();
    // The interface ends after its event loop: a file still being written
    // then (on another thread) goes with the process, and what a replace
    // took aside goes back.
    std::atexit(undoArmed);
    if (endAtOnce) {
        struct sigaction action = {};
        action.sa_handler = onHandOver;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(HandOverSignal(), &action, nullptr);
    } else if (QCoreApplication::instance()) {
        auto* notifier =
            new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
            notifier->setEnabled(false);
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
            QCoreApplication::quit();
        });
    }
    // It inherits the blocked signals, and lives as long as the process.
    const sigset_t set = QuitSet();
    const int received = ::signalfd(-1, &set, SFD_CLOEXEC);
    if (received >= 0)
        std::thread(WaitForQuitSignals, received).detach();
}

void UnblockQuitSignalsInChild(QProcess& process) {
    process.setChildProcessModifier([] {
        const sigset_t set = QuitSet();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    });
}

QuitHeld::QuitHeld() {
    sigset_t held = QuitSet();
    sigaddset(&held, HandOverSignal());
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

QuitHeld::~QuitHeld() {
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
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

void DoFirstOnQuit(std::function<void()> step) {
    FirstStep& first = First();
    const std::lock_guard lock(first.mutex);
    first.step = std::move(step);
}

void ClearFirstOnQuit() {
    FirstStep& first = First();
    const std::lock_guard lock(first.mutex);
    first.step = nullptr;
}

} // namespace platform
