// The updater inside its own process, where renames can be made to fail
// (tests run as root, so permissions cannot): on a file system that cannot
// exchange two folders, a failed rename-in puts the previous installation
// back, and a failed restore keeps the previous copy beside the root and says
// where it is. A run from a home folder whose installation cannot be staged,
// a malformed task, and File > Quit. And the other platform's installer
// branch, with the exit codes of real processes.

#include "EventLoopWait.h"
#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "UpdateFixtures.h"
#include "UpdaterFixture.h"
#include "WithoutPermissionOverride.h"
#include "common/UpdateServer.h"
#include "controls/AlertModule.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/Updater_DB.h"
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

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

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
    updatertest::World world;
    LoopbackHttpServer server;
    const QString folder = QStringLiteral("/CORVELLE_UPDATE/");
    ScopedEnv data{"XDG_DATA_HOME", world.data};
    ScopedEnv cache{"XDG_CACHE_HOME", world.cache};
    ScopedEnv base{"MARQUILLO_UPDATE_BASE_URL", server.Url(folder)};
    ScopedEnv delay{"MARQUILLO_UPDATER_DELAY", QStringLiteral("0")};
    QStringList shown;

    InProcess() {
        const QByteArray archive = world.PublishRelease(QStringLiteral("2.1.3"));
        server.Set(folder + world.archiveName, archive);
        server.Set(folder + world.archiveName + QStringLiteral(".sig"),
                   testsupport::ReadFileBytes(world.ReleaseFolder() + QLatin1Char('/') +
                                              world.archiveName + QStringLiteral(".sig")));
        world.AddTask(server.Url(folder));
        AlertModule::SetResponder([this](int, const QString& message, const QString&) {
            shown << message;
            return AlertModule::kCancelButton;
        });
    }
    ~InProcess() { AlertModule::SetResponder({}); }

    // The pending task read as a run starts, without the run itself.
    void ReadTask(updater::App& app) {
        app.OnQuit = [](ExitCode) {};
        ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(app.UpdaterDB), Updater_DB::OpenResult::Opened);
        QString error;
        app.MyTask = Updater_DB::UpdaterReadTask(*app.UpdaterDB, &error);
        ASSERT_TRUE(app.MyTask);
    }

    std::optional<ExitCode> RunUpdater(updater::App& app) {
        app.OnQuit = [](ExitCode) {};
        app.Event_Open();
        fixtures::WaitUntil([&app] { return app.QuitCode.has_value(); }, 60000);
        return app.QuitCode;
    }
};

} // namespace

TEST(UpdaterSwap, AFailedRenameInPutsThePreviousInstallationBack) {
    InProcess run;
    const QByteArray before = run.world.RootHash();
    updater::App app;
    app.Ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
    app.Ops.Rename = [](const QString& from, const QString& to) {
        return from.contains(QStringLiteral(".Marquillo-staging-")) ? EXDEV : RealRename(from, to);
    };
    EXPECT_EQ(run.RunUpdater(app), ExitCode::Swap);
    EXPECT_EQ(run.world.RootHash(), before);
    EXPECT_TRUE(run.world.TaskPending());
    EXPECT_TRUE(run.world.BesideRoot().isEmpty()) << run.world.BesideRoot().join(' ').toStdString();
    EXPECT_TRUE(run.shown.contains(Updater_DB::kUpdaterError()));
    EXPECT_EQ(run.world.Starts(), 0);
}

TEST(UpdaterSwap, AFailedRestoreKeepsThePreviousCopyAndSaysWhere) {
    InProcess run;
    const QByteArray before = run.world.RootHash();
    updater::App app;
    app.Ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
    app.Ops.Rename = [](const QString& from, const QString& to) {
        const bool intoRoot = to.endsWith(QStringLiteral("/Marquillo"));
        return intoRoot ? EIO : RealRename(from, to);
    };
    EXPECT_EQ(run.RunUpdater(app), ExitCode::RestoreFailed);
    EXPECT_FALSE(QFileInfo::exists(run.world.root));
    const QStringList beside = run.world.BesideRoot();
    ASSERT_EQ(beside.size(), 1) << beside.join(' ').toStdString();
    EXPECT_TRUE(beside[0].startsWith(QStringLiteral(".Marquillo-previous-")));
    const QString kept = QFileInfo(run.world.root).absolutePath() + QLatin1Char('/') + beside[0];
    EXPECT_EQ(testsupport::ReadFileBytes(kept + QStringLiteral("/share/marquillo/help.txt")),
              QByteArray("help of 2.1.2"));
    EXPECT_TRUE(run.shown.contains(QStringLiteral("The previous version is kept in ") + kept));
    // Put back by hand, the kept copy is the installation as it was.
    ASSERT_EQ(RealRename(kept, run.world.root), 0);
    EXPECT_EQ(run.world.RootHash(), before);
    EXPECT_TRUE(run.world.TaskPending());
}

TEST(UpdaterSwap, ARunFromAHomeFolderBesideAnInstallationItCannotStageKeepsEveryFile) {
    InProcess run;
    const QString home = run.world.scratch.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/Documents"));
    for (const QString& name :
         {QStringLiteral("note.txt"), QStringLiteral("Documents/brief.pdf")}) {
        QFile file(home + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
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
    std::optional<ExitCode> code;
    QString workedIn;
    {
        const fixtures::WithoutPermissionOverride asAnyUser;
        updater::App app;
        code = run.RunUpdater(app);
        workedIn = QDir::currentPath();
    }
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(started);
    EXPECT_EQ(code, ExitCode::Extract);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(workedIn, UpdateServer::CacheFolder());
    EXPECT_EQ(run.world.RootHash(), rootBefore);
    EXPECT_TRUE(run.world.TaskPending());
    EXPECT_TRUE(run.shown.contains(Updater_DB::kErrorExtracting()));
    EXPECT_FALSE(QFileInfo::exists(UpdateServer::UpdaterWorkFolder() + QLatin1Char('/') +
                                   run.world.archiveName));
}

TEST(UpdaterSwap, AMalformedTaskEndsAtOnceWithoutAWindow) {
    struct Case {
        const char* name;
        const char* sql; // applied to the pending task
    };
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
            std::unique_ptr<platform::SqlDatabase> db;
            ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(db, run.world.TaskDatabase()),
                      Updater_DB::OpenResult::Opened);
            ASSERT_TRUE(db->SQLExecute(QString::fromLatin1(c.sql)));
        }
        const auto windows = [] {
            int shownWindows = 0;
            for (const QWidget* widget : QApplication::topLevelWidgets())
                shownWindows +=
                    qobject_cast<const updater::wUpdater*>(widget) && widget->isVisible();
            return shownWindows;
        };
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

TEST(UpdaterSwap, QuitWhileTheTaskIsPendingSaysSo) {
    InProcess run;
    updater::App app;
    ASSERT_NO_FATAL_FAILURE(run.ReadTask(app));
    updater::wUpdater window(app);
    auto* quit = window.findChild<QAction*>(QStringLiteral("FileQuit"));
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_EQ(app.QuitCode, ExitCode::UserQuit);
    EXPECT_NE(app.QuitCode, ExitCode::Done);
    EXPECT_FALSE(window.Timer1()->isActive()); // nothing of the sequence follows
    EXPECT_TRUE(run.world.TaskPending());
}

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
        installer->MyWindow = &window;
        window.MyWinShellInstaller = installer;
        installer->start(QString::fromLatin1(c.program), {});
        ASSERT_TRUE(installer->waitForFinished(10000));
        window.WinShellCompleted();
        EXPECT_EQ(app.QuitCode, c.code);
        EXPECT_EQ(run.world.TaskPending(), c.pending);
        EXPECT_EQ(run.shown.contains(Updater_DB::kInstallDoneRelauch()), c.relaunchAsked);
        if (c.pending) {
            EXPECT_EQ(window.STMessage()->text(), Updater_DB::kErrorInstall());
        }
    }
}
