#pragma once

// The file operations of the install, replaceable in tests (a failure cannot
// be provoked by permissions where tests run as root, nor a kill between two
// steps). Each returns 0 or errno; an empty member means the system's own.

#include <QString>

#include <functional>

namespace updater {

struct FileOps {
    std::function<int(const QString& from, const QString& to)> Rename;
    // Exchanges two existing entries in one step (renameat2 with
    // RENAME_EXCHANGE); EINVAL where the file system cannot.
    std::function<int(const QString& a, const QString& b)> Exchange;
    // Makes a new folder 0700 from a pattern ending in XXXXXX (mkdtemp); its
    // path, or empty with `error` set.
    std::function<QString(const QString& pattern, int* error)> MakeTempFolder;
};

// `ops` with every empty member set to the system's own.
FileOps WithSystemDefaults(FileOps ops);

} // namespace updater
