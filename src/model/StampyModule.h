#pragma once

// The preset library and the operations around it: making a preset current,
// the default choice, the two built-in presets, saving the library, deleting
// rows, and the import of one preset file.
//
// Status codes of the database operations on presets: 0 for success; after a
// failure, whose message went to the state's message sink, a negative code.
// The database operations work on state.ZRDB and are defined in storage/
// (StampyModule_Table.cpp, StampyModule_Shared_Table.cpp).

#include "model/Stampy.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MessageSink;
struct Prefs;
struct ProgramState;

namespace StampyModule {

constexpr qint64 kSelectFailed = -2;  // the row could not be selected (or is missing)
constexpr qint64 kUpdateFailed = -10; // the row could not be written back
constexpr qint64 kInsertFailed = -11; // the row could not be inserted
constexpr qint64 kDeleteFailed = -12; // the row could not be deleted

// The library, in library order (OrdreTri). The current preset
// (StampyModule_Shared::TheCurrentStamp) is one of these objects.
extern std::vector<std::shared_ptr<Stampy>> TheStampies;

// Makes the preset at `index` current: records its ID in Pref_StampyToUseID,
// copies it into the stamp preferences and sets the current stamp size.
// `index` must lie in the library. Loading the preset's picture for stamping
// is the caller's next step (the engine owns the pictures): every function
// here that makes a preset current leaves it to the caller likewise.
void ComputeTheCurrentStampy(Prefs& prefs, qint64 index);
// Makes the first preset named "Round Stamp with counter" current, else the
// first preset. An empty library first receives the default preset; false
// when the library stays empty.
bool SelectDefaultStampy(ProgramState& state);
// Chooses the current preset again after the library was reloaded: the one
// whose ID is Pref_StampyToUseID, else the default choice.
bool ReselectCurrentStampy(ProgramState& state);

// Creates the default preset with its picture file and stored picture. Its
// new ID, or a negative code (nothing is left stored then).
qint64 CreateDefaultStamp(ProgramState& state);
// Inserts the round preset; its new ID or the negative code of the insert.
qint64 CreateRoundStampy(ProgramState& state);

// Saves every preset; a failure does not stop the others. 0, or the first
// failure's code.
qint64 SaveAllStampiesToTable(ProgramState& state);
// Deletes the row of that Id, given as decimal digits. 0, -2 (not a number,
// or no such row) or -12. The deletion is committed.
qint64 DeleteStampFromTable(ProgramState& state, const QString& id);

// Deletes a preset's row of table Stamps and its stored pictures together,
// in one transaction: both go or neither does. 0 (an ID of 0 has nothing
// stored), or kDeleteFailed after the database's message.
qint64 DeletePresetWithPicture(ProgramState& state, qint64 id);

// Writes a preset's picture file as PNG, complete or not at all.
bool WritePictureFile(const QImage& picture, const QString& path);

// ---- Preset files ----
// The header every preset file begins with.
inline constexpr char kPresetFileMagic[] = "MarquilloStampy";
inline constexpr char kPresetFileVersion[] = "1.1";
// Preset files larger than this are refused unread.
constexpr qint64 kMaxPresetFileBytes = 16 * 1024 * 1024;

// Splits a preset file at "%%%" and checks its header; the record's fields
// (the pieces after the header), or nothing when the file is refused.
std::optional<QStringList> CheckPresetFile(const QByteArray& bytes);
// Reads and checks a preset file; nothing, after the message "This file can
// not be imported" to `messages`, when it cannot be read or is refused.
std::optional<QStringList> ReadPresetFile(MessageSink& messages, const QString& path);
// The whole file for the preset: header and record; empty when the preset
// cannot be exported.
QString ExportFileText(const Stampy& preset);

// Imports the record of one preset file chosen by the user. The stamp editor
// reads the file with ReadPresetFile, closes itself (which saves the library)
// and calls this; it opens again afterwards. The new preset goes last in the
// library and becomes current. Its ID, or nothing after the message; nothing
// is stored then.
std::optional<qint64> ImportOneStampy(ProgramState& state, const QStringList& record);

// Puts every piece of module state of the model back to its start: the
// library, the current preset, the custom sizes, the built-in size names and
// the current stamp size. For tests, which each begin from nothing.
void ResetModuleState();

} // namespace StampyModule
