#pragma once

// libcurl's process-wide set-up, done once before the first transfer and
// from any thread: every transfer of the program calls EnsureCurlGlobal()
// first.

namespace platform {

// Initialises libcurl once for the whole program; true when it is usable.
bool EnsureCurlGlobal();

} // namespace platform
