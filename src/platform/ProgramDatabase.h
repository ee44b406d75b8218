#pragma once

// The program's database known by what it is, not only by the identity of
// its name: another mount of the data folder (a FUSE or network view, a bind
// mount of another device) shows the same file under another identity, but
// never with other bytes. A database's first 16 bytes are its salt, drawn at
// random when it is made (SQLCipher), so a file that begins with them is
// that database, or a copy of it; and a folder that holds such a file under
// the database's name is the data folder, reached by another road, or a copy
// of it: the program's own all the same.
//
// The database is read without ever closing a descriptor of this process
// on it: the system drops every lock a process holds on a file as soon as
// the process closes any descriptor of that file, which would take SQLite's
// locks from under it while it reads or writes. Where this process holds the
// database open (SQLite's own descriptor), its bytes are read through that
// descriptor, in place.

#include <QString>

namespace platform {

// Whether the regular file `name` in the folder held open as `folder` is
// the database of `programFolder` (its file there, "Marquillo.db"): that
// very file, or a file whose first bytes are its salt. False when the
// program folder is empty or holds no database.
bool IsProgramDatabase(int folder, const char* name, const QString& programFolder);

// Whether the folder held open as `folder` holds that database under its own
// name: it is then the program folder, whatever its identity (another mount
// of it), or a copy of it, which is judged as the folder itself.
bool HoldsProgramDatabase(int folder, const QString& programFolder);

} // namespace platform
