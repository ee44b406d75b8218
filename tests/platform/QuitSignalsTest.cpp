// The quit signals are blocked on every thread of a process that handles
// them, so that none of them runs the undo of a replace beside the step it
// undoes, and the programs it starts receive them as any program does.

#include "platform/QuitSignals.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr quint64 Bit(int signal) {
    return quint64{1} << (signal - 1);
}

constexpr quint64 kQuitSignals = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);

// The signals blocked, as a status file of /proc says.
quint64 BlockedIn(const QByteArray& status) {
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("SigBlk:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

QByteArray ReadStatus(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A thread started before the handling is installed and one started after
// block all three, as do the thread that handles them and the one that
// waits for them.
TEST(QuitSignals, EveryThreadBlocksThem) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::BlockQuitSignals();
        std::thread([] {
            for (;;)
                ::pause();
        }).detach();
        platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
        std::thread([] {
            for (;;)
                ::pause();
        }).detach();
        const QDir tasks(QStringLiteral("/proc/self/task"));
        int threads = 0;
        int blocking = 0;
        // The threads just started may not all be listed yet: read again
        // until four are.
        while (threads < 4) {
            const QStringList listed = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            threads = static_cast<int>(listed.size());
            blocking = 0;
            for (const QString& task : listed) {
                const quint64 blocked = BlockedIn(ReadStatus(tasks.filePath(task + "/status")));
                blocking += (blocked & kQuitSignals) == kQuitSignals ? 1 : 0;
            }
        }
        ::_exit(blocking == threads ? 0 : 10 + blocking);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A program started from a thread that blocks them starts with them
// unblocked: a signal mask is inherited across exec.
TEST(QuitSignals, AProgramStartedReceivesThem) {
    sigset_t quit;
    sigemptyset(&quit);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&quit, signal);
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &quit, &before), 0);
    QProcess cat;
    platform::UnblockQuitSignalsInChild(cat);
    cat.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
    const bool ended = cat.waitForFinished(60000);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(ended);
    const QByteArray status = cat.readAllStandardOutput();
    ASSERT_TRUE(status.contains("SigBlk:")) << status.toStdString();
    EXPECT_EQ(BlockedIn(status) & kQuitSignals, 0u) << status.toStdString();
}
