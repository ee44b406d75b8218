#pragma once

// The file operations of the swap, replaceable in tests (a failure cannot be
// provoked by permissions where tests run as root). Each returns 0 or errno;
// an empty member means the system's own.

#include <QString>

#include <functional>

namespace updater {

struct FileOps {
    std::function<int(const QString& from, const QString& to)> Rename;
};

} // namespace updater
