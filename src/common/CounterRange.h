#pragma once

// The one range of a preset's counter. Counters are 64-bit; the bound is far
// beyond any numbering a user keeps (a year-prefixed scheme such as
// 2026000001 included) and far from the end of 64 bits, so that no counter
// can wrap around, whatever a run adds to it. Every counter the program
// takes in (typed, given on the command line, read from a settings or preset
// file or from a stored row) is checked against it, and a run whose numbers
// would pass it takes none.

#include <QString>

#include <optional>

namespace CounterRange {

// The highest number a stamp prints: fifteen digits.
inline constexpr qint64 kHighest = 999'999'999'999'999;

// Whether `counter`, the next number a preset gives, may be taken in:
// 0 to kHighest.
bool Holds(qint64 counter);

// Whether a run may print `count` numbers from `first`: all of them within
// 0 to kHighest. With no number to print, whether `first` may be stored:
// up to kHighest + 1, the counter once the last number is printed.
bool RunFits(qint64 first, qint64 count);

// Whether `stamps` stamps from `first`, each `step` numbers after the one
// before (0: every stamp prints `first`), print only numbers within 0 to
// kHighest; with no stamp, whether `first` may be stored (RunFits).
bool PrintsFit(qint64 first, qint64 step, qint64 stamps);

// The counter a text gives, as the counter fields read it (the leading
// integer; 0 for a text without one); nothing when it is outside Holds, a
// number too long for 64 bits included.
std::optional<qint64> FromText(const QString& text);

// The counter a text that must be a plain decimal number gives: ASCII
// digits, optionally followed by a decimal point and more digits, the
// fraction cut off ("12.9" gives 12). Nothing for any other text (empty,
// blanks, signs, letters, hexadecimal, exponents, other scripts' digits) and
// for a number outside Holds.
std::optional<qint64> FromPlainDecimal(const QString& text);

// What the user is told of a counter refused (given as it was written).
QString Refused(const QString& counter);
// What the user is told of a run whose `count` numbers from `first` would
// pass the bound; a reason without its final period, so that it reads
// within another message as well as alone.
QString RunRefused(qint64 first, qint64 count);

} // namespace CounterRange
