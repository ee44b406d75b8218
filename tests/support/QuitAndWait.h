#pragma once

// A quit signal sent as the system and the terminal send one, to the whole
// process, and waited for: the calling thread (the one that writes) goes no
// further before it is handled, which ends a silent run.

#include <csignal>
#include <unistd.h>

namespace testsupport {

[[noreturn]] inline void QuitAndWait(int signal) {
    ::kill(::getpid(), signal);
    for (;;)
        ::pause();
}

} // namespace testsupport
