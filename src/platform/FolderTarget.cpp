#include "platform/FolderTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::FolderTarget", text);
}

NodeAtName NodeOf(mode_t mode) {
    if (S_ISDIR(mode))
        return NodeAtName::Folder;
    if (S_ISLNK(mode))
        return NodeAtName::Link;
    return S_ISREG(mode) ? NodeAtName::RegularFile : NodeAtName::Other;
}

bool IsFolder(int folder, const char* name, const FileIdentity& expected) {
    struct stat status = {};
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
           IdentityOf(status) == expected;
}

// Why the node at `name` may not be replaced, in words.
QString WhatStandsThere(int folder, const char* name) {
    struct stat status = {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return TargetSwappedText();
    const NodeAtName node = NodeOf(status.st_mode);
    return node == NodeAtName::Folder ? tr("another folder stands at its name")
                                      : FolderTargetRefusalText(node);
}

bool CannotRenameSo(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// A free hidden name in `folder` beside `name`, for a folder set aside.
QByteArray AsideName(int folder, const QByteArray& name) {
    for (;;) {
        const QByteArray aside =
            '.' + name + ".aside-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        struct stat status = {};
        if (::fstatat(folder, aside.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            return aside;
    }
}

// `from` renamed to `to` only while `to` is free.
QString PlaceWhereFree(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return WhatStandsThere(folder, to);
    if (!CannotRenameSo(errno))
        return SystemWords(errno);
    // A file system without that rename: judged just before the rename
    // (which replaces no file, no link and no folder that holds anything).
    struct stat status = {};
    if (::fstatat(folder, to, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return WhatStandsThere(folder, to);
    return ::renameat(folder, from, folder, to) == 0 ? QString() : SystemWords(errno);
}

// After a failed exchange back, `from` holds what another program put at
// the target: it goes to a hidden name of its own, so that the caller's
// clean-up of `from` never reaches it.
void KeepAside(int folder, const QByteArray& from, const QByteArray& name) {
    ::renameat2(folder, from.constData(), folder, AsideName(folder, name).constData(),
                RENAME_NOREPLACE);
}

// A file system that cannot exchange: the folder at the target is set
// aside, checked, and the new one takes the name while it is free.
QString PlaceBySettingAside(int folder, const QByteArray& from, const QByteArray& to,
                            const FileIdentity& expected) {
    if (!IsFolder(folder, to.constData(), expected))
        return WhatStandsThere(folder, to.constData());
    const QByteArray aside = AsideName(folder, to);
    if (::renameat(folder, to.constData(), folder, aside.constData()) != 0)
        return SystemWords(errno);
    if (!IsFolder(folder, aside.constData(), expected)) {
        ::renameat(folder, aside.constData(), folder, to.constData());
        return TargetSwappedText();
    }
    const QString why = PlaceWhereFree(folder, from.constData(), to.constData());
    if (!why.isEmpty()) {
        ::renameat(folder, aside.constData(), folder, to.constData());
        return why;
    }
    // The folder taken out goes where the caller removes it.
    ::renameat(folder, aside.constData(), folder, from.constData());
    return {};
}

} // namespace

FolderTargetState FolderTargetAt(const QString& path) {
    FolderTargetState state;
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return state;
    state.node = NodeOf(status.st_mode);
    if (state.node == NodeAtName::Folder)
        state.folder = IdentityOf(status);
    return state;
}

QHash<QString, FileIdentity> FolderSubfolders(const QString& folder) {
    QHash<QString, FileIdentity> folders;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return folders;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        struct stat status = {};
        if (name != "." && name != ".." &&
            ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode))
            folders.insert(QFile::decodeName(name), IdentityOf(status));
    }
    ::closedir(listing);
    return folders;
}

QString PlaceFolder(const QString& built, const QString& target,
                    const std::optional<FileIdentity>& replaced) {
    const QFileInfo targetInfo(target);
    const QFileInfo builtInfo(built);
    if (builtInfo.absolutePath() != targetInfo.absolutePath())
        return SystemWords(EXDEV);
    const Descriptor folder(::open(QFile::encodeName(targetInfo.absolutePath()).constData(),
                                   O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return SystemWords(errno);
    const QByteArray from = QFile::encodeName(builtInfo.fileName());
    const QByteArray to = QFile::encodeName(targetInfo.fileName());
    if (!replaced)
        return PlaceWhereFree(folder.get(), from.constData(), to.constData());
    if (::renameat2(folder.get(), from.constData(), folder.get(), to.constData(),
                    RENAME_EXCHANGE) == 0) {
        // What came out is what stood at the target at that very moment.
        if (IsFolder(folder.get(), from.constData(), *replaced))
            return {};
        if (::renameat2(folder.get(), from.constData(), folder.get(), to.constData(),
                        RENAME_EXCHANGE) != 0)
            KeepAside(folder.get(), from, to);
        return WhatStandsThere(folder.get(), to.constData());
    }
    if (errno == ENOENT) // the folder is gone: its place is taken only while free
        return PlaceWhereFree(folder.get(), from.constData(), to.constData());
    if (!CannotRenameSo(errno))
        return SystemWords(errno);
    return PlaceBySettingAside(folder.get(), from, to, *replaced);
}

QString FolderTargetRefusalText(NodeAtName node) {
    switch (node) {
    case NodeAtName::Link:
        return tr("a link stands at its name");
    case NodeAtName::RegularFile:
        return tr("a file stands at its name");
    case NodeAtName::Other:
        return tr("a device, a pipe or a socket stands at its name");
    case NodeAtName::Nothing:
    case NodeAtName::Folder:
        break;
    }
    return {};
}

} // namespace platform
