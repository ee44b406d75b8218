#include "platform/SpillFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <thread>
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
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    std::vector<int> descriptors;
    for (int i = 0; i < kMaxFiles; ++i) {
        const int fd = unnamedFile(folder);
        if (fd < 0)
            break;
        descriptors.push_back(fd);
    }
    if (descriptors.empty())
        return nullptr;
    return std::shared_ptr<SpillFile>(new SpillFile(std::move(descriptors)));
}

SpillFile::SpillFile(std::vector<int> descriptors) : descriptors_(std::move(descriptors)) {}

SpillFile::~SpillFile() {
    for (const int fd : descriptors_)
        ::close(fd);
}

std::optional<qint64> SpillFile::put(const QByteArray& bytes) {
    // The calling thread's own file (as far as there are files), where it
    // takes its own range first, so that writers never overlap.
    const size_t file =
        std::hash<std::thread::id>()(std::this_thread::get_id()) % descriptors_.size();
    const int descriptor = descriptors_[file];
    const qint64 at = ends_[file].fetch_add(bytes.size());
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(descriptor, bytes.constData() + done, size_t(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt; // the range stays unused
        done += n;
    }
    return (qint64(file) << kOffsetBits) | at;
}

QByteArray SpillFile::read(qint64 where, qsizetype size) const {
    const qint64 file = where >> kOffsetBits;
    const qint64 offset = where & ((qint64(1) << kOffsetBits) - 1);
    if (where < 0 || size < 0 || file >= qint64(descriptors_.size()))
        return {};
    const int descriptor = descriptors_[size_t(file)];
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(descriptor, bytes.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
}

} // namespace platform
