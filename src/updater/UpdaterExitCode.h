#pragma once

// The updater's exit status: 0 only when the new version is installed or
// there is nothing to do (no task database, no pending task); a distinct
// code for each kind of failure (listed in the README).

namespace updater {

enum class ExitCode : int {
    Done = 0,
    DatabaseError = 2,   // the task database exists but cannot be read
    BadTask = 3,         // the task is malformed, or names another server or no marked root
    Download = 4,        // the archive or its signature could not be downloaded
    Signature = 5,       // the archive is not signed with the trusted key
    Extract = 6,         // the archive could not be unpacked
    Content = 7,         // the unpacked tree is not the announced, newer release
    Lock = 8,            // a running Marquillo kept the installation in use
    Swap = 9,            // the new tree could not be put in place; the previous one is back
    RestoreFailed = 10,  // ...and the previous one could not be put back (its path is shown)
    Install = 11,        // the installer of the other platform's branch failed
    UserQuit = 12,       // File > Quit before the update was installed; the task stays pending
    AnotherUpdater = 13, // another updater of the user runs; this one changed nothing
};

} // namespace updater
