#pragma once

// What the start-up and the quit ask of the other subsystems, gathered in one
// place: the database, the preset library, the stamp sizes and the sounds.
// App calls these; each forwards to the subsystem that owns the work.

#include <QtGlobal>

#include <optional>

namespace AppServices {

// Opens the application database, or creates it when the file is missing.
// False when no usable connection results (the file is then left as it was).
bool OpenOrCreateDatabase();
// Runs the upgrade steps in their order. False when the database is no
// longer usable afterwards.
bool UpgradeDatabase();
// Creates the data folder, "Bk" and "Bk/Temp" when missing and records them.
bool DefineSubFolders();

// The built-in and the custom stamp sizes.
void LoadSizes();
// The table of notification sounds.
void InitSounds();

// The preset library, from the database; false when it cannot be read.
bool LoadPresets();
// Index in the library of the first preset with that ID, -1 when none.
int FindPreset(qint64 id);
// Makes the preset at that index current (or the default one for -1);
// false when no preset can be made current.
bool MakePresetCurrent(int index);
// The ID of the current preset, when there is one.
std::optional<qint64> CurrentPresetId();
// Sets the current preset's counter (and the counter preference): the
// user's new counter.
void SetCurrentPresetCounter(qint64 counter);
// Stores the current preset's counter in its row at once; false (said in
// the run log) when it could not be stored. True when there is no preset.
bool StoreCurrentPresetCounter();
// Imports the presets shipped with the program.
void ImportShippedPresets();
// Writes every preset of the library into the database.
void SaveAllPresets();

// Loads the current preset's picture into the engine's picture slots.
void LoadPicForStamps();

} // namespace AppServices
