#pragma once

// How a preset's counter in memory and the one stored in its row meet, for
// the preset's number taking (Stampy_Counter.cpp) and its save
// (Stampy_Table.cpp).

#include <QtGlobal>

#include <optional>

namespace platform {
class SqlDatabase;
}

namespace StampyCounter {

// The counter to go on from: the preset's own (`own`), unless another run
// has stored one past it since this program last read or wrote the row
// (`known`): then that one.
qint64 FirstNumber(qint64 own, qint64 known, qint64 stored);

// The counter stored in the preset's row; nothing when it cannot be read.
std::optional<qint64> ReadStored(platform::SqlDatabase& db, qint64 id);

} // namespace StampyCounter
