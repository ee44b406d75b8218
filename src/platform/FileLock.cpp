/*
 * Polls flock without blocking until a deadline and keeps the lock through the descriptor in fd_,
 * where -1 means none is held.
 */
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

namespace platform {

FileLock::~FileLock() {
    Unlock();
}

bool FileLock::Lock(const QString& path, Mode mode, int waitMs) {
    Unlock();
    // A link at the last name is refused (O_NOFOLLOW), and a program started from here does not
    // inherit the descriptor, which would keep the lock held.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Tried before the deadline is looked at, so a wait of 0 still makes one attempt.
    while (::flock(fd, operation) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return false;
        }
        QThread::msleep(100);
    }
    fd_ = fd;
    return true;
}

void FileLock::Unlock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing releases the lock
        fd_ = -1;
    }
}

QString InstanceLockPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("marquillo.lock"));
}

QString DatabaseLockPath(const QString& databaseFile) {
    return databaseFile + QStringLiteral(".lock");
}

} // namespace platform
