#pragma once

// The one way an entry takes a name only while that name is free, shared by
// the placement of both write gates (Placement), the quit handling's put-back
// (QuitSignals) and the naming of the database a first start builds
// (RenameWhole): a rename that never replaces; where the file system has no
// such rename, a hard link (which never replaces either) and the old name
// removed; where it has no hard link either (or for a folder), the name
// judged free just before a plain rename. Each call here is the system's own
// and allocates nothing: safe in a signal handler.

#include "platform/FileDescriptor.h"

namespace platform {

// What stands at a name, not followed through a link.
enum class NodeAtName { Nothing, Folder, Link, RegularFile, Other };

// What stands at `name` in the folder held open as `folder` (or AT_FDCWD),
// with its identity in `identity` when something stands there.
NodeAtName NodeAt(int folder, const char* name, FileIdentity* identity = nullptr);

// Whether a rename's flag (never replacing, exchanging) failed with `error`
// because the file system does not offer it.
bool RenameFlagRefused(int error);

// Gives `from` (in `fromFolder`) the name `to` (in `toFolder`, on the same
// file system) only while nothing stands there. 0, or the errno: EEXIST when
// something stands at `to`, which then stays as it was, as does `from`.
int RenameWhereFree(int fromFolder, const char* from, int toFolder, const char* to);

} // namespace platform
