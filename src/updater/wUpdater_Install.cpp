// The install stage as the window shows it: the installer does the steps
// (signature, listing, unpacking, the tree's checks, the instance lock, the
// swap); the window waits for running copies of Marquillo to quit on a
// timer, so that it keeps answering, shows the progress, the messages and
// the end, cleans up, marks the task done and offers the relaunch.

#include "common/UpdateServer.h"
#include "controls/AlertModule.h"
#include "storage/Updater_DB.h"
#include "updater/DownloadThread.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdaterApp.h"
#include "updater/wUpdater.h"

#include <QDir>
#include <QProgressBar>
#include <QTextEdit>

namespace updater {

void wUpdater::Run2() {
    progressBar1_->hide();
    progressBar2_->show();
    progressBar2_->repaint();
    STMessageUpdate(Updater_DB::kExtractUpdate());
    UpdaterErrCode = 0;
    const QByteArray signature = MyThread ? MyThread->Signature : QByteArray();
    const ExitCode code = Installer ? Installer->Prepare(DmgPath, signature) : ExitCode::BadTask;
    if (code == ExitCode::Extract) {
        // The staging folder and the archive are gone already.
        MsgBox(Updater_DB::kErrorExtracting());
        app_.Quit(ExitCode::Extract);
        return;
    }
    if (code != ExitCode::Done) {
        Fail(code);
        EndInstall();
        return;
    }
    WaitForMarquillo();
}

void wUpdater::WaitForMarquillo() {
    if (Installer->TakeInstanceLock(0)) {
        SwapStep();
        return;
    }
    STMessageUpdate(kWaitingForMarquillo());
    LogResult(kWaitingForMarquillo());
    lockDeadline_ = QDeadlineTimer(Installer->LockWaitMs);
    lockTimer_->start();
}

void wUpdater::LockTimer_Action() {
    if (Installer->TakeInstanceLock(0)) {
        lockTimer_->stop();
        SwapStep();
        return;
    }
    if (!lockDeadline_.hasExpired())
        return;
    lockTimer_->stop();
    LogResult(kMarquilloStillRunning());
    Fail(ExitCode::Lock);
    EndInstall();
}

void wUpdater::SwapStep() {
    STMessageUpdate(Updater_DB::kExtractUpdate());
    const ExitCode code = Installer->Swap();
    if (code != ExitCode::Done)
        Fail(code);
    if (code == ExitCode::RestoreFailed) {
        const QString kept = Updater_DB::kPreviousKept() + Installer->PreviousCopy();
        LogResult(kept);
        MsgBox(kept);
    }
    EndInstall();
}

void wUpdater::EndInstall() {
    if (Installer && Installer->RemoveStaging())
        SystemLogResult(QStringLiteral("Detach .Cdr done"));
    TheEnd();
}

void wUpdater::AlreadyInstalled() {
    // A run ended after the swap and before the task was marked done: the
    // installation holds the task's version (or a newer one), so the task
    // is done; what that run left beside the installation goes.
    const auto mark = UpdateServer::ReadInstallMark(Root());
    LogResult(kAlreadyInstalled().arg(mark ? mark->version : QString()));
    UpdaterErrCode = 0;
    TheEnd();
}

QString wUpdater::FailureMessage() const {
    return FailureCode == ExitCode::Lock ? kMarquilloStillRunning() : Updater_DB::kUpdaterError();
}

void wUpdater::ShellError(int exitCode, const QString& output) {
    SystemLogResult(QString::number(exitCode));
    SystemLogResult(output);
    tfResult_->setPlainText(
        tfResult_->toPlainText() + QStringLiteral("Corvelle Updater : Shell Error ") +
        QString::number(exitCode) + QLatin1Char(' ') + output + QLatin1Char('\n'));
}

int wUpdater::EndingMessage() {
    const int answer =
        AlertModule::Alert(AlertModule::Question, Updater_DB::kInstallDoneRelauch(), QString(),
                           Updater_DB::kRelaunch(), Updater_DB::kCancel(), QString(), this);
    if (answer == AlertModule::kActionButton)
        return 1;
    return answer == AlertModule::kCancelButton ? -1 : 0;
}

void wUpdater::WorkingDirectoryClean() {
    if (Installer && !Installer->StagingFolder().isEmpty()) {
        const bool removed = Installer->RemoveStaging();
        SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral(" Image : ") +
                        (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
    }
    const bool removed = WorkingDirectory.isEmpty() || QDir(WorkingDirectory).removeRecursively();
    // The previous copy goes only once the installation holds the new
    // version; otherwise it may be the only copy left.
    if (Installer && UpdaterErrCode == 0)
        Installer->RemovePreviousCopy();
    SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral("CorvelleUpdate : ") +
                    (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
}

void wUpdater::TheEnd() {
    if (UpdaterErrCode == 0) {
        STMessageUpdate(Updater_DB::kUpdateInstalled());
        LogResult(Updater_DB::kUpdateInstalled());
    }
    progressBar2_->hide();
    progressBar2_->repaint();
    LogResult(Updater_DB::kCleaningWorkingDirectory());
    WorkingDirectoryClean();
    if (Installer)
        Installer->ReleaseInstanceLock(); // Marquillo may start again
    if (UpdaterErrCode != 0) {
        // The status line and the message say why, not what ran last.
        const QString message = FailureMessage();
        STMessageUpdate(message);
        MsgBox(message);
        SystemLogResult(Updater_DB::kQuit());
        app_.Quit(FailureCode == ExitCode::Done ? ExitCode::Swap : FailureCode);
        return;
    }
    Updater_DB::WriteTaskDone(*app_.UpdaterDB, app_.MyTask->TaskID);
    taskDone_ = true;
    if (EndingMessage() == 1) {
        if (Installer)
            Installer->Relaunch();
        Pause();
    }
    SystemLogResult(Updater_DB::kQuit());
    app_.Quit(ExitCode::Done);
}

} // namespace updater
