#pragma once

// What the gates before a write share over the system's own file calls: a
// descriptor closed with its owner, a file's identity, the system's words for
// an error.

#include <QString>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

// What a name leads to: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)};
}

inline QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace platform
