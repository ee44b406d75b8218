/*
 * Loads pictures from the resources folder when first asked for and keeps them. Each table row
 * becomes a function with its own static slot, which reads the file under a lock.
 */
#include "common/PictureResources.h"

#include "platform/Folders.h"

#include <QDir>

namespace Pictures {

QString Folder() {
    return QDir(platform::ResourcesFolder()).filePath(QStringLiteral("pictures"));
}

QImage PictureSlot::Get(const QString& path) {
    QMutexLocker lock(&mutex_);
    // A file that cannot be loaded leaves the picture null, so the next call tries again.
    if (picture_.isNull()) {
        picture_ = QImage(path);
    }
    return picture_;
}

#define MQ_PICTURE(name, file)                                                                     \
    QImage name() {                                                                                \
        static PictureSlot slot;                                                                   \
        return slot.Get(QDir(Folder()).filePath(QStringLiteral(file)));                            \
    }
#include "common/PictureResources_Table.inc"
#undef MQ_PICTURE

} // namespace Pictures
