#pragma once

// The application database's place, its opening, its key and the shared
// error display, with two small value helpers.
//
// The connection lives in the program state's ZRDB for the whole run.
// Messages go to the state's message sink, which writes them to stderr and
// the run log in a silent run and, in the interface, shows them.

#include <QByteArray>
#include <QString>

class MessageSink;
struct ProgramState;

namespace platform {
class SqlDatabase;
}

namespace DB_Shared {

// The key of the encrypted database: the environment variable
// MARQUILLO_DB_KEY when it is set and not empty, else the built-in default.
// Never logged, never shown, never put into SQL text.
QByteArray DatabaseKey();

// <data folder>/Marquillo.db. Neither creates the folder nor tests the file.
QString DBPath();
// The folder that holds the database (and the presets' picture files).
QString DataFolderPath();

enum class OpenResult {
    Opened,  // the existing file is connected
    Missing, // there is no database file: create it
    Failed,  // the file exists but cannot be read (wrong key, damaged, not a
             // database): fatal, the file is left as it is
};

// Puts a new connection into state.ZRDB and opens the existing file. On
// failure the "Database Error: " message has gone to the state's sink.
OpenResult OpenZRDataBase(ProgramState& state);

// The same for the database file at `path` with `key`: what start-up would
// meet there, for a database that is not in place yet.
OpenResult OpenDatabaseFile(ProgramState& state, const QString& path, const QByteArray& key);

// Opens the database file again on the connection in state.ZRDB (a new one
// when there is none), so that whoever holds the connection keeps a valid
// one; used after the file was closed for a settings export or import.
OpenResult ReopenZRDataBase(ProgramState& state);

// Reports "Database Error: " with the connection's error code, two line ends
// and its message; rolls the open transaction back when asked.
void DisplayDatabaseError(platform::SqlDatabase& db, MessageSink& messages, bool rollback);

// Writes one line to the debug log (stderr).
void WriteLog(const QString& text);

// A text that is the single character 0 counts as empty.
QString SQLGetStringFieldValue(const QString& text);
// False only for "False" in any letter case; every other text is true.
bool SQLBooleanToBoolean(const QString& text);

} // namespace DB_Shared
