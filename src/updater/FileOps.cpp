#include "updater/FileOps.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

namespace updater {

namespace {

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
    // The renames are those of every folder swap of the program.
    static_cast<platform::FolderMoves&>(ops) = platform::WithSystemMoves(ops);
    if (!ops.MakeTempFolder)
        ops.MakeTempFolder = SystemMakeTempFolder;
    return ops;
}

} // namespace updater
