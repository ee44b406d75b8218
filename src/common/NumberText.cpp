#include "common/NumberText.h"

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

} // namespace NumberText
