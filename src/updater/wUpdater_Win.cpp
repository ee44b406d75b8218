// The other platform's installer branch: nothing in this build starts an
// installer, but the two closing steps are kept, and they only count an
// install as done when the installer succeeded.

#include "storage/Updater_DB.h"
#include "updater/UpdaterApp.h"
#include "updater/WinShellInstaller.h"
#include "updater/wUpdater.h"

#include <QProcess>
#include <QProgressBar>

namespace updater {

namespace {

int InstallerExitCode(const WinShellInstaller* installer) {
    if (!installer || installer->exitStatus() != QProcess::NormalExit)
        return -1;
    return installer->exitCode();
}

} // namespace

void wUpdater::WinShellCompleted() {
    if (InstallerExitCode(MyWinShellInstaller) != 0) {
        TheEndWin(); // a failed installer is never marked done
        return;
    }
    LogResult(QStringLiteral("App Installed"));
    WorkingDirectoryClean();
    STMessageUpdate(Updater_DB::kUpdateDone());
    progressBar2_->hide();
    progressBar2_->repaint();
    Updater_DB::WriteTaskDone(*app_.UpdaterDB, app_.MyTask->TaskID);
    taskDone_ = true;
    if (EndingMessage() == 1 && !AppPath.isEmpty())
        QProcess::startDetached(AppPath, {});
    app_.Quit(ExitCode::Done);
}

void wUpdater::TheEndWin() {
    if (InstallerExitCode(MyWinShellInstaller) != 0) {
        STMessageUpdate(Updater_DB::kErrorInstall());
        SystemLogResult(Updater_DB::kErrorInstall());
        MsgBox(Updater_DB::kErrorInstall());
        app_.Quit(ExitCode::Install);
        return;
    }
    TheEnd();
}

} // namespace updater
