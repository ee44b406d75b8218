#pragma once

// The legacy preferences file and its import into the application database.
//
// The file ("MarquilloPref", then "1.0", "1.0.1" or "1.1") is one record file:
// the texts of the Prefs columns by position, then either a stamp picture
// (the raw bytes of a picture file) or, for "1.1", the preset library as
// export records and the custom sizes. Nothing in the program writes it.
//
// The file comes from outside and is treated as hostile: it is read within a
// size limit, every count in it (the last column N, the last preset P, the
// last size S) is checked against the number of fields before anything is
// read by it, and everything it carries is decoded (pictures within the
// limits of every picture) before the database is touched. The import is then
// one transaction: the preferences row (values bound, columns addressed by
// position), the presets, their stored pictures and the sizes go in together
// or not at all. Picture files are written under temporary names and take
// their own names only after the commit, so that a failure leaves no file
// that the database does not know.
//
// Widget-free: the preferences window chooses the file and reloads its
// controls; the stamp editor is closed and shown through hooks.

#include "model/StampyRecord.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct ProgramState;

namespace LegacyPrefsImport {

inline constexpr char kHeaderWord[] = "MarquilloPref";
// A legacy file above this size is refused before it is read.
inline constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;
// A picture file that a preset names is read only up to this size.
inline constexpr qint64 kMaxReferencedPictureBytes = qint64(64) * 1024 * 1024;

enum class Version { V1_0, V1_0_1, V1_1 };

struct Preset {
    StampyRecord::Imported record; // the record's values and its own picture
    QImage referenced;             // the picture its reference names, when readable
};

struct Size {
    QString name;
    qint64 width = 0;
    qint64 height = 0;
};

// A legacy file read and checked whole; nothing is stored yet.
struct Contents {
    Version version = Version::V1_0;
    // The texts of the Prefs columns from position 2 on: columns[i] is the
    // text of the column at position i + 2.
    QStringList columns;
    QImage stampPicture;         // "1.0" and "1.0.1": null when the field is no picture
    std::vector<Preset> presets; // "1.1"
    std::vector<Size> sizes;     // "1.1"
};

// Reads the fields of a legacy file; nothing when the file is refused: a
// header or version other than the three, a field missing that the version
// reads, a last column N outside 1..`prefsColumns`, a last preset P below -1,
// or a size outside 1..14400 points (a custom size's range).
std::optional<Contents> Read(const QByteArray& bytes, int prefsColumns);

struct Hooks {
    // The stamp editor: closed, when it is showing, before a "1.1" import
    // changes the library, and shown after it.
    std::function<void()> CloseStampEditor;
    std::function<void()> ShowStampEditor;
};

enum class Outcome {
    Imported,
    Refused, // the file cannot be read or fails a check: nothing changed
    Failed,  // the database or a picture file failed: rolled back, nothing changed
};

// Imports the legacy file at `path` into state.ZRDB, then reloads the
// preferences and, for "1.1", the library: the first preset becomes
// current (none when the file has no preset; Pref_StampyToUseID is then 0).
// The preferences in memory are written first, so that the columns the
// file does not carry keep them. Every failure is reported to the state's
// message sink.
Outcome run(ProgramState& state, const QString& path, const Hooks& hooks = {});

} // namespace LegacyPrefsImport
