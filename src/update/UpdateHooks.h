#pragma once

// What the update check and its window need of the program, set by the
// application when it starts (and by tests in its place): the update code
// never reaches the application object itself.

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class SqlDatabase;
}

namespace UpdateHooks {

struct Hooks {
    // A log line: stderr and the run log (App.WriteCommandLineDebugLog).
    std::function<void(const QString&)> WriteLog;
    // The date of the last check that received a version (App.Pref_LastDayCheck).
    std::function<void(const QDateTime&)> SetLastDayCheck;
    // The running version, "2.1.2" (App.ShortVersion).
    std::function<QString()> ShortVersion;
    // Whether the network can be reached for an address (default: the
    // platform's answer).
    std::function<bool(const QString& url)> NetworkUp;
    // The connection to the task database (App.UpdaterDB).
    std::function<std::unique_ptr<platform::SqlDatabase>&()> UpdaterDB;
    // The folder of the running program's executable (default: Qt's).
    std::function<QString()> ApplicationDir;
    // Starts a program detached, without arguments (default: QProcess).
    std::function<bool(const QString& program)> StartDetached;
    // Quits the program once the updater runs.
    std::function<void()> Quit;
};

// The hooks in use. Unset members fall back to their defaults where they
// have one and otherwise do nothing.
Hooks& Current();

} // namespace UpdateHooks

namespace UpdateHooks {

// A message box with one OK button (written to the run log in a silent run).
void MsgBox(const QString& text);

} // namespace UpdateHooks
