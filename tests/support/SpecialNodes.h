#pragma once

// Nodes that are no regular file (a character device, a pipe, a socket), made
// in a test's own folder, for the tests that a write never replaces one. A
// device can only be made by root: MakeNode says so and the test skips.

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

enum class NodeKind { CharDevice, Pipe, Socket };

inline const char* NodeKindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::CharDevice:
        return "character device";
    case NodeKind::Pipe:
        return "pipe";
    case NodeKind::Socket:
        return "socket";
    }
    return "";
}

// Makes a node of `kind` at `path` (a device like /dev/null: 1, 3). False
// when this user cannot (a device needs root).
inline bool MakeNode(NodeKind kind, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case NodeKind::CharDevice:
        return ::geteuid() == 0 && ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case NodeKind::Pipe:
        return ::mkfifo(native.constData(), 0600) == 0;
    case NodeKind::Socket: {
        // The socket's file stays once its descriptor is closed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(),
                    std::min<size_t>(native.size(), sizeof address.sun_path - 1));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    }
    return false;
}

// What `path` itself is (not followed): a node kind's name, "regular file",
// "link", "folder" or "nothing".
inline QString NodeAt(const QString& path) {
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISCHR(status.st_mode))
        return QString::fromLatin1(NodeKindName(NodeKind::CharDevice));
    if (S_ISFIFO(status.st_mode))
        return QString::fromLatin1(NodeKindName(NodeKind::Pipe));
    if (S_ISSOCK(status.st_mode))
        return QString::fromLatin1(NodeKindName(NodeKind::Socket));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    return S_ISREG(status.st_mode) ? QStringLiteral("regular file") : QStringLiteral("other");
}

// The rows of a table of targets: each kind, directly and through a link;
// the devices last, so that a test run without root skips only them.
struct NodeTarget {
    NodeKind kind;
    bool throughLink;
};

inline constexpr NodeTarget kNodeTargets[] = {
    {NodeKind::Pipe, false},  {NodeKind::Pipe, true},        {NodeKind::Socket, false},
    {NodeKind::Socket, true}, {NodeKind::CharDevice, false}, {NodeKind::CharDevice, true},
};

struct PlacedNode {
    QString node;   // the node itself
    QString target; // what a write names: the node, or the link to it
};

// The node of `row` made as `nodeName` in `folder` and, for a row through a
// link, `linkName` beside it leading to it. None when this user cannot make
// it (a device needs root); a node that should have been made fails the test.
inline std::optional<PlacedNode> PlaceNode(const NodeTarget& row, const QString& folder,
                                           const QString& nodeName, const QString& linkName) {
    const QDir at(folder);
    PlacedNode placed{at.filePath(nodeName), at.filePath(row.throughLink ? linkName : nodeName)};
    if (!MakeNode(row.kind, placed.node)) {
        if (row.kind != NodeKind::CharDevice || ::geteuid() == 0)
            ADD_FAILURE() << "no " << NodeKindName(row.kind) << " could be made";
        return std::nullopt;
    }
    if (row.throughLink && !QFile::link(placed.node, placed.target)) {
        ADD_FAILURE() << "no link could be made";
        return std::nullopt;
    }
    return placed;
}
