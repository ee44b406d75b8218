#pragma once

// The task database that the program shares with the updater: a plain
// SQLite 3 file (no key) "CorvelleUpdater.db" in the data folder, owner-only
// (file 0600, folder 0700). The program creates it and adds one Task row per
// accepted update; the updater reads the newest pending row and marks it done
// once it is installed. Every value is bound; the schema is the one both
// programs have always written.
//
// The texts of the module are those of both programs (the updater shows
// most of them); their English defaults are in Updater_DB_Table.inc.

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class SqlDatabase;
}

namespace Updater_DB {

#define MQ_TEXT(name, english) QString name(const QString& language = {});
#include "storage/Updater_DB_Table.inc"
#undef MQ_TEXT

// The file's path: <data folder>/CorvelleUpdater.db. Creates nothing.
QString UpdaterDBPath();

enum class OpenResult {
    Opened,  // connected to the existing file
    Missing, // there is no file yet: nothing shown, nothing made
    Failed,  // the file exists but cannot be used (error set on the connection)
};

// Puts a new connection into `db` and connects it to the existing file at
// `path` (UpdaterDBPath() when empty).
OpenResult UpdaterOpenDatabase(std::unique_ptr<platform::SqlDatabase>& db,
                               const QString& path = {});

// Creates the folder (0700, the user's own) and a new file (0600) with its two
// tables and the version row, all in one transaction, and leaves `db`
// connected to it. On any failure the half-made file is removed, `db` is
// left unconnected and `error` holds the text to show. An existing file is
// never touched (false).
bool UpdaterDefineDatabase(std::unique_ptr<platform::SqlDatabase>& db, QString* error,
                           const QString& path = {});

// "Updater Database Error : " with the connection's error code, two line
// ends and its message: the text shown for a failed connection.
QString UpdaterDatabaseErrorText(const platform::SqlDatabase& db);

// Adds a task row (TheDate is now). 0 when it is stored, -1 otherwise with
// the database's message in `error`.
int UpdaterAddtask(platform::SqlDatabase& db, const QString& taskName, bool taskDone,
                   const QImage& icon, const QString& url, const QString& pathToApp,
                   QString* error);

// One pending update job, as the updater reads it.
struct UpdateTask {
    QImage MyIcon; // null when the row holds no picture that decodes
    QString PathToAppToUpdate;
    qint64 TaskID = 0;
    QString TheTask;
    QString TheURL;
};

// The newest pending job, or std::nullopt: when there is none, or when the
// query failed (then `error` holds the database's message).
std::optional<UpdateTask> UpdaterReadTask(platform::SqlDatabase& db, QString* error);

// Marks the job done; 0, or the database's error code.
int WriteTaskDone(platform::SqlDatabase& db, qint64 taskId);

// The name of the top folder of a release archive: the tree that becomes the
// installation.
QString GetAppName();

} // namespace Updater_DB
