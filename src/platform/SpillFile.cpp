#include "platform/SpillFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// An unnamed file in `folder`, readable by this process alone; where the
// file system cannot make one, a named one removed at once.
int unnamedFile(const QByteArray& folder) {
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    QByteArray name = folder + "/marquillo-spill-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

} // namespace

std::shared_ptr<SpillFile> SpillFile::Create() {
    const int fd = unnamedFile(QFile::encodeName(QDir::tempPath()));
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<SpillFile>(new SpillFile(fd));
}

SpillFile::~SpillFile() {
    ::close(descriptor_);
}

std::optional<qint64> SpillFile::put(const QByteArray& bytes) {
    // Each caller takes its own range first, so that writers on several
    // threads never overlap.
    const qint64 at = end_.fetch_add(bytes.size());
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(descriptor_, bytes.constData() + done, size_t(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt; // the range stays unused
        done += n;
    }
    return at;
}

QByteArray SpillFile::read(qint64 offset, qsizetype size) const {
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(descriptor_, bytes.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
}

} // namespace platform
