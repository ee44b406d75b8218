#include "updater/FileOps.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

namespace updater {

namespace {

int SystemRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

int SystemExchange(const QString& a, const QString& b) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

QString SystemMakeTempFolder(const QString& pattern, int* error) {
    QByteArray path = QFile::encodeName(pattern);
    if (!::mkdtemp(path.data())) {
        *error = errno;
        return {};
    }
    *error = 0;
    return QFile::decodeName(path);
}

} // namespace

FileOps WithSystemDefaults(FileOps ops) {
    if (!ops.Rename)
        ops.Rename = SystemRename;
    if (!ops.Exchange)
        ops.Exchange = SystemExchange;
    if (!ops.MakeTempFolder)
        ops.MakeTempFolder = SystemMakeTempFolder;
    return ops;
}

} // namespace updater
