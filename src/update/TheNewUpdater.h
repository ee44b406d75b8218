#pragma once

// Hands over to the updater once the update task is stored: copies
// bin/marquillo-updater of the installation into the user's private folder
// ~/.cache/marquillo/CorvelleUpdater (0700, the user's own, not a link),
// starts that copy detached without arguments, and quits the program only
// once it has started. Anything that fails is said, and the program runs on.

#include <QString>

namespace TheNewUpdater {

QString kCouldNotLaunchUpdater(const QString& language = {});
// Said by a copy that is not a self-updating installation.
QString kNotSelfUpdating(const QString& language = {});

// Starts the updater of the installation at `root`; true when it started
// (and the program is quitting).
bool LaunchUpdater(const QString& root);

// Prepares the work folder, copies the updater into it and starts the copy;
// true when the copy started.
bool CopyToTemp(const QString& updater);

// Writes "Corvelle : " and the text to the log.
void SystemLogResult(const QString& text);

} // namespace TheNewUpdater
