/*
 * Judges from the URL's host and the local interfaces, without sending anything, whether a
 * transfer is worth starting.
 */
#include "platform/net/NetworkState.h"

#include "platform/net/HttpTransfer.h"

#include <QUrl>

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

namespace {

bool OutsideInterfaceUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return true; // unknown: let the transfer find out
    bool up = false;
    // Stops at the first interface that is up, running and not loopback; the list must be freed
    // afterwards.
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next)
        up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
             !(entry->ifa_flags & IFF_LOOPBACK);
    ::freeifaddrs(list);
    return up;
}

} // namespace

bool NetworkUpFor(const QString& url) {
    return IsLoopbackHost(QUrl(url).host()) || OutsideInterfaceUp();
}

} // namespace platform
