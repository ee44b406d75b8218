#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::RegularFile", text);
}

// Each read asks for at most this much, so that a file past its limit is
// found out after little more than the limit was read.
constexpr qint64 kChunkBytes = qint64(1) << 20;
// Past the size the file had, reads ask for this much: usually only the
// read that finds the end.
constexpr qint64 kProbeBytes = qint64(64) << 10;

FileRefusal RefusalOfStatus(const struct stat& status) {
    if (S_ISDIR(status.st_mode))
        return FileRefusal::Folder;
    if (!S_ISREG(status.st_mode))
        return FileRefusal::NotRegular;
    return FileRefusal::None;
}

FileRefusal RefusalOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return FileRefusal::Missing;
    case ENXIO: // a socket
    case ENODEV:
        return FileRefusal::NotRegular;
    case EISDIR:
        return FileRefusal::Folder;
    default:
        return FileRefusal::NotReadable;
    }
}

int OpenWithoutWaiting(const char* path) {
    int fd = -1;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A read at `offset` that is never cut short by a signal; -1 on an error.
qint64 ReadAt(int fd, char* data, qint64 count, qint64 offset) {
    ssize_t got = -1;
    do {
        got = ::pread(fd, data, static_cast<size_t>(count), static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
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
    if (const FileRefusal refusal = RefusalOfStatus(status); refusal != FileRefusal::None)
        return refusal;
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
    case FileRefusal::TooLarge:
        return tr("it is too large, or it grows while it is read");
    case FileRefusal::ReadOnly:
        return tr("it is read-only");
    case FileRefusal::ProgramFile:
        return tr("it is one of the program's own files");
    case FileRefusal::None:
        break;
    }
    return {};
}

OpenedFile::~OpenedFile() {
    ::close(descriptor_);
}

int OpenedFile::reopen() const {
    // The descriptor's entry in /proc opens the very file it holds, whatever
    // its name leads to now.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(descriptor_);
    const int fd = ::open(self.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status = {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileOpening OpenRegularFile(const QString& path) {
    FileOpening opening;
    // The status first, so that a device or a pipe is not even opened; the
    // descriptor is judged again below, since the name may lead elsewhere by
    // the time it is opened.
    opening.refusal = RegularFileRefusal(path);
    if (opening.refusal != FileRefusal::None)
        return opening;
    // Without blocking: opening a pipe would wait for a writer.
    const int fd = OpenWithoutWaiting(QFile::encodeName(path).constData());
    if (fd < 0) {
        opening.refusal = RefusalOfOpenError(errno);
        return opening;
    }
    struct stat status = {};
    opening.refusal =
        ::fstat(fd, &status) == 0 ? RefusalOfStatus(status) : FileRefusal::NotReadable;
    // A regular file is read blocking, as any reader expects.
    const int flags = ::fcntl(fd, F_GETFL);
    if (opening.refusal == FileRefusal::None &&
        (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        opening.refusal = FileRefusal::NotReadable;
    if (opening.refusal != FileRefusal::None) {
        ::close(fd);
        return opening;
    }
    opening.file = std::make_shared<const OpenedFile>(fd, static_cast<qint64>(status.st_size));
    return opening;
}

FileRead ReadOpenedFile(const OpenedFile& file, qint64 limit,
                        const std::function<void()>& afterChunk) {
    FileRead read;
    if (file.size() > limit) {
        read.refusal = FileRefusal::TooLarge;
        return read;
    }
    // Room for what the size says and the read that finds the end. Reads
    // past the size ask for whole probes (some files of /proc take no
    // other length), and any byte past the limit tells a file that holds
    // more.
    const qint64 size = std::max<qint64>(file.size(), 0);
    read.bytes.reserve(static_cast<qsizetype>(size + kProbeBytes));
    while (true) {
        const qint64 at = read.bytes.size();
        const qint64 wanted = at < size ? std::min(kChunkBytes, size - at) : kProbeBytes;
        read.bytes.resize(static_cast<qsizetype>(at + wanted));
        const qint64 got = ReadAt(file.descriptor(), read.bytes.data() + at, wanted, at);
        read.bytes.resize(static_cast<qsizetype>(at + std::max<qint64>(got, 0)));
        if (got < 0) {
            read.refusal = FileRefusal::NotReadable;
            break;
        }
        if (read.bytes.size() > limit) {
            read.refusal = FileRefusal::TooLarge;
            break;
        }
        if (got == 0)
            break;
        if (afterChunk)
            afterChunk();
    }
    if (!read.ok())
        read.bytes.clear();
    return read;
}

QByteArray ReadOpenedFileStart(const OpenedFile& file, qint64 count) {
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const qint64 part = ReadAt(file.descriptor(), bytes.data() + got, count - got, got);
        if (part <= 0)
            break;
        got += part;
    }
    bytes.resize(static_cast<qsizetype>(got));
    return bytes;
}

FileRead ReadRegularFile(const QString& path, qint64 limit) {
    const FileOpening opening = OpenRegularFile(path);
    if (!opening.file)
        return {QByteArray(), opening.refusal};
    return ReadOpenedFile(*opening.file, limit);
}

} // namespace platform
