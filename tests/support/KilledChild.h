#pragma once

// The end of a forked child that a test kills at some step of its work.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>

namespace fixtures {

// Waits for `child`: true when SIGKILL ended it, false when it ran to its
// end, which must then be status 0; anything else fails the test.
inline bool EndedByKill(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return false;
}

} // namespace fixtures
