// Numbers read from the start of a typed text.

#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberText, LeadingWholeNumberCutsTowardZeroAndSaturates) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Far above the 64-bit limit of about 9.2e18, so the result must stop at the limit, with
    // either sign, instead of wrapping.
    const QString thirtyNines(30, QLatin1Char('9'));
    // The longest number at the start counts and the rest is ignored. Leading blanks, a sign and
    // an exponent are part of it ("1e2" is 100), while text that starts otherwise gives 0. The
    // fraction is cut, not rounded down: -3.5 gives -3, not -4.
    const struct {
        QString text;
        qint64 whole;
    } cases[] = {
        {QStringLiteral("12.9"), 12},
        {QStringLiteral("-3.5"), -3},
        {QStringLiteral("7px"), 7},
        {QStringLiteral("letters"), 0},
        {QString(), 0},
        {QStringLiteral("1"), 1},
        {QStringLiteral("14"), 14},
        {QStringLiteral("+8"), 8},
        {QStringLiteral("  5 pt"), 5},
        {QStringLiteral(".9"), 0},
        {QStringLiteral("-0.5"), 0},
        {QStringLiteral("1e2"), 100},
        {QStringLiteral("px7"), 0},
        {thirtyNines, kMax},
        {QLatin1Char('-') + thirtyNines, kMin},
        {QStringLiteral("9223372036854775807"), kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::LeadingWholeNumber(c.text), c.whole) << c.text.toStdString();
}

TEST(NumberText, LeadingNumberKeepsTheFraction) {
    EXPECT_DOUBLE_EQ(NumberText::LeadingNumber(QStringLiteral("12.9")), 12.9);
    // Text after the number is dropped as for whole numbers, but the fraction stays.
    EXPECT_DOUBLE_EQ(NumberText::LeadingNumber(QStringLiteral("-3.5x")), -3.5);
    EXPECT_DOUBLE_EQ(NumberText::LeadingNumber(QStringLiteral("x")), 0);
}

} // namespace
