#pragma once

// The file operations of the install, replaceable in tests (a failure cannot
// be provoked by permissions where tests run as root, nor a kill between two
// steps). The moves are the platform's own (FolderMoves: a rename, and the
// exchange of two existing entries in one step); each returns 0 or errno; an
// empty member means the system's own.

#include "platform/FolderSwap.h"

#include <QString>

#include <functional>

namespace updater {

struct FileOps : platform::FolderMoves {
    // Makes a new folder 0700 from a pattern ending in XXXXXX (mkdtemp); its
    // path, or empty with `error` set.
    std::function<QString(const QString& pattern, int* error)> MakeTempFolder;
};

// `ops` with every empty member set to the system's own.
FileOps WithSystemDefaults(FileOps ops);

} // namespace updater
