#pragma once

// The application database: creation with its first rows, the working
// subfolders, the schema version, the ordered upgrade steps and the store of
// the presets' pictures. Everything works on the database of the program
// state handed in (state.ZRDB) and reports through its message sink; nothing
// here shows anything.
//
//   DB.cpp           creation, subfolders, version row, start-up sequence
//   DB_Pictures.cpp  the picture store (table ThePics)
//   DB_Upgrade.cpp   the upgrade procedure and its helpers
//   DB_Update*.cpp   the steps, by range of versions
//   DB_Prefs.cpp     the preferences row (DB_Prefs.h)
//   DB_CommandLine.cpp the run log's row
//
// Each upgrade step runs in one transaction together with the recording of
// its version: a step that fails leaves the database as it was and stops the
// start. A version that cannot be read is a failure too, never taken for 0.

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class MessageSink;
class RunLog;
struct ProgramState;

namespace platform {
class SqlDatabase;
}

namespace DB {

// The schema version that the upgrade steps bring every database to.
constexpr qint64 kCurrentVersion = 450;

// ---- Creation, folders, version ----

// Told the name of each step of the making of a new database as it is done
// ("created", "filled", each upgrade step's number, "built", "in place"),
// so that a test can stop a start there as a kill would.
using CreationHook = std::function<void(const QString& step)>;

// Creates the data folder when missing and, when there is no database file
// (or only a file of no bytes), the encrypted file with its four tables and
// first rows, connected. The file is built under a name of its own and takes
// the database's name only when whole; one start at a time builds it, the
// others wait. False (after the message) when it cannot be created; nothing
// is left of it then. An existing file is left untouched (true, unconnected).
bool DefineDatabase(ProgramState& state);
// Creates "Bk" and "Bk/Temp" (private to the user) and records them in the
// application state. False when they cannot be made.
bool DefineSubFolders(ProgramState& state);
// The stored schema version; nothing (after the database's message to
// `messages`) when it cannot be read.
std::optional<qint64> GetCurrentVersion(platform::SqlDatabase& db, MessageSink& messages);
// Records the schema version. False (after the message) when it fails.
bool UpdateVersionNumber(platform::SqlDatabase& db, MessageSink& messages, qint64 version);

// How a start of the database ended. Every failure is fatal for the program
// (its message has been shown) and leaves an existing file as it was.
enum class StartResult { Ready, OpenFailed, CreateFailed, UpgradeFailed };

// Opens the database or, when there is none (or only a file of no bytes),
// makes it at the current version, as DefineDatabase makes its first rows:
// whole or not at all, by one start at a time. Connected when Ready.
StartResult OpenOrCreateDatabase(ProgramState& state, const CreationHook& hook = {});

// Opens the database, or creates it when it is missing, brings it to the
// current version and makes the subfolders.
StartResult StartDatabase(ProgramState& state, const CreationHook& hook = {});

// ---- Upgrade steps, each a no-op at or above its number ----
// True when the step has nothing to do or has been done and recorded.
bool Update081(ProgramState& state);
bool Update090(ProgramState& state);
bool Update091(ProgramState& state);
bool Update095(ProgramState& state);
bool Update098(ProgramState& state);
bool Update102(ProgramState& state);
bool Update110(ProgramState& state);
bool Update120(ProgramState& state);
bool Update140(ProgramState& state);
bool Update150(ProgramState& state);
bool Update160(ProgramState& state);
bool Update170(ProgramState& state);
bool Update180(ProgramState& state);
bool Update190(ProgramState& state);
bool Update195(ProgramState& state);
bool Update210(ProgramState& state);
bool Update220(ProgramState& state);
bool Update230(ProgramState& state);
bool Update240(ProgramState& state);
bool Update300(ProgramState& state);
bool Update310(ProgramState& state);
bool Update400(ProgramState& state);
bool Update450(ProgramState& state);
// Runs every step in ascending order; stops at the first that fails. The
// hook hears each step's number once it is done.
bool UpdateAll(ProgramState& state, const CreationHook& hook = {});

// ---- Picture store ----
constexpr qint64 kPictureUpdateFailed = -110;
constexpr qint64 kPictureInsertFailed = -111;
constexpr qint64 kPictureSelectFailed = -112;

// Stores the picture of a preset (one row per preset), atomically. 0, or a
// negative code after the database's message.
qint64 SaveStampPicInDb(ProgramState& state, qint64 stampId, const QImage& picture);
// The stored picture of a preset; null when there is none.
QImage LoadStampPicFromDB(const ProgramState& state, qint64 stampId);
// Deletes every stored picture of a preset. False after the message.
bool DeleteStampPicFromDB(ProgramState& state, qint64 stampId);
// The message for a code of SaveStampPicInDb; empty for other codes.
QString DBErrors(qint64 code);
// The picture a preset's picture reference names: a built-in picture name
// (with an alpha channel) or a picture file; null when there is none.
QImage LoadThePicFromStamp(const QString& reference);
// True when the reference is one of the built-in picture names.
bool IsBuiltInPictureName(const QString& reference);

// ---- The run log's row ----
// Replaces the one row of table CommandLine by the run log's text. A
// previous row that cannot be deleted is noted in the log (and stored with
// it); a failure to store is noted in the log after the rollback. False then.
bool StoreCommandLineResults(platform::SqlDatabase& db, RunLog& log);

} // namespace DB
