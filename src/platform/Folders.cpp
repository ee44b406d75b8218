#include "platform/Folders.h"

#include "platform/FolderSwap.h"
#include "platform/SwapStage.h"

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

QString DataFolderPathOnly() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(BundleIdentifier());
}

QString DatabaseFileName() {
    return QStringLiteral("Marquillo.db");
}

QString DataFolderLocation() {
    const QString folder = DataFolderPathOnly();
    if (folder.isEmpty())
        return QString();
    // A settings import killed half-way through its swap left the folder
    // aside: it goes back before anything would make a fresh one, so that
    // no preset, preference or counter is lost. Inside a link's target when
    // the folder is a link. Then what a killed import left beside it is
    // finished: the user's entries it held go back, and it goes.
    const QString target = LinkTarget(folder);
    PutBackPrevious(target);
    FinishKilledStages(target);
    return folder;
}

QStringList KeptImportStages() {
    const QString folder = DataFolderLocation();
    return folder.isEmpty() ? QStringList() : FinishKilledStages(LinkTarget(folder)).kept;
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
