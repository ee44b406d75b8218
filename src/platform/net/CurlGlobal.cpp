#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>

namespace platform {

bool EnsureCurlGlobal() {
    // A function-local static is initialised exactly once, even when several
    // threads start their first transfer together.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

} // namespace platform
