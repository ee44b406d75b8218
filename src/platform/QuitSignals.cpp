#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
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

// The temporary files being written under a name, read by the signal
// handler: an entry is Armed only once its folder and name are complete.
enum EntryState : int { Free, Filling, Armed };
struct RemovedEntry {
    std::atomic<int> state{Free};
    int folder = -1;
    char name[64] = {};
};
constexpr int kRemovedEntries = 32;
RemovedEntry removed[kRemovedEntries];

// Safe in a signal handler: atomics and unlinkat only.
void removeArmed() {
    for (RemovedEntry& entry : removed) {
        if (entry.state.load() == Armed)
            ::unlinkat(entry.folder, entry.name, 0);
    }
}

void onSignal(int sig) {
    if (endAtOnce) {
        removeArmed();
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
    // then (on another thread) goes with the process.
    std::atexit(removeArmed);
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

int RemoveOnQuit(int folder, const char* name) {
    if (std::strlen(name) >= sizeof(RemovedEntry::name))
        return -1;
    for (int index = 0; index < kRemovedEntries; ++index) {
        RemovedEntry& entry = removed[index];
        int expected = Free;
        if (!entry.state.compare_exchange_strong(expected, Filling))
            continue;
        entry.folder = folder;
        std::strcpy(entry.name, name);
        entry.state.store(Armed);
        return index;
    }
    return -1;
}

void KeepOnQuit(int entry) {
    if (entry >= 0 && entry < kRemovedEntries)
        removed[entry].state.store(Free);
}

} // namespace platform
