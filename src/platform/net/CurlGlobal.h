#pragma once

// libcurl's one-time global set-up, done before the first transfer and
// before any thread starts one. Safe to call any number of times.

namespace platform {

void CurlGlobalInit();

} // namespace platform
