#pragma once

// The one range of a preset's counter. The counter fields take nine digits,
// so no number past 999,999,999 is ever printed: every counter the program
// takes in (typed, given on the command line, read from a settings or preset
// file or from a stored row) is checked against that bound, and a run whose
// numbers would pass it takes none. Far from the end of 64 bits, so that no
// counter can wrap around, whatever a run adds to it.

#include <QString>

#include <optional>

namespace CounterRange {

// The highest number a stamp prints.
inline constexpr qint64 kHighest = 999'999'999'999'999;

// Whether `counter`, the next number a preset gives, may be taken in:
// 0 to kHighest.
bool Holds(qint64 counter);

// Whether a run may print `count` numbers from `first`: all of them within
// 0 to kHighest. With no number to print, whether `first` may be stored:
// up to kHighest + 1, the counter once the last number is printed.
bool RunFits(qint64 first, qint64 count);

// The counter a text gives, as the counter fields read it (the leading
// integer; 0 for a text without one); nothing when it is outside Holds, a
// number too long for 64 bits included.
std::optional<qint64> FromText(const QString& text);

// What the user is told of a counter refused (given as it was written).
QString Refused(const QString& counter);
// What the user is told of a run whose `count` numbers from `first` would
// pass the bound.
QString RunRefused(qint64 first, qint64 count);

} // namespace CounterRange
