#pragma once

// An advisory lock on a file (flock), held for as long as the object lives.
// Every running program holds the instance lock shared; the updater takes it
// exclusively before it replaces the installation, so it never replaces a
// program that still runs.

#include <QString>

namespace platform {

class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path` (created 0600 when missing), waiting at most
    // `waitMs` milliseconds for holders of a conflicting lock. False when it
    // could not be taken in time.
    bool Lock(const QString& path, Mode mode, int waitMs);
    void Unlock();
    bool IsLocked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The instance lock's file in the data folder.
QString InstanceLockPath(const QString& dataFolder);

// The lock's file beside the database that a start holds, exclusively, while
// it makes the database or adds its first presets, so that starts at the same
// moment do it one after the other and never twice.
QString DatabaseLockPath(const QString& databaseFile);

} // namespace platform
