#pragma once

// The settings export file: every plain file of the data folder in one record
// file ("Marquillo", "Version 2.1", then name and content of each file, each
// followed by "%%%"), and its way back into the data folder.
//
// The format has no escape, so the export keeps only entries that read back
// exactly, and the import checks the whole file before anything changes. The
// import never writes into the data folder itself: it fills a stage of its
// own beside it and exchanges the two in one step (platform/SwapStage,
// platform/FolderSwap), so that a failure at any step leaves the old folder
// as it was, and a kill half-way leaves the stage for the next start to
// finish. A data folder that is a link keeps its place: the swap happens in
// its target, whose other files stay. A database in the file must open with
// the key in use, or the next start would be refused, and hold no counter
// beyond CounterRange's bound. From the reading of the data folder's
// counters until the exchange, the import holds that database's write lock,
// so that no run takes a number the imported database would give again.
//
// Widget-free: the preferences window asks the questions and shows the
// messages.

#include "platform/FolderSwap.h"
#include "platform/sql/SqlDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace SettingsTransfer {

inline constexpr char kProductWord[] = "Marquillo";
inline constexpr char kFormatVersion[] = "Version 2.1";
// The name the save dialog proposes.
inline constexpr char kSuggestedName[] = "ExportCorvelle.txt";
// An import file above this size is refused before it is read.
inline constexpr qint64 kMaxImportBytes = qint64(512) * 1024 * 1024;
// File names longer than this (in UTF-8) are refused.
inline constexpr int kMaxNameBytes = 255;

// One file of the data folder.
struct Entry {
    QByteArray name; // UTF-8, no folder part
    QByteArray content;
};

// The export of a folder.
struct Export {
    QByteArray bytes;       // the whole file
    QStringList leftOut;    // names whose name or content cannot be read back
    QStringList unreadable; // names that could not be read
    QStringList exported;   // names written, in file order
};

// The entries of `folder`: its plain files (hidden ones included, never a
// folder or a link), in the order the folder lists them, without
// ".DS_Store" in any letter case. A file named `databaseName` takes its
// bytes from `databaseReplacement` when that is given.
Export Build(const QString& folder, const QString& databaseName = {},
             const QString& databaseReplacement = {});

// Rebuilds the database `databasePath` as a new database in `workFolder`
// (private), every page written and encrypted afresh under a salt of its
// own; `withoutPassword` empties the FTP password of its preferences row
// first, so that no page of the copy keeps it. The database itself does not
// change. The copy's path, or empty on failure.
QString RebuiltCopy(const QString& databasePath, const QString& workFolder, const QByteArray& key,
                    bool withoutPassword);
QString CopyWithoutPassword(const QString& databasePath, const QString& workFolder,
                            const QByteArray& key);

// Whether the export can carry the file at `path` as it is (false when it
// cannot be read).
bool CanBeCarried(const QString& path);

// A copy made by `makeCopy` (its path, empty on failure) that the export can
// carry. An encrypted database's bytes look random and now and then hold
// the separator or end with "%", which no record can carry; each rebuild
// (RebuiltCopy) gives other bytes, salt included, so another copy is made
// then, up to
// `attempts` in all. The last copy made when none can be carried (the
// export leaves it out and names it); empty when one could not be made.
QString CopyThatCanBeCarried(const std::function<QString()>& makeCopy, int attempts = 8);

// Writes `bytes` to `target` through a temporary file beside it, readable
// by the user alone. An error text on failure (the target is untouched).
// A target that leads into `programFolder` (the data folder the running
// program uses, when given) is refused: the export never replaces the
// database it was made from, nor another file of the program's.
std::optional<QString> Write(const QString& target, const QByteArray& bytes,
                             const QString& programFolder = QString());

// ---- Import ----

// Reads an import file whole; nullopt when it is missing, unreadable or above
// kMaxImportBytes.
std::optional<QByteArray> ReadImportFile(const QString& path);

// The entries of an import file, or nullopt when it is not a valid export:
// header (any letter case), an even number of pieces between the header and
// the last piece, and every name a plain UTF-8 file name of at most 255
// bytes, neither "." nor "..", nor a working folder's name ("Bk", "Temp").
std::optional<std::vector<Entry>> Check(const QByteArray& bytes);

// The counter of each preset, by ID: the next number it gives.
using Counters = std::map<qint64, qint64>;

// Why the next start could not go on with the database at `path` opened
// with `key`, or nullopt when it could. The start-up's own steps run on a
// copy made in the private folder `workFolder` (a fresh temporary one when
// empty; upgrade steps write, into the database and beside it), so neither
// `path` nor the data folder changes.
std::optional<QString> WhyNoStart(const QString& path, const QByteArray& key,
                                  const QString& workFolder = {});

// The counters stored in the database at `path`; empty when it cannot be
// read.
Counters StoredCounters(const QString& path, const QByteArray& key);

// The counters of the database at `path`, read under its write lock, which
// is kept until Release or the object's end: meanwhile no run takes a number
// from that database, and one that waited for it finds it replaced
// (SqlDatabase::StillAtItsPath). A database that cannot be opened (missing,
// damaged) has no counter to keep and is not held.
class HeldCounters {
public:
    HeldCounters(const QString& path, const QByteArray& key);
    // The lock could not be taken in time: a run holds the database.
    bool Busy() const { return busy_; }
    QString Error() const { return error_; }
    const Counters& Stored() const { return counters_; }
    void Release();

private:
    platform::SqlDatabase db_;
    std::optional<platform::SqlTransaction> lock_;
    Counters counters_;
    QString error_;
    bool busy_ = false;
};

// Why the database at `path` cannot be taken: a preset whose counter no run
// could store (CounterRange); nullopt when every counter is within it.
std::optional<QString> CounterBeyondRange(const QString& path, const QByteArray& key);

// Brings the database at `path` where the next start would: its upgrade
// steps, then the default preset when the library is empty. What the steps
// write beside it (the default preset's picture) is recorded under
// `dataFolder`, where the folder of `path` is about to go. False (the reason
// lost with the trial's messages) when a step failed.
bool PrepareForStart(const QString& path, const QByteArray& key, const QString& dataFolder);

// Raises, in the database at `path`, the counter of every preset whose ID
// `floors` names to that value where it is lower. The number of presets
// raised, or nullopt (nothing changed) when it could not be done.
std::optional<int> RaiseCounters(const QString& path, const QByteArray& key,
                                 const Counters& floors);

enum class Outcome {
    Replaced, // the data folder holds exactly the entries now
    Refused,  // no database, or one the next start could not go on with
    Failed,   // a file could not be written or the folders swapped
};

struct ImportResult {
    Outcome outcome = Outcome::Failed;
    QString detail;              // for Refused and Failed: what went wrong
    int countersKept = 0;        // presets whose own higher counter was kept
    bool counterRefused = false; // Refused for a counter beyond its bound (said in detail)
};

// Replaces the contents of `dataFolder` by `entries` (a later entry of the
// same name wins). `databaseName` must be among the entries and pass
// WhyNoStart and CounterBeyondRange with `key`. The counters are kept on
// the database as the next start will see it (PrepareForStart): a preset
// present in the data folder's database and in the file's, by ID, keeps the
// higher of the two counters, and a preset the start-up steps make goes on
// after the highest counter of the data folder; `running` adds the counters
// of the presets in memory, which may have gone further than their rows. On
// any outcome but Replaced, the data folder is as it was. `moves` replaces
// the swap's renames in tests.
ImportResult Replace(const QString& dataFolder, const std::vector<Entry>& entries,
                     const QString& databaseName, const QByteArray& key,
                     const Counters& running = {}, const platform::FolderMoves& moves = {});

} // namespace SettingsTransfer
