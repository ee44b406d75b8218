#pragma once

// Numbers read from texts typed or stored as text.

#include <QString>

namespace NumberText {

// The integer that a text begins with (an optional sign and decimal digits);
// 0 when there is none or when it does not fit.
qint64 LeadingInteger(const QString& text);

} // namespace NumberText
