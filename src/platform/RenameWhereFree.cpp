#include "platform/RenameWhereFree.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

NodeAtName NodeAt(int folder, const char* name, FileIdentity* identity) {
    struct stat status = {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return NodeAtName::Nothing;
    if (identity)
        *identity = IdentityOf(status);
    if (S_ISDIR(status.st_mode))
        return NodeAtName::Folder;
    if (S_ISLNK(status.st_mode))
        return NodeAtName::Link;
    return S_ISREG(status.st_mode) ? NodeAtName::RegularFile : NodeAtName::Other;
}

bool RenameFlagRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

int RenameWhereFree(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!RenameFlagRefused(errno))
        return errno;
    // A hard link never replaces either; a folder has none (EPERM), nor have
    // some file systems.
    if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
        ::unlinkat(fromFolder, from, 0);
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT)
        return errno;
    // The name judged free just before a rename, which replaces no folder
    // holding anything.
    if (NodeAt(toFolder, to) != NodeAtName::Nothing)
        return EEXIST;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

} // namespace platform
