// The swap inside the updater's own process, where renames can be made to
// fail (tests run as root, so permissions cannot): a failed rename-in puts
// the previous installation back; a failed restore keeps the previous copy
// beside the root and says where it is. And the other platform's installer
// branch, with the exit codes of real processes.

#include "EventLoopWait.h"
#include "LoopbackHttpServer.h"
#include "ScopedEnv.h"
#include "UpdateFixtures.h"
#include "UpdaterFixture.h"
#include "controls/AlertModule.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/Updater_DB.h"
#include "updater/UpdaterApp.h"
#include "updater/WinShellInstaller.h"
#include "updater/wUpdater.h"

#include <QDir>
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
        app.OnQuit = [](ExitCode) {};
        ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(app.UpdaterDB), Updater_DB::OpenResult::Opened);
        QString error;
        app.MyTask = Updater_DB::UpdaterReadTask(*app.UpdaterDB, &error);
        ASSERT_TRUE(app.MyTask);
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
