/*
 * Pins the file's parent folder as a descriptor and notes the file's identity on construction,
 * then checks that identity again before unlinking relative to the descriptor, so renaming the
 * folder in between does no harm.
 */
#include "platform/TemporaryFileRemoval.h"

#include "platform/Placement.h"
#include "platform/QuitSignals.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

TemporaryFileRemoval::TemporaryFileRemoval(const QString& path)
    : folder_(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      name_(QFile::encodeName(QFileInfo(path).fileName())) {
    // On this early return entry_ stays -1, which the destructor still passes to ForgetOnQuit.
    if (folder_.get() < 0 ||
        NodeAt(folder_.get(), name_.constData(), &identity_) != NodeAtName::RegularFile)
        return;
    entry_ = RemoveOnQuit(folder_.get(), name_.constData(), identity_);
}

TemporaryFileRemoval::~TemporaryFileRemoval() {
    FileIdentity now;
    // A file since replaced under the same name has another identity and is left alone.
    if (folder_.get() >= 0 &&
        NodeAt(folder_.get(), name_.constData(), &now) == NodeAtName::RegularFile &&
        now == identity_)
        ::unlinkat(folder_.get(), name_.constData(), 0);
    // Forgotten only once it is gone: a quit meanwhile finds nothing to remove.
    ForgetOnQuit(entry_);
}

} // namespace platform
