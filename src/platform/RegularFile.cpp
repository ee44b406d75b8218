#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::RegularFile", text);
}

} // namespace

FileRefusal RegularFileRefusal(const QString& path) {
    if (path.isEmpty())
        return FileRefusal::Missing;
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    // stat, not lstat: a link is judged by what it leads to.
    if (::stat(native.constData(), &status) != 0)
        return FileRefusal::Missing;
    if (S_ISDIR(status.st_mode))
        return FileRefusal::Folder;
    if (!S_ISREG(status.st_mode))
        return FileRefusal::NotRegular;
    // As the file will be opened: with the effective rights.
    if (::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) != 0)
        return FileRefusal::NotReadable;
    return FileRefusal::None;
}

QString FileRefusalText(FileRefusal refusal) {
    switch (refusal) {
    case FileRefusal::Missing:
        return tr("it does not exist");
    case FileRefusal::Folder:
        return tr("it is a folder");
    case FileRefusal::NotRegular:
        return tr("it is not a regular file");
    case FileRefusal::NotReadable:
        return tr("permission denied");
    case FileRefusal::None:
        break;
    }
    return {};
}

} // namespace platform
