// The download stage: the task is checked, the working folder prepared, and
// the archive and its signature fetched on the download thread while the
// timer moves the progress bar.

#include "common/UpdateServer.h"
#include "platform/PrivateFolder.h"
#include "storage/Updater_DB.h"
#include "updater/DownloadThread.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdaterApp.h"
#include "updater/wUpdater.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QThread>

namespace updater {

namespace {

// The override is in seconds: 5 gives 5000 ms, unset gives 60000. A set value that is no number
// reads as 0, so LockTimer_Action gives up on its first tick if the lock is still held.
int LockWaitMs() {
    const int seconds = qEnvironmentVariableIsSet("MARQUILLO_UPDATER_LOCK_WAIT")
                            ? qEnvironmentVariableIntValue("MARQUILLO_UPDATER_LOCK_WAIT")
                            : 60;
    return seconds * 1000;
}

} // namespace

QString wUpdater::Root() const {
    return app_.MyTask ? app_.MyTask->PathToAppToUpdate : QString();
}

void wUpdater::Run() {
    if (!app_.MyTask) {
        MsgBox(Updater_DB::kTaskIncorrect());
        app_.Quit(ExitCode::BadTask);
        return;
    }
    cIncon_->update();
    progressBar1_->move(progressBar1_->x(), 45);
    QString archive;
    // An empty result means the task is accepted; archive then serves as both the local file name
    // and the end of the download address.
    const QString problem = UpdateInstaller::TaskProblem(*app_.MyTask, &archive);
    if (!problem.isEmpty()) {
        SystemLogResult(problem);
        MsgBox(Updater_DB::kTaskIncorrect());
        app_.Quit(ExitCode::BadTask);
        return;
    }
    UpdateInstaller::Report report;
    // The callbacks capture this, which holds because the window owns Installer.
    report.Log = [this](const QString& text) { LogResult(text); };
    report.SystemLog = [this](const QString& text) { SystemLogResult(text); };
    report.ToolError = [this](int code, const QString& output) { ShellError(code, output); };
    // Stays below the TaskProblem check: the parsed version is dereferenced here with no test of
    // its own.
    Installer = std::make_unique<UpdateInstaller>(
        Root(), UpdateServer::ParseVersionFile(app_.MyTask->TheTask)->version, app_.Ops, report);
    Installer->DelaySeconds = MyDelay;
    Installer->LockWaitMs = LockWaitMs();
    // What an interrupted run left goes first: the installation may be the
    // previous copy beside the root.
    Installer->RecoverAtStart();
    // The checked path must equal the task's exactly; any difference ends the run as BadTask.
    if (UpdateServer::CheckedInstallRoot(Root()) != Root()) {
        SystemLogResult(QStringLiteral("the task names no installation of the user's own"));
        MsgBox(Updater_DB::kTaskIncorrect());
        app_.Quit(ExitCode::BadTask);
        return;
    }
    if (Installer->NewVersionInPlace()) {
        AlreadyInstalled(); // nothing to download
        return;
    }
    LogResult(Updater_DB::MesDownloading() + archive);
    STMessageUpdate(Updater_DB::MesDownloading() + archive);
    WorkingDirectoryDefine();
    // WorkingDirectoryDefine returns nothing; an empty WorkingDirectory is how it reports failure.
    if (WorkingDirectory.isEmpty()) {
        MsgBox(Updater_DB::kErrorDownload());
        app_.Quit(ExitCode::Download);
        return;
    }
    // The two parts are joined as they are, so TheURL has to bring its own trailing slash.
    CurlDownLoadFile(QDir(WorkingDirectory).filePath(archive), app_.MyTask->TheURL + archive);
}

// Checks the parent cache folder before anything inside it is touched, and sets WorkingDirectory
// only after the last check passed.
void wUpdater::WorkingDirectoryDefine() {
    LogResult(Updater_DB::kDefineWorkingDirectory());
    const QString work = UpdateServer::UpdaterWorkFolder();
    QString why;
    if (!platform::MakeCheckedPrivateFolder(UpdateServer::CacheFolder(), &why)) {
        SystemLogResult(why);
        return;
    }
    // Has to come before the exists and isEmpty tests, which follow a link and would look at its
    // target.
    if (QFileInfo(work).isSymLink())
        QFile::remove(work); // the link goes, never what it points at
    const QDir dir(work);
    // Hidden and system entries count, so a folder holding just a dot file is cleared too; an
    // empty one is reused.
    if (dir.exists() &&
        !dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Whole trees go, links inside removed and not followed.
        const bool removed = QDir(work).removeRecursively();
        SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral("CorvelleUpdate : ") +
                        (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
    }
    if (!dir.exists())
        SystemLogResult(Updater_DB::kCreateCorvelleUpdateFolder());
    if (!platform::MakeCheckedPrivateFolder(work, &why)) {
        SystemLogResult(why);
        return;
    }
    WorkingDirectory = work;
    SystemLogResult(Updater_DB::kDefineWorkingDirectoryDone());
}

// Returns at once; Timer1_Action picks up progress and outcome. The thread gets its address and
// path before start, and DmgPath keeps the path for Run2.
void wUpdater::CurlDownLoadFile(const QString& file, const QString& url) {
    MyThread = std::make_unique<DownloadThread>();
    MyThread->url = url;
    MyThread->TheFIleFolder = file;
    DmgPath = file;
    MyThread->start();
    LogResult(Updater_DB::kDownloading());
}

void wUpdater::Timer1_Action() {
    if (!MyThread)
        return;
    progressBar1_->setValue(MyThread->DownLoadDone);
    progressBar1_->repaint();
    // Tested before done, so a thread that has set both ends as a failure.
    if (const int error = MyThread->DownLoadError; error != 0) {
        // Stopped before the message boxes, whose event loop could otherwise deliver another tick
        // and report the error again.
        timer1_->stop();
        // Joined first, so the thread can no longer be writing the message read next.
        MyThread->wait();
        const QString message = MyThread->LasterrorMessage;
        MsgBox(message + QStringLiteral(" : ") + QString::number(error));
        MsgBox(Updater_DB::kErrorDownload() + QStringLiteral(" "));
        SystemLogResult(Updater_DB::kErrorDownload() + QStringLiteral(" ") + message);
        app_.Quit(ExitCode::Download);
        return;
    }
    if (MyThread->done) {
        progressBar1_->setValue(100);
        progressBar1_->repaint();
        LogResult(Updater_DB::kDownloadingDone());
        // Stopped before Pause and Run2, so no later tick can start the install a second time.
        timer1_->stop();
        Pause();
        // Run2 reads the thread's Signature, so the thread must have finished.
        MyThread->wait();
        Run2();
    }
}

} // namespace updater
