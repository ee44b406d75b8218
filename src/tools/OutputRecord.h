#pragma once

// The files that runs of the external link wrote into the fixed output
// folder, kept in a record file of the program's own in its data folder
// (OutputFolderFiles.json), so that a later run into that folder removes
// those files, and only those, before it writes.
//
// Each file is known by its name in its folder, its device and inode, its
// size and its time of last modification: it is still the file a run wrote
// only while all of them match. A file the user put in the folder, or put at
// one of those names since (saved over it, replaced it, linked it), matches
// none and is never taken for one of the program's.
//
// One record per output folder, by its path with its links resolved; the
// records of other folders stay as they are. The record is written whole or
// not at all (a temporary file renamed over it); a record that cannot be
// read counts as empty, so that nothing is taken for the program's.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace OutputRecord {

struct WrittenFile {
    QString name; // in its folder
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    friend bool operator==(const WrittenFile&, const WrittenFile&) = default;
};

// The record file in `dataFolder`.
QString RecordFile(const QString& dataFolder);

// The regular file named `name` directly in `folder` as it is now, never
// followed through a link; none when there is no such file.
std::optional<WrittenFile> Look(const QString& folder, const QString& name);

// Whether the file `recorded` names in `folder` is still the one written.
bool StillAsWritten(const QString& folder, const WrittenFile& recorded);

// What the record holds for `folder`; none when it holds nothing or cannot
// be read.
std::vector<WrittenFile> Recorded(const QString& dataFolder, const QString& folder);

// Makes `files` the record of `folder`. False, with why in `error`, when the
// record could not be written (the record is then as it was).
bool Store(const QString& dataFolder, const QString& folder, const std::vector<WrittenFile>& files,
           QString* error = nullptr);

// Adds to the record of `folder` the files of `written` (paths) that lie
// directly in it, as they are now; an entry of the same name is replaced.
bool Add(const QString& dataFolder, const QString& folder, const QStringList& written,
         QString* error = nullptr);

} // namespace OutputRecord
