// The updater as a user's machine runs it: its own process, a web server on
// 127.0.0.1 (Debian's python, plain or behind TLS, or the test's own server
// where the answers must misbehave), the task in the task database, and the
// installation root. Each run is bounded by `timeout 60`.

#include "EventLoopWait.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"
#include "UpdaterFixture.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using testsupport::LoopbackHttpServer;
using testsupport::PythonHttpServer;
using updatertest::World;

namespace {

struct UpdaterRun {
    // Stays -1 when the process did not end by itself, so it cannot be taken for an exit code the
    // tests expect.
    int exitCode = -1;
    QString err;
};

// Runs the updater that lies beside the test program and waits for it to end. The environment is
// put together afresh on each call, so a variable set just before reaches the updater.
UpdaterRun RunUpdater(const World& world, const QString& baseUrl) {
    QProcess process;
    process.setProcessEnvironment(world.Environment(baseUrl));
    process.start(QStringLiteral("timeout"),
                  {QStringLiteral("60"),
                   QCoreApplication::applicationDirPath() + QStringLiteral("/marquillo-updater")});
    // Longer than the 60 seconds of timeout, so a hanging updater is ended by timeout. The run
    // then reports 124, which no test expects.
    process.waitForFinished(90000);
    UpdaterRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The folder is the one PublishRelease writes to under served. Tests pass the same address to the
// task and to the updater's environment, since a difference between the two is refused.
QString Base(const PythonHttpServer& server) {
    return server.Url(QStringLiteral("/CORVELLE_UPDATE/"));
}

} // namespace

TEST(UpdaterEndToEnd, InstallsTheSignedNewerReleaseAndRelaunchesOnce) {
    World world;
    world.PublishRelease(QStringLiteral("2.1.3"));
    PythonHttpServer server(world.served);
    ASSERT_TRUE(server.IsRunning());
    // The task must exist before the updater starts, for without one the updater exits with 0 and
    // does nothing.
    ASSERT_TRUE(world.AddTask(Base(server)));

    const UpdaterRun run = RunUpdater(world, Base(server));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(testsupport::ReadFile(world.root + QStringLiteral("/share/marquillo/install.json"))
                    .contains("\"2.1.3\""));
    EXPECT_EQ(testsupport::ReadFile(world.root + QStringLiteral("/NEW")),
              QByteArray("new in 2.1.3"));
    EXPECT_TRUE(world.BesideRoot().isEmpty()) << world.BesideRoot().join(' ').toStdString();
    EXPECT_FALSE(world.TaskPending());
    EXPECT_FALSE(QFileInfo::exists(world.cache + QStringLiteral("/marquillo/CorvelleUpdate")));
    // The relaunched program is a script that appends a line to a log. It may still be starting
    // when the updater has ended, so the test waits for the first line.
    EXPECT_TRUE(fixtures::WaitUntil([&world] { return world.Starts() >= 1; }, 10000));
    // Leaves time for a second, unwanted start to write its line before the count is compared with
    // 1.
    QThread::msleep(300);
    EXPECT_EQ(world.Starts(), 1);
    // Exactly the archive and its signature were asked for.
    const QString log = server.Log();
    EXPECT_EQ(log.count(QStringLiteral("GET /CORVELLE_UPDATE/")), 2) << log.toStdString();

    // Run again: the task is done, so there is nothing to do.
    EXPECT_EQ(RunUpdater(world, Base(server)).exitCode, 0);
    // The count stays at 1, so a run without a task does not start the program either.
    EXPECT_EQ(world.Starts(), 1);
}

TEST(UpdaterEndToEnd, InstallsOverTlsWithTheTestCertificate) {
    World world;
    world.PublishRelease(QStringLiteral("2.1.3"));
    ASSERT_TRUE(testsupport::MakeLoopbackCertificate(world.scratch.path()));
    // The second argument is the folder with the certificate made above; with it the server speaks
    // TLS.
    PythonHttpServer server(world.served, world.scratch.path());
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(world.AddTask(Base(server)));
    QProcessEnvironment env = world.Environment(Base(server));
    // Without the test CA the server is not trusted: nothing changes.
    const QByteArray before = world.RootHash();
    // 4 is the code for a failed transfer, the same as for a missing archive or a cut body. The
    // task stays pending, and the second run below relies on that.
    EXPECT_EQ(RunUpdater(world, Base(server)).exitCode, 4);
    EXPECT_EQ(world.RootHash(), before);
    EXPECT_TRUE(world.TaskPending());

    // Set in the test's own process, because World::Environment starts from a copy of it. It is
    // unset right after the run so that later tests do not inherit it.
    qputenv("MARQUILLO_UPDATE_CA_FILE",
            world.scratch.filePath(QStringLiteral("cert.pem")).toUtf8());
    const UpdaterRun run = RunUpdater(world, Base(server));
    qunsetenv("MARQUILLO_UPDATE_CA_FILE");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(world.root + QStringLiteral("/NEW")));
    EXPECT_FALSE(world.TaskPending());
}

TEST(UpdaterEndToEnd, ATamperedReleaseChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(World&)> publish;
        int exitCode;
        // Whether the run got as far as unpacking. Transfer and signature failures must stop
        // before that, while a wrong version or a bad link is found in the unpacked tree.
        bool stagingMade;
    };
    // The codes follow the order of the steps: 4 when the archive does not arrive, 5 when the
    // signature does not fit or is absent, 7 when the content is refused.
    const Case cases[] = {
        {"flipped byte",
         [](World& w) {
             QByteArray bytes = w.PublishRelease(QStringLiteral("2.1.3"));
             // Flips the lowest bit of the middle byte. The length stays the same and the .sig
             // file is still that of the unchanged bytes, so the signature check alone can notice
             // it.
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
             QFile file(w.ReleaseFolder() + QLatin1Char('/') + w.archiveName);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write(bytes);
         },
         5, false},
        {"another key",
         [](World& w) {
             w.PublishRelease(
                 QStringLiteral("2.1.3"),
                 testsupport::MakeEd25519Key(w.scratch.path(), QStringLiteral("other.pem")));
         },
         5, false},
        {"no signature", [](World& w) { w.PublishRelease(QStringLiteral("2.1.3"), {}, false); }, 5,
         false},
        {"older release sold as newer", [](World& w) { w.PublishRelease(QStringLiteral("2.1.1")); },
         7, true},
        {"a link that leaves through another link",
         [](World& w) {
             w.PublishRelease(QStringLiteral("2.1.3"), {}, true, [](const QString& tree) {
                 QFile::link(QStringLiteral("."), tree + QStringLiteral("/a"));
                 // From the top folder a leads back to the top, so a/a/a/../.. ends two levels
                 // above the tree, though its text seems to stay inside.
                 QFile::link(QStringLiteral("a/a/a/../.."), tree + QStringLiteral("/l"));
             });
         },
         7, true},
        {"missing archive", [](World& w) { w.archiveName = QStringLiteral("absent.tar.gz"); }, 4,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // Must come before AddTask, which puts the archive's name into the task text; the missing
        // archive case changes that name here.
        c.publish(world);
        PythonHttpServer server(world.served);
        ASSERT_TRUE(server.IsRunning());
        ASSERT_TRUE(world.AddTask(Base(server)));
        const QByteArray before = world.RootHash();
        const UpdaterRun run = RunUpdater(world, Base(server));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(world.RootHash(), before);
        EXPECT_TRUE(world.TaskPending());
        EXPECT_TRUE(world.BesideRoot().isEmpty()) << world.BesideRoot().join(' ').toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("Attach .Cdr done")), c.stagingMade);
        EXPECT_EQ(world.Starts(), 0);
    }
}

TEST(UpdaterEndToEnd, ABadTransferOrARunningProgramChangesNothing) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Behaviour behaviour;
        bool holdLock;
        int exitCode;
    };
    // A trickling server must lead to the updater's own 4. If the run were left to timeout, the
    // code would be 124.
    const Case cases[] = {
        {"cut body", LoopbackHttpServer::Behaviour::Cut, false, 4},
        {"trickle", LoopbackHttpServer::Behaviour::Trickle, false, 4},
        {"lock held", LoopbackHttpServer::Behaviour::Normal, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        const QByteArray archive = world.PublishRelease(QStringLiteral("2.1.3"));
        LoopbackHttpServer server;
        const QString folder = QStringLiteral("/CORVELLE_UPDATE/");
        // The bad behaviour applies to the archive alone. The signature below is served whole, so
        // the failure comes from the archive's transfer.
        server.Set(folder + world.archiveName, {200, archive, c.behaviour});
        server.Set(folder + world.archiveName + QStringLiteral(".sig"),
                   testsupport::ReadFile(world.ReleaseFolder() + QLatin1Char('/') +
                                         world.archiveName + QStringLiteral(".sig")));
        ASSERT_TRUE(world.AddTask(server.Url(folder)));
        // Declared outside the if so that the lock is still held while the updater runs.
        platform::FileLock running;
        if (c.holdLock) {
            // The same folder the updater works out from XDG_DATA_HOME, so both processes meet at
            // one lock file.
            const QString data = QDir(world.data).filePath(platform::BundleIdentifier());
            QDir().mkpath(data);
            // A shared lock hinders only one who asks for an exclusive lock, so exit code 8 also
            // shows that the updater wants the program's lock for itself.
            ASSERT_TRUE(running.Lock(platform::InstanceLockPath(data),
                                     platform::FileLock::Mode::Shared, 0));
        }
        const QByteArray before = world.RootHash();
        const UpdaterRun run = RunUpdater(world, server.Url(folder));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(world.RootHash(), before);
        EXPECT_TRUE(world.TaskPending());
        EXPECT_TRUE(world.BesideRoot().isEmpty()) << world.BesideRoot().join(' ').toStdString();
    }
}

TEST(UpdaterEndToEnd, WhatAKilledRunLeftIsMendedAndTheUpdateInstalled) {
    World world;
    world.PublishRelease(QStringLiteral("2.1.3"));
    PythonHttpServer server(world.served);
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(world.AddTask(Base(server)));
    // Killed between the two renames: the installation aside under its
    // marked name, a staging folder with a half-unpacked tree.
    const QString parent = QFileInfo(world.root).absolutePath();
    // The whole folder moves, install.json included, and that file is what lets the next run know
    // it as a previous copy.
    ASSERT_TRUE(QDir().rename(world.root, parent + QStringLiteral("/.Marquillo-previous-4242")));
    // Just an empty bin, which could not pass for an installation. It must be gone at the end,
    // along with the previous copy.
    QDir().mkpath(parent + QStringLiteral("/.Marquillo-staging-Ab12Cd/Marquillo/bin"));

    const UpdaterRun run = RunUpdater(world, Base(server));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(testsupport::ReadFile(world.root + QStringLiteral("/NEW")),
              QByteArray("new in 2.1.3"));
    EXPECT_TRUE(world.BesideRoot().isEmpty()) << world.BesideRoot().join(' ').toStdString();
    EXPECT_FALSE(world.TaskPending());
}

TEST(UpdaterEndToEnd, ATaskForAnotherServerOrNoMarkedRootIsRefused) {
    World world;
    world.PublishRelease(QStringLiteral("2.1.3"));
    PythonHttpServer server(world.served);
    ASSERT_TRUE(server.IsRunning());
    // The task names a server other than the updater's own.
    ASSERT_TRUE(world.AddTask(QStringLiteral("https://elsewhere.invalid/CORVELLE_UPDATE/")));
    const QByteArray before = world.RootHash();
    EXPECT_EQ(RunUpdater(world, Base(server)).exitCode, 3);
    EXPECT_EQ(world.RootHash(), before);
    EXPECT_TRUE(server.Log().isEmpty()); // nothing was downloaded
    // A malformed task text.
    ASSERT_TRUE(world.AddTask(Base(server), QStringLiteral("2.1.3%../x.tar.gz%x")));
    EXPECT_EQ(RunUpdater(world, Base(server)).exitCode, 3);
    // No task database at all: nothing to do.
    QFile::remove(world.TaskDatabase());
    EXPECT_EQ(RunUpdater(world, Base(server)).exitCode, 0);
    EXPECT_EQ(world.RootHash(), before);
}
