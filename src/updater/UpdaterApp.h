#pragma once

// The updater's application object: its connection to the task database and
// the pending job, read at start; and its menu bar. The program ends with
// the exit status that the install sequence gives Quit().

#include "storage/Updater_DB.h"
#include "updater/FileOps.h"
#include "updater/UpdaterExitCode.h"

#include <QLocale>
#include <QMenuBar>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class FileLock;
class SqlDatabase;
} // namespace platform

namespace updater {

class App : public QObject {
    Q_OBJECT

public:
    App();
    ~App() override;

    std::unique_ptr<platform::SqlDatabase> UpdaterDB;
    std::optional<Updater_DB::UpdateTask> MyTask;

    // The start: moves into the update's private folder, opens the task
    // database, reads the newest pending job and shows the window, which runs
    // the update; quits at once when there is nothing to do or the job is
    // malformed.
    void Event_Open();

    // Ends the program with `code` (tests replace OnQuit).
    void Quit(ExitCode code);
    std::function<void(ExitCode)> OnQuit;
    std::optional<ExitCode> QuitCode;
    // The install's file operations (tests make them fail).
    FileOps Ops;

    // The lock that lets one updater of the user run at a time, in the
    // update's private folder (beside the working folder they would share).
    static QString UpdaterLockPath();

private:
    bool TakeUpdaterLock();

    std::unique_ptr<platform::FileLock> updaterLock_;
};

// The updater's menu bar: File (Quit) and Edit, with fixed captions in the
// user's language: French ("Fichier", "Quitter"...) for a French locale,
// English otherwise. The captions are held here rather than in the
// translation files, which the updater's running copy (outside the
// installation) does not find. Its window decides what quitting means for
// the update.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit MainMenuBar(QWidget* parent = nullptr, const QLocale& locale = QLocale());
    void Untitled0();
    void Untitled1();

signals:
    void QuitChosen();

private:
    bool french_ = false;
};

} // namespace updater
