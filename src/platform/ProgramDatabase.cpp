#include "platform/ProgramDatabase.h"

#include "platform/FileDescriptor.h"
#include "platform/Folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qsizetype kSaltBytes = 16;

bool IsRegular(int fd, FileIdentity* identity) {
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    *identity = IdentityOf(status);
    return true;
}

// The first bytes of the file open as `fd`; empty when it holds fewer.
QByteArray SaltAt(int fd) {
    QByteArray bytes(kSaltBytes, '\0');
    return ::pread(fd, bytes.data(), kSaltBytes, 0) == kSaltBytes ? bytes : QByteArray();
}

// A descriptor this process holds on the file `file`; -1 when none does.
int HeldDescriptorOf(const FileIdentity& file) {
    DIR* listing = ::opendir("/proc/self/fd");
    if (!listing)
        return -1;
    int held = -1;
    while (const dirent* entry = ::readdir(listing)) {
        const int fd = std::atoi(entry->d_name);
        FileIdentity identity;
        if (entry->d_name[0] != '.' && fd != ::dirfd(listing) && IsRegular(fd, &identity) &&
            identity == file) {
            held = fd;
            break;
        }
    }
    ::closedir(listing);
    return held;
}

// The database's salt: through the descriptor this process holds on it, and
// only where none does, through one of its own.
QByteArray DatabaseSalt(const QByteArray& path, const FileIdentity& database) {
    const int held = HeldDescriptorOf(database);
    if (held >= 0) {
        const QByteArray salt = SaltAt(held);
        FileIdentity still;
        // The descriptor may have been closed, its number given to another file.
        return IsRegular(held, &still) && still == database ? salt : QByteArray();
    }
    const Descriptor file(::open(path.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    FileIdentity identity;
    return file.get() >= 0 && IsRegular(file.get(), &identity) && identity == database
               ? SaltAt(file.get())
               : QByteArray();
}

} // namespace

bool IsProgramDatabase(int folder, const char* name, const QString& programFolder) {
    if (programFolder.isEmpty())
        return false;
    // The target first: most often nothing is there (a new file, a folder
    // without a database), and the database need not be looked at.
    struct stat target = {};
    if (::fstatat(folder, name, &target, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(target.st_mode))
        return false;
    const QByteArray path = QFile::encodeName(QDir(programFolder).filePath(DatabaseFileName()));
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const FileIdentity database = IdentityOf(status);
    // The database itself (a hard link to it elsewhere): never opened here.
    if (IdentityOf(target) == database)
        return true;
    // Another file, which this process may open and close: its locks are
    // its own.
    const Descriptor file(
        ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    FileIdentity identity;
    if (file.get() < 0 || !IsRegular(file.get(), &identity) || identity != IdentityOf(target))
        return false;
    const QByteArray salt = SaltAt(file.get());
    return !salt.isEmpty() && salt == DatabaseSalt(path, database);
}

bool HoldsProgramDatabase(int folder, const QString& programFolder) {
    return IsProgramDatabase(folder, QFile::encodeName(DatabaseFileName()).constData(),
                             programFolder);
}

} // namespace platform
