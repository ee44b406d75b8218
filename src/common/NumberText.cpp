/*
 * Reads numbers from the start of a text and ignores whatever follows them. LeadingInteger walks
 * the digits itself in integer arithmetic. LeadingWholeNumber goes through LeadingNumber and so
 * through a double, which accepts blanks, fractions and exponents but rounds large values beyond
 * 2^53.
 */
#include "common/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace NumberText {

qint64 LeadingInteger(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        magnitude = magnitude * 10 + static_cast<quint64>(text.at(i).unicode() - '0');
        if (magnitude > limit) {
            return 0;
        }
    }
    const auto number = static_cast<qint64>(magnitude);
    return negative ? -number : number;
}

double LeadingNumber(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // "1e999" matches the pattern but lies beyond a double's range, so it gives 0.
    return ok && std::isfinite(value) ? value : 0;
}

qint64 LeadingWholeNumber(const QString& text) {
    const double value = std::trunc(LeadingNumber(text));
    // 2^63 is exact as a double; every double below it converts exactly.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined. Exactly -2^63 passes both tests, as it fits.
    if (value >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (value < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace NumberText
