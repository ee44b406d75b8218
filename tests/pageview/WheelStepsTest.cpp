/*
 * Checks that wheel turns, 120 units to a notch, become whole steps whose sign is the opposite of
 * the turn's.
 */
#include "pageview/WheelSteps.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

struct StepsCase {
    const char* what;
    QList<QPoint> turns;
    QList<QPoint> units;
};

TEST(WheelSteps, WholeNotchesPositiveDownAndRight) {
    const StepsCase cases[] = {
        {"one notch toward the user", {{0, -120}}, {{0, 1}}},
        {"three notches away", {{0, 360}}, {{0, -3}}},
        {"horizontal wheel to the right", {{-120, 0}}, {{1, 0}}},
        {"half notches add up", {{0, -60}, {0, -60}, {0, -60}}, {{0, 0}, {0, 1}, {0, 0}}},
        {"a remainder is kept", {{0, -150}, {0, -90}}, {{0, 1}, {0, 1}}},
        {"reversing drops the remainder", {{0, -100}, {0, 60}, {0, 60}}, {{0, 0}, {0, 0}, {0, -1}}},
    };
    for (const StepsCase& c : cases) {
        // The remainder lives in this object, so each row needs a fresh one. In the reversing row,
        // a kept -100 would leave 20 after both turns of 60, and no step.
        WheelSteps steps;
        QList<QPoint> units;
        for (const QPoint& turn : c.turns)
            units.append(steps.Take(turn));
        EXPECT_EQ(units, c.units) << c.what;
    }
}

} // namespace
