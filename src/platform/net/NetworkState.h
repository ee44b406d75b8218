#pragma once

// Whether the network can be reached at all, asked before an update check so
// that a computer without a connection is not kept waiting: the loopback host
// is always reachable; anything else needs an interface other than the
// loopback one to be up.

#include <QString>

namespace platform {

bool NetworkUpFor(const QString& url);

} // namespace platform
