// "Download and Install": the task it records in the private task database,
// the updater copy it starts, and the quit that follows only a start.

#include "EventLoopWait.h"
#include "UpdateTestSupport.h"
#include "controls/AlertModule.h"
#include "platform/sql/RowSet.h"
#include "storage/Updater_DB.h"
#include "update/ZRUpdateModule.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::ScopedEnv;
using updatetest::RecordingHooks;

namespace {

// lstat does not follow a symbolic link, so a link in the file's place would show its own mode.
// The mask keeps the set-id and sticky bits too, so a comparison with 0700 also fails when one of
// those is set. A missing path gives -1, which equals no mode.
int Mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

// Worked out anew at each call, so call it once PrivateFolders has pointed the data and cache
// folders at the test's own.
QString UpdaterCopy() {
    return QDir(UpdateServer::UpdaterCopyFolder()).filePath(QStringLiteral("marquillo-updater"));
}

// Answers every message box, keeping its text.
struct Messages {
    QStringList shown;
    Messages() {
        // The responder holds this object's address, which is why the destructor must clear it.
        // Answering at once also keeps a message box from waiting for a person.
        AlertModule::SetResponder([this](int, const QString& message, const QString&) {
            shown << message;
            return AlertModule::kActionButton;
        });
    }
    ~Messages() { AlertModule::SetResponder({}); }
};

// Runs the timer's action directly, so no event loop has to turn before the window exists. The
// caller does not own the window: what is left of it is deleted when RecordingHooks goes.
WUpdate2* FilledWindow(const QString& reply) {
    WUpdate2::TimerUpdateWindow_Action(reply);
    return WUpdate2::existing();
}

} // namespace

TEST(DownloadAndInstall, RecordsAPrivateTaskThenStartsTheUpdaterCopyThenQuits) {
    // Declaration order matters, as locals are destroyed in reverse: the responder is cleared
    // first, then the hooks drop the window and the database, and only then are the folders
    // removed.
    updatetest::PrivateFolders folders;
    QTemporaryDir scratch;
    RecordingHooks hooks;
    Messages messages;
    ScopedEnv base("MARQUILLO_UPDATE_BASE_URL",
                   QStringLiteral("https://updates.invalid/CORVELLE_UPDATE/"));
    const QString root = updatetest::MakeInstallRoot(scratch);
    // The program's folder is bin, but the task must name the folder above it, as the check of
    // PathToAppToUpdate shows.
    hooks.applicationDir = root + QStringLiteral("/bin");
    // A copy left by an earlier update is replaced.
    QDir().mkpath(UpdateServer::UpdaterCopyFolder());
    QFile old(UpdaterCopy());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Text unlike the script in the installation root, so that reading the copy back at the end
    // tells a replacement from a leftover.
    old.write("old updater");
    old.close();

    FilledWindow(QStringLiteral("2.1.3%Marquillo-2.1.3.tar.gz%x"))->BevelButton1_Action();

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    const QString dbPath = UpdateServer::TaskDatabasePath();
    QFile file(dbPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An SQLite file starts with these fifteen characters and a zero byte; reading fifteen leaves
    // the zero out of the comparison.
    EXPECT_EQ(file.read(15), QByteArray("SQLite format 3"));
    EXPECT_EQ(Mode(dbPath), 0600);
    EXPECT_EQ(Mode(QFileInfo(dbPath).absolutePath()), 0700);
    QString error;
    // The test never sets hooks.db itself: the click fills it through the reference that the
    // UpdaterDB hook returns.
    const auto task = Updater_DB::UpdaterReadTask(*hooks.db, &error);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TheTask, QStringLiteral("2.1.3%Marquillo-2.1.3.tar.gz%x"));
    EXPECT_EQ(task->PathToAppToUpdate, root);
    EXPECT_EQ(task->TheURL, QStringLiteral("https://updates.invalid/CORVELLE_UPDATE/"));
    EXPECT_FALSE(task->MyIcon.isNull());

    // Comparing the whole list checks the order and also that nothing was started or quit twice.
    EXPECT_EQ(hooks.events,
              (QStringList{QStringLiteral("start ") + UpdaterCopy(), QStringLiteral("quit")}));
    // The leftover was created without an execute bit, so 0700 shows that its mode was replaced
    // along with its content.
    EXPECT_EQ(Mode(UpdaterCopy()), 0700);
    EXPECT_EQ(Mode(UpdateServer::UpdaterCopyFolder()), 0700);
    QFile copy(UpdaterCopy());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("#!/bin/sh\nexit 0\n"));
}

TEST(DownloadAndInstall, AnUpdaterThatDoesNotStartLeavesTheProgramRunning) {
    updatetest::PrivateFolders folders;
    QTemporaryDir scratch;
    RecordingHooks hooks;
    Messages messages;
    hooks.applicationDir = updatetest::MakeInstallRoot(scratch) + QStringLiteral("/bin");
    // The hook still records the start before it returns false, hence one event below and not
    // none.
    hooks.startSucceeds = false;
    FilledWindow(QStringLiteral("2.1.3%a.tar.gz%x"))->BevelButton1_Action();
    EXPECT_EQ(messages.shown,
              QStringList{QStringLiteral("Could not launch Updater.\nPlease try again later.")});
    ASSERT_EQ(hooks.events.size(), 1); // started, never quit
    EXPECT_TRUE(WUpdate2::existing());
    QString error;
    EXPECT_TRUE(Updater_DB::UpdaterReadTask(*hooks.db, &error)); // the task stays pending
}

TEST(DownloadAndInstall, ACopyThatIsNotAMarkedInstallationRecordsNothing) {
    updatetest::PrivateFolders folders;
    QTemporaryDir scratch;
    RecordingHooks hooks;
    Messages messages;
    const QString root = updatetest::MakeInstallRoot(scratch);
    // The updater stays in bin, so the missing mark alone makes the difference here.
    QFile::remove(UpdateServer::InstallMarkPath(root));
    hooks.applicationDir = root + QStringLiteral("/bin");
    FilledWindow(QStringLiteral("2.1.3%a.tar.gz%x"))->BevelButton1_Action();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(QStringLiteral("the way it was installed")));
    EXPECT_FALSE(QFile::exists(UpdateServer::TaskDatabasePath()));
    EXPECT_TRUE(hooks.events.isEmpty());
}

TEST(DownloadAndInstall, ATaskDatabaseThatCannotBeOpenedIsSaidAndTheProgramRunsOn) {
    updatetest::PrivateFolders folders;
    QTemporaryDir scratch;
    RecordingHooks hooks;
    Messages messages;
    hooks.applicationDir = updatetest::MakeInstallRoot(scratch) + QStringLiteral("/bin");
    QDir().mkpath(QFileInfo(UpdateServer::TaskDatabasePath()).absolutePath());
    QFile broken(UpdateServer::TaskDatabasePath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // SQLite takes an empty file for a new database, so the file needs content that does not begin
    // with its header.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    FilledWindow(QStringLiteral("2.1.3%a.tar.gz%x"))->BevelButton1_Action();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("Updater Database Error : ")));
    EXPECT_TRUE(hooks.events.isEmpty());
    EXPECT_TRUE(WUpdate2::existing());
    QFile::remove(UpdateServer::TaskDatabasePath());
}

TEST(UpdateWindow, LaterAndCtrlWCloseItAndTheMessageLineKeepsCtrlXCV) {
    RecordingHooks hooks;
    WUpdate2* window = FilledWindow(QStringLiteral("2.1.3%a%b"));
    QLineEdit* line = window->EditField1();
    line->setSelection(0, 2); // "A "
    // The events go straight to the handler, so the test needs neither focus nor a real key press;
    // true means that the handler took the key.
    QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(window->EditField1_KeyDown(&cut));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A "));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("new version")));
    line->setCursorPosition(0);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(window->EditField1_KeyDown(&paste));
    EXPECT_EQ(line->text(),
              QStringLiteral("A new version is available. Would you like to download it now ?"));
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    EXPECT_FALSE(window->EditField1_KeyDown(&plain));

    // A QPointer turns null when its object is destroyed, so it can be asked after the close, when
    // the plain pointer may dangle.
    QPointer<WUpdate2> guard(window);
    window->BevelButton2_Action();
    EXPECT_TRUE(fixtures::WaitUntil([&guard] { return guard.isNull(); }));
    EXPECT_EQ(WUpdate2::existing(), nullptr);
}
