/*
 * Turns version texts into lists of integers and orders them. IsNewer parses both sides before
 * comparing, so a text that Parse refuses never counts as an update.
 */
#include "common/Version.h"

#include <QStringList>

#include <algorithm>

namespace Version {

namespace {

constexpr int kMaxComponentDigits = 9; // fits a long everywhere
constexpr int kMaxComponents = 8;

bool AllDigits(const QString& text) {
    // The range test admits ASCII digits only, and the empty text fails, which makes "2..1"
    // invalid.
    return !text.isEmpty() && text.size() <= kMaxComponentDigits &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

std::optional<std::vector<long>> Parse(const QString& text) {
    const QString version = text.trimmed();
    std::vector<long> components;
    // The length decides: "2130" becomes 2, 1, 3, 0, but "213" is the single component 213, above
    // any 2.x.
    if (!version.contains(QLatin1Char('.')) && version.size() == 4 && AllDigits(version)) {
        for (QChar digit : version)
            components.push_back(digit.digitValue());
        return components;
    }
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() > kMaxComponents)
        return std::nullopt;
    for (const QString& part : parts) {
        if (!AllDigits(part))
            return std::nullopt;
        components.push_back(part.toLong());
    }
    return components;
}

int Compare(const std::vector<long>& a, const std::vector<long>& b) {
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const long x = i < a.size() ? a[i] : 0;
        const long y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool IsNewer(const QString& candidate, const QString& current) {
    const auto a = Parse(candidate);
    const auto b = Parse(current);
    return a && b && Compare(*a, *b) > 0;
}

} // namespace Version
