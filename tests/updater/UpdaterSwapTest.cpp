// The updater inside its own process, where renames can be made to fail
// (tests run as root, so permissions cannot): on a file system that cannot
// exchange two folders, a failed rename-in puts the previous installation
// back, and a failed restore keeps the previous copy beside the root and says
// where it is. A run from a home folder whose installation cannot be staged,
// a malformed task, and File > Quit. The wait for a running Marquillo, a run
// killed after the swap, a second updater, and the menus' language. And the
// other platform's installer branch, with the exit codes of real processes.

#include "EventLoopWait.h"
#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"
#include "UpdaterFixture.h"
#include "WithoutPermissionOverride.h"
#include "common/UpdateServer.h"
#include "controls/AlertModule.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/Updater_DB.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdaterApp.h"
#include "updater/WinShellInstaller.h"
#include "updater/wUpdater.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

using testsupport::LoopbackHttpServer;
using testsupport::ScopedEnv;
using updater::ExitCode;

namespace {

int RealRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

// The updater's world in this process: its folders, its server, its task,
// and the message boxes answered and kept.
struct InProcess {
    // Members are initialised in the order they stand here. world, server and folder must stay
    // above the ScopedEnv members, whose initialisers read world.data, world.cache and
    // server.Url(folder).
    updatertest::World world;
    LoopbackHttpServer server;
    const QString folder = QStringLiteral("/CORVELLE_UPDATE/");
    ScopedEnv data{"XDG_DATA_HOME", world.data};
    ScopedEnv cache{"XDG_CACHE_HOME", world.cache};
    ScopedEnv base{"MARQUILLO_UPDATE_BASE_URL", server.Url(folder)};
    ScopedEnv delay{"MARQUILLO_UPDATER_DELAY", QStringLiteral("0")};
    // The texts of the message boxes in the order they came up. contains() on this list compares
    // whole entries, so a test that looks for a message asks for its exact text and not for a part
    // of it.
    QStringList shown;
    // Read while the object is built, before a run can change the current folder, so the
    // destructor has a folder to go back to that outlives the scratch folder.
    const QString startedIn = QDir::currentPath();

    InProcess() {
        // The version has to agree with world.archiveName, Marquillo-2.1.3.tar.gz, under which the
        // archive and its signature are served below.
        const QByteArray archive = world.PublishRelease(QStringLiteral("2.1.3"));
        server.Set(folder + world.archiveName, archive);
        server.Set(folder + world.archiveName + QStringLiteral(".sig"),
                   testsupport::ReadFile(world.ReleaseFolder() + QLatin1Char('/') +
                                         world.archiveName + QStringLiteral(".sig")));
        world.AddTask(server.Url(folder));
        // Each box is answered with Cancel, so a run gets past its messages without a user, and
        // the question about starting Marquillo again is not agreed to. The lambda keeps this
        // object's address, which is why the destructor has to take it out again.
        AlertModule::SetResponder([this](int, const QString& message, const QString&) {
            shown << message;
            return AlertModule::kCancelButton;
        });
    }
    ~InProcess() {
        AlertModule::SetResponder({});
        QDir::setCurrent(startedIn); // the updater works in the world's cache, which goes
    }

    // The pending task read as a run starts, without the run itself.
    void ReadTask(updater::App& app) {
        // With an OnQuit that does nothing, the end of a run is seen through app.QuitCode alone,
        // and the test process carries on.
        app.OnQuit = [](ExitCode) {};
        ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(app.UpdaterDB), Updater_DB::OpenResult::Opened);
        QString error;
        app.MyTask = Updater_DB::UpdaterReadTask(*app.UpdaterDB, &error);
        // A failed ASSERT leaves just this function, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with an app that
        // has no task.
        ASSERT_TRUE(app.MyTask);
    }

    // Event_Open may return before the update has ended, so the rest runs inside WaitUntil until
    // QuitCode is set. If 60 seconds pass first, the result is an empty optional, which equals no
    // ExitCode and so fails the caller's comparison.
    std::optional<ExitCode> RunUpdater(updater::App& app) {
        app.OnQuit = [](ExitCode) {};
        app.Event_Open();
        fixtures::WaitUntil([&app] { return app.QuitCode.has_value(); }, 60000);
        return app.QuitCode;
    }

    // Starts `app` and runs it until its window waits for Marquillo to quit
    // (or it ended); its window.
    updater::wUpdater* RunUntilWaiting(updater::App& app) {
        // The window is null when Event_Open showed none. After the 60 second limit it is returned
        // as well, so callers check both the pointer and QuitCode before they rely on a waiting
        // updater. They also take the window over in a unique_ptr.
        app.OnQuit = [](ExitCode) {};
        app.Event_Open();
        updater::wUpdater* window = Window();
        if (window)
            fixtures::WaitUntil(
                [&] {
                    // The run may end without ever waiting, and QuitCode stops the wait in that
                    // case too instead of using up the full time.
                    return app.QuitCode ||
                           window->STMessage()->text() == updater::wUpdater::kWaitingForMarquillo();
                },
                60000);
        return window;
    }

    // The updater window shown, if any.
    static updater::wUpdater* Window() {
        // Takes the first visible updater window it meets, so a window left open by an earlier run
        // in this process could be found instead. The tests that use the result delete it when
        // they are done.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<updater::wUpdater*>(widget);
                window && window->isVisible())
                return window;
        return nullptr;
    }

    // Compares the content of NEW, which the release adds to the copy of the 2.1.2 root, so a true
    // result means that the new tree stands at the root's path.
    bool NewInstalled() const {
        return testsupport::ReadFile(world.root + QStringLiteral("/NEW")) == "new in 2.1.3";
    }
};

// A running Marquillo, as far as the updater can tell: the instance lock,
// held shared.
struct RunningMarquillo {
    // Held as long as this object lives. Tests keep the object in a unique_ptr and reset it to let
    // Marquillo "quit" at a moment they choose.
    platform::FileLock lock;
    RunningMarquillo() {
        // Built after InProcess in the tests, so that XDG_DATA_HOME already points into the world
        // when the lock's path is worked out. Otherwise the updater and this lock might not meet
        // on the same file.
        EXPECT_TRUE(lock.Lock(platform::InstanceLockPath(platform::DataFolder()),
                              platform::FileLock::Mode::Shared, 0));
    }
};

} // namespace

// The swap is forced onto its path of two renames, of which the second fails. The root is moved
// aside, the move from the staging folder into its place gets EXDEV, and moving the previous copy
// back succeeds because its source is not a staging path.
TEST(UpdaterSwap, AFailedRenameInPutsThePreviousInstallationBack) {
    InProcess run;
    const QByteArray before = run.world.RootHash();
    updater::App app;
    // An error from Exchange stands for a file system without a one-step exchange and makes the
    // installer fall back to Rename.
    app.Ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
    app.Ops.Rename = [](const QString& from, const QString& to) {
        return from.contains(QStringLiteral(".Marquillo-staging-")) ? EXDEV : RealRename(from, to);
    };
    EXPECT_EQ(run.RunUpdater(app), ExitCode::Swap);
    // The hash covers names, contents and link texts, so a partly restored tree would show.
    // Together with the empty BesideRoot below, it means that neither a staging folder nor a
    // previous copy was left behind.
    EXPECT_EQ(run.world.RootHash(), before);
    // The task has to stay pending after a failed swap, or a later run would find nothing to do.
    EXPECT_TRUE(run.world.TaskPending());
    EXPECT_TRUE(run.world.BesideRoot().isEmpty()) << run.world.BesideRoot().join(' ').toStdString();
    EXPECT_TRUE(run.shown.contains(Updater_DB::kUpdaterError()));
    EXPECT_EQ(run.world.Starts(), 0);
}

// Here both the move of the new version into place and the move back of the old one fail, since
// both have the root as their target. The first rename, which takes the root aside, still works,
// so the old installation survives under another name.
TEST(UpdaterSwap, AFailedRestoreKeepsThePreviousCopyAndSaysWhere) {
    InProcess run;
    const QByteArray before = run.world.RootHash();
    updater::App app;
    app.Ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
    app.Ops.Rename = [](const QString& from, const QString& to) {
        // The target decides. A path ending in /Marquillo is the root and gets EIO, while one such
        // as opt/.Marquillo-previous-… does not end that way and is really renamed.
        const bool intoRoot = to.endsWith(QStringLiteral("/Marquillo"));
        return intoRoot ? EIO : RealRename(from, to);
    };
    EXPECT_EQ(run.RunUpdater(app), ExitCode::RestoreFailed);
    EXPECT_FALSE(QFileInfo::exists(run.world.root));
    const QStringList beside = run.world.BesideRoot();
    // Exactly one entry means that the staging folder was cleaned up although the restore failed,
    // and that the previous copy was spared by that cleaning. It is an ASSERT because beside[0] is
    // read next.
    ASSERT_EQ(beside.size(), 1) << beside.join(' ').toStdString();
    EXPECT_TRUE(beside[0].startsWith(QStringLiteral(".Marquillo-previous-")));
    // absolutePath() of the root gives the folder that contains it, which is where the copy lies.
    const QString kept = QFileInfo(run.world.root).absolutePath() + QLatin1Char('/') + beside[0];
    EXPECT_EQ(testsupport::ReadFile(kept + QStringLiteral("/share/marquillo/help.txt")),
              QByteArray("help of 2.1.2"));
    EXPECT_TRUE(run.shown.contains(QStringLiteral("The previous version is kept in ") + kept));
    // Put back by hand, the kept copy is the installation as it was.
    ASSERT_EQ(RealRename(kept, run.world.root), 0);
    EXPECT_EQ(run.world.RootHash(), before);
    EXPECT_TRUE(run.world.TaskPending());
}

// The run starts with a home folder as its current folder and fails at staging. Relative paths
// used while extracting or cleaning up would hit the user's files, so the listing of that folder
// is compared before and after.
TEST(UpdaterSwap, ARunFromAHomeFolderBesideAnInstallationItCannotStageKeepsEveryFile) {
    InProcess run;
    const QString home = run.world.scratch.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/Documents"));
    // One file at the top and one in a subfolder, so that a loss at either depth shows in the
    // listing.
    for (const QString& name :
         {QStringLiteral("note.txt"), QStringLiteral("Documents/brief.pdf")}) {
        QFile file(home + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    // Lists files and folders at every depth, hidden ones included, so something added is noticed
    // as well as something removed. QDirIterator promises no order, hence the sort before two
    // listings are compared.
    const auto files = [&home] {
        QStringList found;
        QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    };
    const QStringList before = files();
    const QByteArray rootBefore = run.world.RootHash();
    const QString parent = QFileInfo(run.world.root).absolutePath();
    const QString started = QDir::currentPath();
    QDir::setCurrent(home);
    // The installation's parent belongs to another user, as far as this
    // thread is concerned (also as root).
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
    // Kept outside the block so that the permissions and the current folder are put back before
    // the results are checked.
    std::optional<ExitCode> code;
    QString workedIn;
    {
        // Limited to this block, with the app inside it, so that the lines after it run with the
        // usual rights again.
        const fixtures::WithoutPermissionOverride asAnyUser;
        updater::App app;
        code = run.RunUpdater(app);
        workedIn = QDir::currentPath();
    }
    // Write permission on the parent is needed again for the scratch folder to be removed, since
    // deleting the root changes the folder that holds it.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(started);
    EXPECT_EQ(code, ExitCode::Extract);
    EXPECT_EQ(files(), before);
    // The run had left the home folder for the updater's own cache folder by the time it ended,
    // which keeps its relative paths away from the user's files.
    EXPECT_EQ(workedIn, UpdateServer::CacheFolder());
    EXPECT_EQ(run.world.RootHash(), rootBefore);
    EXPECT_TRUE(run.world.TaskPending());
    EXPECT_TRUE(run.shown.contains(Updater_DB::kErrorExtracting()));
    // The downloaded archive does not stay in the work folder after the failure.
    EXPECT_FALSE(QFileInfo::exists(UpdateServer::UpdaterWorkFolder() + QLatin1Char('/') +
                                   run.world.archiveName));
}

// Every case spoils one thing in an otherwise good task and gets a world of its own, so no case
// sees the database or the messages of another.
TEST(UpdaterSwap, AMalformedTaskEndsAtOnceWithoutAWindow) {
    struct Case {
        const char* name;
        const char* sql; // applied to the pending task
    };
    // The statements need no WHERE, since the world's database holds a single task. The third path
    // lacks the leading slash, which makes it depend on the current folder.
    const Case cases[] = {
        {"row id 0", "UPDATE Task SET Id = 0"},
        {"a text of two fields", "UPDATE Task SET TaskName = '2.1.3%x.tar.gz'"},
        {"a relative installation path", "UPDATE Task SET PathToApp = 'opt/Marquillo'"},
        {"no installation path", "UPDATE Task SET PathToApp = ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InProcess run;
        {
            // The connection lives in a block of its own, so it is closed before the app opens the
            // same database and reads the changed row.
            std::unique_ptr<platform::SqlDatabase> db;
            ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(db, run.world.TaskDatabase()),
                      Updater_DB::OpenResult::Opened);
            ASSERT_TRUE(db->SQLExecute(QString::fromLatin1(c.sql)));
        }
        // Each visible updater window adds 1 and any other widget adds 0, as the condition is a
        // bool.
        const auto windows = [] {
            int shownWindows = 0;
            for (const QWidget* widget : QApplication::topLevelWidgets())
                shownWindows +=
                    qobject_cast<const updater::wUpdater*>(widget) && widget->isVisible();
            return shownWindows;
        };
        // Windows from earlier tests in this process may still be open, so the count is compared
        // with this one and not with zero.
        const int windowsBefore = windows();
        updater::App app;
        app.OnQuit = [](ExitCode) {};
        app.Event_Open();
        // Decided before Event_Open returned, with no window opened.
        EXPECT_EQ(app.QuitCode, ExitCode::BadTask);
        EXPECT_TRUE(run.shown.contains(Updater_DB::kTaskIncorrect()));
        EXPECT_EQ(windows(), windowsBefore);
    }
}

// The window is built directly on a task that was read but not run, so the quit action is tried
// before the update sequence has begun.
TEST(UpdaterSwap, QuitWhileTheTaskIsPendingSaysSo) {
    InProcess run;
    updater::App app;
    ASSERT_NO_FATAL_FAILURE(run.ReadTask(app));
    updater::wUpdater window(app);
    // Found by its object name, which does not change with the language of the menus as its
    // caption does.
    auto* quit = window.findChild<QAction*>(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_EQ(app.QuitCode, ExitCode::UserQuit);
    // Follows from the line above as long as the two codes differ, and so guards against both
    // being given the same value. A caller must be able to tell a quit from a finished update.
    EXPECT_NE(app.QuitCode, ExitCode::Done);
    EXPECT_FALSE(window.Timer1()->isActive()); // nothing of the sequence follows
    EXPECT_TRUE(run.world.TaskPending());
}

// Four ways out of the same wait. Two are the user's, one is the release of the lock, and one is
// the time limit. Of these, just the release of the lock may lead to an installed version.
TEST(UpdaterSwap, WhileMarquilloRunsTheWindowWaitsAndKeepsAnswering) {
    enum class End { Menu, CloseButton, MarquilloQuits, MarquilloStays };
    struct Case {
        const char* name;
        End end;
        // With 60 seconds the limit does not run out before the test acts. With 1 second it runs
        // out by itself, which is the whole of the last case.
        const char* waitSeconds;
        ExitCode code;
    };
    const Case cases[] = {
        {"File > Quit", End::Menu, "60", ExitCode::UserQuit},
        {"the close button", End::CloseButton, "60", ExitCode::UserQuit},
        {"Marquillo quits", End::MarquilloQuits, "60", ExitCode::Done},
        {"Marquillo keeps running", End::MarquilloStays, "1", ExitCode::Lock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InProcess run;
        const ScopedEnv wait{"MARQUILLO_UPDATER_LOCK_WAIT", QString::fromLatin1(c.waitSeconds)};
        // The lock has to be held before the updater starts, or the swap would go through without
        // waiting.
        auto marquillo = std::make_unique<RunningMarquillo>();
        const QByteArray before = run.world.RootHash();
        updater::App app;
        // Declared after app, so the window is destroyed before the app it was built on.
        std::unique_ptr<updater::wUpdater> window(run.RunUntilWaiting(app));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(
            window->TfResult()->toPlainText().contains(updater::wUpdater::kWaitingForMarquillo()));
        // Left out for the case with the limit of 1 second, which may already be over when this
        // line is reached.
        if (c.end != End::MarquilloStays) {
            ASSERT_FALSE(app.QuitCode); // still waiting, and answering
        }
        switch (c.end) {
        case End::Menu:
            window->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
            break;
        case End::CloseButton:
            window->close();
            break;
        case End::MarquilloQuits:
            // Destroying the object gives up the shared lock, which the updater sees as Marquillo
            // having quit.
            marquillo.reset();
            break;
        case End::MarquilloStays:
            break;
        }
        ASSERT_TRUE(fixtures::WaitUntil([&app] { return app.QuitCode.has_value(); }, 60000));
        EXPECT_EQ(app.QuitCode, c.code);
        // However the wait ended, its timer must be stopped, or it could fire again and carry on
        // with a run that has already given its code.
        EXPECT_FALSE(window->findChild<QTimer*>(QStringLiteral("LockTimer"))->isActive());
        // The checks below hang on this one value. Done goes with a new tree and a finished task,
        // and the other codes go with an untouched root and a pending task.
        const bool installed = c.code == ExitCode::Done;
        EXPECT_EQ(run.NewInstalled(), installed);
        if (!installed) {
            EXPECT_EQ(run.world.RootHash(), before);
        }
        EXPECT_EQ(run.world.TaskPending(), !installed);
        EXPECT_TRUE(run.world.BesideRoot().isEmpty())
            << run.world.BesideRoot().join(' ').toStdString();
        // Neither a quit nor the time limit may be reported as the general updater error.
        EXPECT_FALSE(run.shown.contains(Updater_DB::kUpdaterError()));
        if (c.end == End::MarquilloStays) {
            // The reason, in the message and on the status line.
            EXPECT_TRUE(run.shown.contains(updater::wUpdater::kMarquilloStillRunning()));
            EXPECT_EQ(window->STMessage()->text(), updater::wUpdater::kMarquilloStillRunning());
        }
    }
}

// An exception thrown out of a file operation stands for the kill: it leaves Install right after
// the new version came into place, before the task could be marked done. A second, ordinary run
// must then recognise that state and finish it.
TEST(UpdaterSwap, ARunKilledAfterTheSwapIsSettledByTheNextRunWithoutADownload) {
    struct Killed {};
    struct Case {
        const char* name;
        bool exchange; // one step, or two renames
    };
    const Case cases[] = {{"exchanged in one step", true}, {"two renames", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InProcess run;
        {
            // Filled with the system's operations first, so that the replacements below can call
            // the real exchange.
            updater::FileOps ops = updater::WithSystemDefaults({});
            int renames = 0;
            if (c.exchange) {
                // The real exchange is copied into the lambda before ops.Exchange is overwritten.
                // Through a reference to ops, the lambda would call itself without end.
                ops.Exchange = [exchange = ops.Exchange](const QString& a, const QString& b) {
                    // A failed exchange is handed on and not taken for a kill. The installer then
                    // handles the error, and the throw below is not reached.
                    if (const int error = exchange(a, b); error != 0)
                        return error;
                    throw Killed{}; // the new version in place, the task not yet done
                };
            } else {
                ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
                ops.Rename = [&renames](const QString& from, const QString& to) {
                    // Counts successful renames. The first, taking the root aside, makes renames 1
                    // and returns 0; the second, moving the new tree in, makes it 2 and falls
                    // through to the throw. A failed rename returns before the count goes up.
                    if (const int error = RealRename(from, to); error != 0 || ++renames < 2)
                        return error;
                    throw Killed{};
                };
            }
            // The installer is used without an App, so nothing here touches the task or asks the
            // server. It reads the published archive straight from the release folder.
            updater::UpdateInstaller killed(run.world.root, QStringLiteral("2.1.3"), ops);
            killed.LockWaitMs = 2000;
            EXPECT_THROW(killed.Install(run.world.ArchivePath(), run.world.Signature()), Killed);
        }
        ASSERT_TRUE(run.NewInstalled());
        // Something has to be left over for the next run to clear away, or the empty BesideRoot
        // asked for later would prove nothing.
        ASSERT_FALSE(run.world.BesideRoot().isEmpty()); // the previous tree, the staging folder
        ASSERT_TRUE(run.world.TaskPending());
        updater::App app;
        EXPECT_EQ(run.RunUpdater(app), ExitCode::Done);
        EXPECT_FALSE(run.world.TaskPending());
        EXPECT_TRUE(run.NewInstalled());
        EXPECT_TRUE(run.world.BesideRoot().isEmpty())
            << run.world.BesideRoot().join(' ').toStdString();
        // The server keeps the requests it got. None may have come in, since the version the task
        // asks for is already in place.
        EXPECT_TRUE(run.server.Requests().isEmpty())
            << run.server.Requests().join(' ').toStdString();
        EXPECT_TRUE(run.shown.contains(Updater_DB::kInstallDoneRelauch()));
        // Takes over the window of this run, so that it is gone before the next case looks for
        // one.
        const std::unique_ptr<updater::wUpdater> window(InProcess::Window());
    }
}

// The first updater is held at its wait with a finished staging folder beside the root. A second
// one that treated this folder as the leftover of a dead run would delete it under the first, so
// the second must give way before it clears anything.
TEST(UpdaterSwap, ASecondUpdaterEndsAtOnceAndLeavesTheFirstOneItsStaging) {
    InProcess run;
    const ScopedEnv wait{"MARQUILLO_UPDATER_LOCK_WAIT", QStringLiteral("60")};
    auto marquillo = std::make_unique<RunningMarquillo>();
    updater::App first;
    std::unique_ptr<updater::wUpdater> window(run.RunUntilWaiting(first));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(first.QuitCode);
    // Kept to compare by name, so that a folder removed and made again under another name would be
    // noticed too.
    const QStringList staged = run.world.BesideRoot();
    ASSERT_EQ(staged.size(), 1); // the first one's staging folder, the new tree in it
    // The second one, as a process of its own on the same task.
    QProcess second;
    // The process gets the world's environment, so it works on the same task, folders and server
    // as the first one.
    second.setProcessEnvironment(run.world.Environment(run.server.Url(run.folder)));
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/marquillo-updater"),
                 QStringList());
    // waitForFinished runs no event loop, so the first updater's timers stand still until the
    // second process has ended.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), static_cast<int>(ExitCode::AnotherUpdater));
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError())
                    .contains(updater::wUpdater::kAnotherUpdater()));
    // The same single entry as before the second updater started.
    EXPECT_EQ(run.world.BesideRoot(), staged);
    EXPECT_TRUE(run.world.TaskPending());
    // The first one goes on once Marquillo quits.
    marquillo.reset();
    // That the first run still ends with Done shows that its staged tree was usable after the
    // second one had come and gone.
    ASSERT_TRUE(fixtures::WaitUntil([&first] { return first.QuitCode.has_value(); }, 60000));
    EXPECT_EQ(first.QuitCode, ExitCode::Done);
    EXPECT_TRUE(run.NewInstalled());
    EXPECT_FALSE(run.world.TaskPending());
    EXPECT_TRUE(run.world.BesideRoot().isEmpty());
}

// The captions are compared as one flat list, each menu's title followed by its entries, so their
// order and number are checked along with their words.
TEST(UpdaterMenu, TheCaptionsFollowTheUsersLanguage) {
    const QStringList english = {"&File", "Quit",  "Edit",  "Undo",      "Cut",
                                 "&Copy", "Paste", "Clear", "Select All"};
    const QStringList french = {"&Fichier", "Quitter", "Edition",
                                "Annuler",  "Couper",  "&Copier",
                                "Coller",   "Effacer", QStringLiteral("Tout Sélectionner")};
    struct Case {
        const char* locale;
        // A reference to one of the two lists above, which have to outlive the table.
        const QStringList& captions;
    };
    // The language decides and not the country, so fr_CA reads like fr_FR. A language without
    // texts of its own, such as de_DE, and the C locale get English.
    const Case cases[] = {
        {"en_US", english}, {"en_GB", english}, {"de_DE", english},
        {"fr_FR", french},  {"fr_CA", french},  {"C", english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const updater::MainMenuBar bar(nullptr, QLocale(QString::fromLatin1(c.locale)));
        QStringList captions;
        for (const QAction* title : bar.actions()) {
            captions << title->text();
            // Separators are skipped because they have no caption and would put empty strings
            // between the expected ones.
            for (const QAction* item : title->menu()->actions())
                if (!item->isSeparator())
                    captions << item->text();
        }
        EXPECT_EQ(captions, c.captions);
        const auto* quit = bar.findChild<QAction*>(QStringLiteral("FileQuit"));
        ASSERT_NE(quit, nullptr);
        // The shortcut is the same in every language, although the caption beside it changes.
        EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    }
}

// Two real programs take the installer's place: /bin/false ends with exit code 1 and /bin/true
// with 0. The first must leave the task pending with an error, the second must finish it and ask
// about starting Marquillo again.
TEST(UpdaterWinBranch, OnlyAnInstallerThatSucceededMarksTheTaskDone) {
    struct Case {
        const char* program;
        ExitCode code;
        bool pending;
        bool relaunchAsked;
    };
    const Case cases[] = {{"/bin/false", ExitCode::Install, true, false},
                          {"/bin/true", ExitCode::Done, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        InProcess run;
        updater::App app;
        ASSERT_NO_FATAL_FAILURE(run.ReadTask(app));
        updater::wUpdater window(app);
        auto* installer = new updater::WinShellInstaller(&window);
        // The window and the installer are linked by hand in both directions, since the test
        // starts the program itself instead of letting the update sequence do it.
        installer->MyWindow = &window;
        window.MyWinShellInstaller = installer;
        installer->start(QString::fromLatin1(c.program), {});
        // The process has to be over before WinShellCompleted is called, because the outcome
        // depends on how it ended.
        ASSERT_TRUE(installer->waitForFinished(10000));
        window.WinShellCompleted();
        EXPECT_EQ(app.QuitCode, c.code);
        EXPECT_EQ(run.world.TaskPending(), c.pending);
        // Compares two bools, so a question asked after a failed installation is an error just
        // like one missing after a success.
        EXPECT_EQ(run.shown.contains(Updater_DB::kInstallDoneRelauch()), c.relaunchAsked);
        if (c.pending) {
            EXPECT_EQ(window.STMessage()->text(), Updater_DB::kErrorInstall());
        }
    }
}
