#pragma once

// The public key that release archives must be signed with, built into the
// updater (the build's MARQUILLO_UPDATE_PUBKEY): never taken from the task
// database, the server or the archive.

#include <QByteArray>

namespace updater {

QByteArray TrustedUpdateKey();

} // namespace updater
