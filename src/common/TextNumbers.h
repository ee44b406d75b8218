#pragma once

// Numbers typed into text fields: the leading numeric part of the text
// (blanks before it, a sign, digits, a decimal point, an exponent), 0 when the
// text has none, the empty text included.

#include <QString>

double Val(const QString& text);
// Val made whole by truncation toward zero ("2.9" is 2, "-0.5" is 0).
qint64 WholeVal(const QString& text);
