#pragma once

// The one gate before a document, a picture or an import file is read: only a
// regular file is read, after its links are resolved. A pipe would block the
// reader until something writes into it, a device such as /dev/zero would be
// read until memory runs out, a socket or a folder is no file at all; each is
// refused.
//
// A reader opens the file once (OpenRegularFile), without waiting for a pipe,
// judges the descriptor it holds, and reads through that descriptor only: a
// name checked and then opened again could meanwhile lead elsewhere (a link
// switched to /dev/zero or to a pipe). And it reads at most the bytes it may
// hold: a file whose size says less than it yields (a file of /proc of size
// 0, a file that grows while it is read) is refused once it goes past that
// limit, never read to its end.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

enum class FileRefusal {
    None,        // a regular file this user may read
    Missing,     // nothing there, or a link that leads nowhere
    Folder,      // a folder
    NotRegular,  // a pipe, a device, a socket
    NotReadable, // a regular file this user may not read, or a read that failed
    TooLarge,    // it holds more than its reader may read (or grows while read)
    ReadOnly,    // a write target: a file marked read-only, or this user may not write
    ProgramFile, // a write target: one of the program's own files
};

// Why `path` (followed through its links) cannot be read as a file, judged by
// its status alone, without opening it: for a check before a file is listed
// or offered. A reader opens it with OpenRegularFile instead.
FileRefusal RegularFileRefusal(const QString& path);

inline bool IsReadableRegularFile(const QString& path) {
    return RegularFileRefusal(path) == FileRefusal::None;
}

// The refusal in words, to follow "cannot be read: ": "it does not exist",
// "it is a folder", "it is not a regular file", "permission denied", "it is
// too large, or it grows while it is read", "it is read-only", "it is one of
// the program's own files"; empty for None.
QString FileRefusalText(FileRefusal refusal);

// A regular file opened once for reading. Its descriptor is closed with it.
class OpenedFile {
public:
    explicit OpenedFile(int descriptor, qint64 size) : descriptor_(descriptor), size_(size) {}
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    int descriptor() const { return descriptor_; }
    // The size the file had when it was opened.
    qint64 size() const { return size_; }
    // A new descriptor of this same file (never of what its name leads to
    // now) with a reading position of its own, for a reader that reads on
    // another thread; -1 when none can be made. The caller closes it.
    int reopen() const;

private:
    int descriptor_;
    qint64 size_;
};

struct FileOpening {
    std::shared_ptr<const OpenedFile> file; // null when refused
    FileRefusal refusal = FileRefusal::Missing;
};

// Opens `path` (followed through its links) without waiting, and keeps it
// only when the descriptor is that of a regular file this user may read.
FileOpening OpenRegularFile(const QString& path);

struct FileRead {
    QByteArray bytes;
    FileRefusal refusal = FileRefusal::None;
    bool ok() const { return refusal == FileRefusal::None; }
};

// The bytes of `file` from its start, read through its descriptor; refused as
// TooLarge when it yields more than `limit` bytes, whatever its size said.
// `afterChunk`, when given, is called after each read (for tests: a file that
// grows while it is read). Safe to call from several threads on one file.
FileRead ReadOpenedFile(const OpenedFile& file, qint64 limit,
                        const std::function<void()>& afterChunk = {});

// At most the first `count` bytes of `file` (a look at how it begins).
QByteArray ReadOpenedFileStart(const OpenedFile& file, qint64 count);

// OpenRegularFile, then ReadOpenedFile.
FileRead ReadRegularFile(const QString& path, qint64 limit);

} // namespace platform
