#pragma once

// A file made under a name of its own and then given its real name in one
// step, so that whoever looks at the real name finds either nothing (or
// what stood there) or the whole new file, never a part of it.

#include <QString>

namespace platform {

// Gives `from` the name `to` (same folder) in one step. Unless `replace`,
// what stands at `to` is never replaced: EEXIST then, and `from` keeps its
// name. The folder is synced afterwards, so that the new name survives a
// crash of the system. 0, or the system's error number.
int RenameWhole(const QString& from, const QString& to, bool replace);

} // namespace platform
