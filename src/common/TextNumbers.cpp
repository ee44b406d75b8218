#include "common/TextNumbers.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

double Val(const QString& text) {
    return NumberText::LeadingNumber(text);
}

qint64 WholeVal(const QString& text) {
    const double value = std::trunc(Val(text));
    // A value beyond what a whole number holds reads as the nearest one.
    constexpr double kMax = 9.0e18;
    return static_cast<qint64>(std::clamp(value, -kMax, kMax));
}
