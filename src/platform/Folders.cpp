#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

QString BundleIdentifier() {
    return QStringLiteral(MQ_BUNDLE_ID);
}

bool MakePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) {
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

QString DataFolderLocation() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(BundleIdentifier());
}

QString DataFolder() {
    const QString folder = DataFolderLocation();
    return !folder.isEmpty() && MakePrivateFolder(folder) ? folder : QString();
}

QString ResourcesFolder() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(bin.filePath(QStringLiteral("../share/marquillo")));
}

} // namespace platform
