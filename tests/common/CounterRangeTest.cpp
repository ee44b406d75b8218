// The one bound of a counter: what may be taken in, what a run may print.

#include "common/CounterRange.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 kBound = CounterRange::kHighest;
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

TEST(CounterRange, CountersAreTakenInUpToTheBoundOnly) {
    const struct {
        QString text;
        std::optional<qint64> counter;
    } cases[] = {
        {QStringLiteral("0"), 0},
        {QStringLiteral("17"), 17},
        {QStringLiteral("999999999"), kBound},
        {QStringLiteral("1000000000"), std::nullopt},
        {QStringLiteral("9223372036854775807"), std::nullopt},
        {QString(40, QLatin1Char('9')), std::nullopt},
        {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("-0"), 0},
        {QStringLiteral("+12 and more"), 12},
        {QStringLiteral("none"), 0},
        {QString(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CounterRange::FromText(c.text), c.counter) << c.text.toStdString();
        if (c.counter) {
            EXPECT_TRUE(CounterRange::Holds(*c.counter)) << c.text.toStdString();
        }
    }
    EXPECT_FALSE(CounterRange::Holds(kBound + 1));
    EXPECT_FALSE(CounterRange::Holds(-1));
    EXPECT_FALSE(CounterRange::Holds(kMax));
}

TEST(CounterRange, ARunPrintsNoNumberPastTheBound) {
    const struct {
        qint64 first;
        qint64 count;
        bool fits;
    } cases[] = {
        {1, 100, true},          {kBound, 1, true}, // the last number
        {kBound - 9, 10, true},                     // ends on it
        {kBound - 9, 11, false},                    // would cross it
        {kBound + 1, 0, true},                      // the counter once the last is printed
        {kBound + 1, 1, false},  {kBound + 2, 0, false}, {-1, 1, false},
        {-1, 0, false},          {kMax, 1, false}, // would wrap
        {kMax, 0, false},        {0, kMax, false},       {5, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterRange::RunFits(c.first, c.count), c.fits) << c.first << " + " << c.count;
}

} // namespace
