#pragma once

// Folders that only the user may enter, checked rather than trusted: a folder
// that another user made, or a link planted in its place, is refused, so that
// nobody else can swap what the program writes and later runs or reads.

#include <QString>

namespace platform {

// Creates `path` (and its parents) as needed, sets it to 0700 and checks it
// with lstat: a real folder (not a link) owned by the effective user. True
// when it is such a folder afterwards; otherwise `why` says what is wrong.
bool MakeCheckedPrivateFolder(const QString& path, QString* why = nullptr);

// True when `path` is, without following a link, a folder or file owned by
// the effective user.
bool OwnedByUser(const QString& path);

// Sets a file's mode to owner read and write only.
bool MakeOwnerOnlyFile(const QString& path);

} // namespace platform
