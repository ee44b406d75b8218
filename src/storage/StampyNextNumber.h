#pragma once

// The number that the next stamp of a preset prints, for the counter fields
// that show it: the preset's own counter, or the counter another run stored
// past it since this program last read or wrote the preset's row, as the
// preset's number taking chooses (Stampy::TakeNumbers).

#include <QtGlobal>

class Stampy;
struct ProgramState;

namespace StampyCounter {

// Reads the preset's row when `readStore` (a field that is seen) and the
// database is open; otherwise, or when the row cannot be read, goes by
// what this program last knew of it. Changes nothing.
qint64 NextNumber(const ProgramState& state, const Stampy& preset, bool readStore = true);

// The user typed a counter for `preset` over the one a field showed: the
// counter stored now becomes the one the preset last read, so that its
// number taking goes on from the typed counter rather than after a counter
// another run stored before (FirstNumber). True when that changed what the
// preset knew; false too when the database is closed or the row unreadable.
bool KnowStored(const ProgramState& state, Stampy& preset);

} // namespace StampyCounter
