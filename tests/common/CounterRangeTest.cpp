// The one bound of a counter: what may be taken in, what a run may print.

#include "common/CounterRange.h"

#include "common/L10n.h"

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
        {QStringLiteral("2026000001"), 2026000001},
        {QStringLiteral("999999999999999"), kBound},
        {QStringLiteral("1000000000000000"), std::nullopt},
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

// Fifteen digits at least: the bound is met by no numbering users keep.
TEST(CounterRange, FifteenDigitsAreTaken) {
    EXPECT_GE(kBound, 999'999'999'999'999);
    EXPECT_TRUE(CounterRange::Holds(2026000001));
    EXPECT_TRUE(CounterRange::RunFits(2026000001, 2));
}

// A counter that does not advance prints its one number on every stamp:
// that number is within the bound, or nothing prints.
TEST(CounterRange, EveryNumberPrintedIsWithinTheBound) {
    const struct {
        qint64 first, step, stamps;
        bool fits;
    } cases[] = {
        {kBound, 0, 5, true},      {kBound + 1, 0, 1, false}, // past it, increment off
        {kBound + 1, 0, 0, true},  {kBound, 1, 1, true},      {kBound, 1, 2, false},
        {kBound + 1, 1, 1, false}, {-1, 0, 1, false},         {0, 1, kMax, false},
        {kBound - 1, 1, 2, true},  {5, -1, 1, false},         {5, 1, -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterRange::PrintsFit(c.first, c.step, c.stamps), c.fits)
            << c.first << " step " << c.step << " x " << c.stamps;
}

// A run refused at the bound is said as a reason, within another message or
// alone: singular for one number, without a period of its own.
TEST(CounterRange, ARefusedRunIsSaidRightInEachLanguage) {
    const struct {
        qint64 first, count;
        const char* english;
        const char* french;
    } cases[] = {
        {kBound + 1, 1,
         "the counter 1000000000000000 is outside 0 to 999999999999999; no number was taken",
         "le compteur 1000000000000000 est hors de 0 à 999999999999999 ; aucun numéro n'a été "
         "pris"},
        {kBound, 2,
         "2 numbers from 999999999999999 would go past 999999999999999, the highest number a "
         "stamp prints; no number was taken",
         "2 numéros à partir de 999999999999999 dépasseraient 999999999999999, le plus grand "
         "numéro qu'un tampon imprime ; aucun numéro n'a été pris"},
    };
    for (const auto& c : cases) {
        L10n::InstallLanguage(QLocale(QLocale::English));
        EXPECT_EQ(CounterRange::RunRefused(c.first, c.count), QString::fromUtf8(c.english));
        L10n::InstallLanguage(QLocale(QLocale::French));
        EXPECT_EQ(CounterRange::RunRefused(c.first, c.count), QString::fromUtf8(c.french));
    }
    L10n::InstallLanguage(QLocale(QLocale::English));
}

} // namespace
