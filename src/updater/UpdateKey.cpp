/*
 * Copies the key text that the build includes into a fresh byte array on each call.
 */
#include "updater/UpdateKey.h"

namespace updater {

QByteArray TrustedUpdateKey() {
    static const char pem[] =
#include "updater/UpdateKey.inc"
        ;
    return QByteArray(pem);
}

} // namespace updater
