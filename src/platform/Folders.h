#pragma once

// The special folders of the application: the private data folder in the
// user's application-data location, and the read-only bundle resources.

#include <QString>
#include <QStringList>

namespace platform {

// The application's bundle identifier, which names the data folder.
QString BundleIdentifier();

// Where the data folder is, $XDG_DATA_HOME/<bundle identifier>, without
// creating it; empty when the system names no application-data location.
// A folder that an interrupted swap left aside goes back first
// (PutBackPrevious), and what killed imports left beside it is finished
// (FinishKilledStages).
QString DataFolderLocation();

// The stages that killed imports left beside the data folder and that a
// start keeps, because they may hold the user's files of the earlier
// folder while nothing says where those belong (FinishKilledStages).
QStringList KeptImportStages();

// The same place, named only: nothing is put back or finished. For a check
// that a path leads there.
QString DataFolderPathOnly();

// The name of the program's database in its data folder: "Marquillo.db".
QString DatabaseFileName();

// $XDG_DATA_HOME/<bundle identifier> (by default ~/.local/share/...), created
// on first use with owner-only permissions. Empty when it cannot be created.
QString DataFolder();

// The bundle resources: share/marquillo beside the executable's bin/ folder,
// in the build tree as after installation.
QString ResourcesFolder();

// Creates a folder (and its parents) readable only by the user. True when the
// folder exists afterwards.
bool MakePrivateFolder(const QString& path);

} // namespace platform
