// The developer's stopwatch and the deferred-action timer.

#include "common/DebugMessage.h"
#include "common/ToolTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds or two seconds have passed.
template <class Condition> bool ProcessEventsUntil(Condition condition) {
    QDeadlineTimer deadline(2000);
    while (!condition() && !deadline.hasExpired()) {
        // Returns as soon as nothing is pending, or after about 10 ms of work, so the condition
        // and the deadline are tested again often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asked once more, so a condition met during the last pass counts even if the time has run
    // out.
    return condition();
}

TEST(DebugMessage, LineShape) {
    DebugMessage timing;
    timing.Start("first");
    // An empty name keeps the earlier one, "first".
    timing.Start("");
    const QString line = timing.Stop();
    EXPECT_EQ(timing.Name, "first");
    EXPECT_GE(timing.Fin, 0);
    // The number pattern allows an exponent, since very short times print like 1e-05.
    EXPECT_TRUE(
        QRegularExpression(R"(^\d+ Ticks, [0-9.e+-]+ seconds, for  first$)").match(line).hasMatch())
        << line.toStdString();
}

TEST(DebugMessage, StopWithoutStartMeasuresFromZero) {
    DebugMessage timing;
    const QString line = timing.Stop();
    EXPECT_GT(timing.Fin, 0);
    EXPECT_TRUE(line.endsWith("for  "));
}

TEST(DebugMessage, TicksAndSecondsAgree) {
    DebugMessage timing;
    timing.Debut = -90; // as if Start had run 90 ticks before the counter's zero
    timing.Name = "x";
    const QString line = timing.Stop();
    EXPECT_GE(timing.Fin, 90);
    // Sixty ticks make a second: 90 ticks read as 1.5 seconds.
    EXPECT_EQ(line, QString::number(timing.Fin) + " Ticks, " + QString::number(timing.Fin / 60.0) +
                        " seconds, for  x");
}

TEST(ToolTimer, TheLastCodeSetWins) {
    ToolTimer timer;
    EXPECT_EQ(timer.ActionType, 0);
    EXPECT_EQ(timer.interval(), 2);
    QList<qint64> seen;
    QObject::connect(&timer, &QTimer::timeout, [&] { seen.append(timer.ActionType); });
    timer.RunOnce(1);
    // Set before the event loop runs, so the timeout, which reads ActionType when it fires, sees 3
    // and not the 1 given to RunOnce.
    timer.ActionType = 3;
    ASSERT_TRUE(ProcessEventsUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen, QList<qint64>{3});
    EXPECT_FALSE(timer.isActive()); // single shot
    EXPECT_EQ(timer.ActionType, 3);
}

} // namespace
