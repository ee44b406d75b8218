#pragma once

// The one gate before a document, a picture or an import file is read: only a
// regular file is read, after its links are resolved. A pipe would block the
// reader until something writes into it, a device such as /dev/zero would be
// read until memory runs out, a socket or a folder is no file at all; each is
// refused at once, by its status alone, without being opened.

#include <QString>

namespace platform {

enum class FileRefusal {
    None,        // a regular file this user may read
    Missing,     // nothing there, or a link that leads nowhere
    Folder,      // a folder
    NotRegular,  // a pipe, a device, a socket
    NotReadable, // a regular file this user may not read
};

// Why `path` (followed through its links) cannot be read as a file.
FileRefusal RegularFileRefusal(const QString& path);

inline bool IsReadableRegularFile(const QString& path) {
    return RegularFileRefusal(path) == FileRefusal::None;
}

// The refusal in words, to follow "cannot be read: ": "it does not exist",
// "it is a folder", "it is not a regular file", "permission denied"; empty
// for None.
QString FileRefusalText(FileRefusal refusal);

} // namespace platform
