// The update check's ties to the program: the Help menu's and the
// preferences' "Check for update" (the TestForUpdate hook), what the check
// and its window need of the program (UpdateHooks), and the instance lock
// that keeps the updater from replacing a running installation.

#include "core/App.h"

#include "common/UpdateServer.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "update/UpdateHooks.h"
#include "update/ZRUpdateModule.h"

void App::InstallUpdateCheck() {
    // A build without an update server checks for nothing: "Check for
    // update" stays off rather than do nothing.
    if (!UpdateServer::BaseUrl().isEmpty())
        TestForUpdate = [](bool withMessage) { ZRUpdateModule::TestForUpdate(withMessage); };
    UpdateHooks::Hooks& hooks = UpdateHooks::Current();
    hooks.WriteLog = [this](const QString& line) { WriteCommandLineDebugLog(line); };
    hooks.SetLastDayCheck = [this](const QDateTime& when) { Pref_LastDayCheck = when; };
    hooks.ShortVersion = [] { return GetAppVersion(); };
    hooks.UpdaterDB = [this]() -> std::unique_ptr<platform::SqlDatabase>& { return UpdaterDB; };
    hooks.Quit = [this] { _MenuQuit_Action(); };
}

void App::HoldInstanceLock() {
    const QString data = platform::DataFolder();
    if (data.isEmpty())
        return;
    instanceLock_ = std::make_unique<platform::FileLock>();
    // While the updater swaps the installation the lock is exclusive: this
    // start goes on without it rather than wait.
    if (!instanceLock_->Lock(platform::InstanceLockPath(data), platform::FileLock::Mode::Shared, 0))
        instanceLock_.reset();
}
