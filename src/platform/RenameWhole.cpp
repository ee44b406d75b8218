/*
 * Takes one of two routes, a plain rename that may replace the target or RenameWhereFree, and
 * syncs the folder of the new name once either succeeds.
 */
#include "platform/RenameWhole.h"

#include "platform/RenameWhereFree.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

void SyncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

int RenameWhole(const QString& from, const QString& to, bool replace) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int error =
        replace ? (::rename(source.constData(), target.constData()) == 0 ? 0 : errno)
                : RenameWhereFree(AT_FDCWD, source.constData(), AT_FDCWD, target.constData());
    // The sync's own outcome is not reported: 0 says that the name changed, not that the change
    // has reached the disk.
    if (error == 0)
        SyncFolderOf(to);
    return error;
}

} // namespace platform
