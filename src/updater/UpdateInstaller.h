#pragma once

// The install of a downloaded release, without a window: the archive read
// under its size cap, its signature checked against the key built into the
// updater before anything reads it, its listing held to the bounds, the same
// bytes unpacked by tar into a private staging folder beside the
// installation, the tree checked (the announced release, newer than the one
// installed, only files, folders and links that lead inside it), the
// instance lock, the swap, the clean-up and the relaunch. The window drives
// it and shows what it reports.
//
// It removes only what it made itself in this run (its staging folder, the
// previous copy once the new version is in place), and what an interrupted
// run left: at its start a staging folder beside the installation, and a
// marked previous copy, which goes back in place when the installation
// itself is missing, or goes once the installation holds the new version.
// A tree it removes may hold folders that a release made read-only: it gives
// the user write permission on them first.

#include "storage/Updater_DB.h"
#include "updater/FileOps.h"
#include "updater/UpdaterExitCode.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class FileLock;
}

namespace updater {

class UpdateInstaller {
public:
    // What an unpacked release may hold at most; beyond it the release is
    // refused (7) before tar writes anything.
    static constexpr qint64 kMaxUnpackedBytes = 2LL * 1024 * 1024 * 1024;
    static constexpr qint64 kMaxEntries = 100000;
    struct Limits {
        qint64 bytes = kMaxUnpackedBytes; // the sum of the files' sizes
        qint64 entries = kMaxEntries;     // files, folders and links
    };

    // Where its lines go: the log the user sees, the log alone, and the
    // report of a tool or an operation that failed. Empty: stderr.
    struct Report {
        std::function<void(const QString&)> Log;
        std::function<void(const QString&)> SystemLog;
        std::function<void(int code, const QString& output)> ToolError;
    };

    UpdateInstaller(QString root, QString newVersion, FileOps ops = {}, Report report = {});
    ~UpdateInstaller();
    UpdateInstaller(const UpdateInstaller&) = delete;
    UpdateInstaller& operator=(const UpdateInstaller&) = delete;

    // Why a task cannot be run, or empty when it can: a row id above 0,
    // three fields, a plain archive name, the updater's own server, and an
    // installation path that is absolute and clean. `archive` receives the
    // archive's name.
    static QString TaskProblem(const Updater_DB::UpdateTask& task, QString* archive = nullptr);

    // Makes the process work in the update's private folder (or "/" when it
    // cannot be made), never in the folder it was started from; the folder.
    static QString EnterPrivateWorkingFolder();

    // What an interrupted run left beside the installation: a marked
    // previous copy goes back when the installation is missing; then, beside
    // an installation of the user's own, staging folders are removed.
    void RecoverAtStart();

    // Every step up to and with the swap, the instance lock waited for here
    // (at most LockWaitMs); Done when the new version is in place. After
    // Extract the staging folder and the archive are gone.
    ExitCode Install(const QString& archivePath, const QByteArray& signature);
    // The steps before the instance lock: the signature, the listing, the
    // unpacking and the tree's checks. Done when the new tree is staged and
    // may be swapped in; the window then waits for the lock without
    // blocking its event loop.
    ExitCode Prepare(const QString& archivePath, const QByteArray& signature);

    // ---- The steps ----
    QByteArray ReadArchive(const QString& path) const;
    bool VerifySignature(const QByteArray& archive, const QByteArray& signature) const;
    // Lists the archive through tar, stopping as soon as a bound is passed:
    // Done, Extract (tar could not read it) or Content (beyond the bounds, or
    // an entry that is not a file, folder or link).
    ExitCode CheckListing(const QByteArray& archive);
    bool Unpack(const QByteArray& archive);
    bool CheckNewTree();
    // Takes the instance lock exclusively, waiting at most `waitMs` (0: one
    // try) for running copies of Marquillo to quit.
    bool TakeInstanceLock(int waitMs);
    // Done, Swap (nothing changed, or the previous version is back) or
    // RestoreFailed (the previous copy is kept at PreviousCopy()).
    ExitCode Swap();
    // Removes the staging folder unless it holds the only previous copy;
    // true when it was removed.
    bool RemoveStaging();
    // Removes the previous copies beside the installation (this run's, and
    // the marked ones an interrupted run left), only once the installation
    // holds the new version.
    void RemovePreviousCopy();
    void ReleaseInstanceLock();
    // Whether the installation holds the announced version, or a newer one.
    bool NewVersionInPlace() const;
    // Starts the installed program, without arguments.
    bool Relaunch() const;

    QString StagingFolder() const { return staging_; }
    QString PreviousCopy() const { return previous_; }

    Limits Bounds;
    int DelaySeconds = 0;   // the pause after the unpacking
    int LockWaitMs = 60000; // how long to wait for running copies of Marquillo

private:
    void Log(const QString& text) const;
    void SystemLog(const QString& text) const;
    void ToolError(int code, const QString& output) const;
    QString Parent() const;
    QString Tree() const;
    bool RestorePrevious();
    void PutBackPreviousCopy();
    void RemoveLeftStaging();
    void RemoveLeftPreviousCopies();

    QString root_;
    QString newVersion_;
    FileOps ops_;
    Report report_;
    QString staging_;  // made by this run; empty until then
    QString previous_; // where the previous installation is while it is aside
    std::unique_ptr<platform::FileLock> lock_;
};

} // namespace updater
