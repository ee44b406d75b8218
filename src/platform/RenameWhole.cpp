#include "platform/RenameWhole.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool CannotRenameSo(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Renames without replacing; where the file system has no such rename, a
// hard link (which never replaces either) and the removal of the old name.
int RenameWhereFree(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!CannotRenameSo(errno))
        return errno;
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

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
    const int error = replace ? (::rename(source.constData(), target.constData()) == 0 ? 0 : errno)
                              : RenameWhereFree(source, target);
    if (error == 0)
        SyncFolderOf(to);
    return error;
}

} // namespace platform
