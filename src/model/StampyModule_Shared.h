#pragma once

// The current preset, finding a preset by ID, and loading or emptying the
// library from table Stamps.

#include "model/Stampy.h"

#include <memory>
#include <optional>
#include <vector>

struct ProgramState;

namespace StampyModule_Shared {

// The preset every stamping command works with: one element of
// StampyModule::TheStampies (null before the first selection). Changes made
// through it are changes of that element.
extern std::shared_ptr<Stampy> TheCurrentStamp;

// The index of the first preset with that ID, or -1.
qint64 GetStampyToUse(qint64 id);

// ---- Table Stamps of state.ZRDB (defined in storage/) ----

// Replaces the library by the rows of table Stamps, in their stored order.
// False (after the "Database Error: " message) when they cannot be read; the
// library is then empty. When a preset was current, it is chosen again by ID
// (StampyModule::ReselectCurrentStampy; its picture is the caller's to load).
bool LoadAllStampiesFromTable(ProgramState& state);
// The same rows as presets of their own, the library left as it is; nothing
// (after the message) when they cannot be read.
std::optional<std::vector<std::shared_ptr<Stampy>>> ReadAllStampiesFromTable(ProgramState& state);

// Deletes every row of table Stamps (stored pictures stay). False after the
// database's message; the rows stay then.
bool DeleteAllStampsFromTable(ProgramState& state);

} // namespace StampyModule_Shared
