/*
 * Checks counters and runs against the bound kHighest, reads a counter from text, and builds the
 * messages for refused ones. The functions keep no state, and a check only answers: it builds no
 * message itself.
 */
#include "common/CounterRange.h"

#include "common/L10n.h"

namespace CounterRange {

bool Holds(qint64 counter) {
    return counter >= 0 && counter <= kHighest;
}

// With first = kHighest, a count of 1 fits (1 <= 1) and a count of 2 does not; first = kHighest +
// 1 fits only with a count of 0.
bool RunFits(qint64 first, qint64 count) {
    // Written so that nothing can overflow: both sides stay within the bound.
    return first >= 0 && first <= kHighest + 1 && count >= 0 && count <= kHighest + 1 - first;
}

std::optional<qint64> FromText(const QString& text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (negative || (i < text.size() && text.at(i) == QLatin1Char('+')))
        ++i;
    qint64 value = 0;
    bool digits = false;
    // ASCII only, because isDigit() also accepts the digits of other scripts, for which
    // subtracting '0' would give a wrong value.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        digits = true;
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > kHighest)
            return std::nullopt; // stops before any overflow, whatever the length
    }
    // "-0" and a lone "-" still give 0, while "-5" gives nothing.
    if (negative && digits && value != 0)
        return std::nullopt;
    return value;
}

QString Refused(const QString& counter) {
    return L10n::Text("CounterRange", "kRefused",
                      "The counter %1 is refused: a counter runs from 0 to %2.")
        .arg(counter)
        .arg(kHighest);
}

QString RunRefused(qint64 first, qint64 count) {
    if (count == 1)
        return L10n::Text("CounterRange", "kNumberRefused",
                          "The number %1 would go past %2, the highest number a stamp prints; no "
                          "number was taken.")
            .arg(first)
            .arg(kHighest);
    return L10n::Text("CounterRange", "kRunRefused",
                      "%1 numbers from %2 would go past %3, the highest number a stamp prints; no "
                      "number was taken.")
        .arg(count)
        .arg(first)
        .arg(kHighest);
}

} // namespace CounterRange
