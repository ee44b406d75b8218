#pragma once

// Numbers read from texts typed or stored as text.

#include <QString>

namespace NumberText {

// The integer that a text begins with (an optional sign and decimal digits);
// 0 when there is none or when it does not fit.
qint64 LeadingInteger(const QString& text);

// The number that a text begins with: blanks before it, an optional sign,
// digits with a decimal fraction, an optional exponent ("12.9", "-3.5e2",
// ".5", "7px" reads 7). 0 when the text begins with no number or the number
// is beyond what a double holds.
double LeadingNumber(const QString& text);

// LeadingNumber cut toward zero to a whole number; a number beyond the range
// of 64 bits gives the nearest end of that range ("12.9" is 12, "-3.5" is -3,
// thirty nines is the largest qint64).
qint64 LeadingWholeNumber(const QString& text);

} // namespace NumberText
