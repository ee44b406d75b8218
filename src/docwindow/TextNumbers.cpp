/*
 * Reads the number at the start of a text, ignoring what follows it, and falls back to 0 when none
 * can be read.
 */
#include "docwindow/TextNumbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

double Val(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 WholeVal(const QString& text) {
    const double value = std::trunc(Val(text));
    // A value beyond what a whole number holds reads as the nearest one.
    constexpr double kMax = 9.0e18;
    // The clamp comes before the cast, since casting a double outside the qint64 range is
    // undefined.
    return static_cast<qint64>(std::clamp(value, -kMax, kMax));
}
