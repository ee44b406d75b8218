#include "common/CounterRange.h"

#include "common/L10n.h"

namespace CounterRange {

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The ASCII digits of `text` from `i` on, as a number; `i` moves past them.
// Nothing when the number passes kHighest (checked at each digit, so that
// no length of text can overflow).
std::optional<qint64> Digits(const QString& text, qsizetype& i) {
    qint64 value = 0;
    for (; i < text.size() && IsAsciiDigit(text.at(i)); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > kHighest)
            return std::nullopt;
    }
    return value;
}

} // namespace

bool Holds(qint64 counter) {
    return counter >= 0 && counter <= kHighest;
}

bool RunFits(qint64 first, qint64 count) {
    // Written so that nothing can overflow: both sides stay within the bound.
    return first >= 0 && first <= kHighest + 1 && count >= 0 && count <= kHighest + 1 - first;
}

bool PrintsFit(qint64 first, qint64 step, qint64 stamps) {
    if (stamps <= 0 || step < 0)
        return stamps == 0 && step >= 0 && RunFits(first, 0);
    if (step == 0)
        return Holds(first);
    // step * stamps numbers are taken; the last one printed is below them.
    return stamps <= (kHighest + 1) / step && RunFits(first, step * stamps);
}

std::optional<qint64> FromText(const QString& text) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (negative || (i < text.size() && text.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype start = i;
    const std::optional<qint64> value = Digits(text, i);
    if (!value || (negative && i > start && *value != 0))
        return std::nullopt;
    return value;
}

std::optional<qint64> FromPlainDecimal(const QString& text) {
    qsizetype i = 0;
    const std::optional<qint64> value = Digits(text, i);
    if (!value || i == 0)
        return std::nullopt;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        const qsizetype point = ++i;
        while (i < text.size() && IsAsciiDigit(text.at(i)))
            ++i;
        if (i == point)
            return std::nullopt; // "12." is no plain number
    }
    if (i != text.size())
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
    if (count <= 1)
        return L10n::Text("CounterRange", "kCounterRefused",
                          "the counter %1 is outside 0 to %2; no number was taken")
            .arg(first)
            .arg(kHighest);
    return L10n::Text("CounterRange", "kRunRefused",
                      "%1 numbers from %2 would go past %3, the highest number a stamp prints; "
                      "no number was taken")
        .arg(count)
        .arg(first)
        .arg(kHighest);
}

} // namespace CounterRange
