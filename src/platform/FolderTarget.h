#pragma once

// The gate before a folder written whole (a package: a folder that the user
// sees as one document) is put at its name. The folder is built beside its
// target under a name of its own and put in place in one step: where the
// name is free, by a rename that never replaces; where the name holds the
// folder that may be replaced, by an exchange, undone unless what came out is
// that very folder. Anything else at the name (a file, a link, a device, a
// pipe, a socket, another folder) is never replaced and stays as it was.

#include "platform/WriteTarget.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform {

// What stands at a name, not followed through a link.
enum class NodeAtName { Nothing, Folder, Link, RegularFile, Other };

// What stands at `path` itself, with its identity when it is a folder.
struct FolderTargetState {
    NodeAtName node = NodeAtName::Nothing;
    std::optional<FileIdentity> folder; // when node is Folder
};
FolderTargetState FolderTargetAt(const QString& path);

// The real folders of `folder` (not followed through links) by name: what a
// run finds there when it begins.
QHash<QString, FileIdentity> FolderSubfolders(const QString& folder);

// Puts the complete folder `built` (in the folder of `target`) at `target`:
// only while the name is free when `replaced` is none, else only over the
// folder `replaced` names. An empty string when done, else why not, in words
// that follow "Unable to save the file “name”: " (`built` is then where it
// was). When a folder was replaced, it is at `built`'s path afterwards, for
// the caller to remove.
QString PlaceFolder(const QString& built, const QString& target,
                    const std::optional<FileIdentity>& replaced);

// Why `state` at a name may not be replaced by a folder, in words; empty when
// it may (nothing there, or a folder).
QString FolderTargetRefusalText(NodeAtName node);

} // namespace platform
