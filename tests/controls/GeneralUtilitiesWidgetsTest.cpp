// The window helpers: placement, pop-up lookup, a window's controls, the
// close shortcut and closing every window.

#include "controls/General_Utilities_Widgets.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace GU = General_Utilities;

namespace {

// The left edge is centred on the parent, and a result below 20 becomes 40. The top is centred and
// moved down by 25: in the first case 100 + 250 + 25 = 375. In the second case that sum is -75 and
// 110 is used instead.
TEST(WindowPlacement, FollowsTheCentringRule) {
    const struct {
        QRect parent;
        QSize window;
        QPoint expected;
    } cases[] = {
        {QRect(100, 100, 800, 600), QSize(200, 100), QPoint(400, 375)},
        {QRect(0, 0, 100, 100), QSize(300, 300), QPoint(40, 110)}, // smaller parent
        {QRect(0, 200, 100, 100), QSize(61, 10), QPoint(40, 270)}, // left 19.5 -> 19 -> 40
        {QRect(0, 200, 100, 100), QSize(60, 10), QPoint(20, 270)}, // left exactly 20 stays
        {QRect(0, 200, 101, 100), QSize(50, 11), QPoint(25, 269)}, // 25.5 and 269.5 truncate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GU::CenteredPosition(c.parent, c.window), c.expected);
    }
}

TEST(PopupLookup, FirstEqualRowIgnoringCase) {
    QComboBox popup;
    // An empty pop-up gives the same -1 as a value that isn't found.
    EXPECT_EQ(GU::FindValueInPopMenu(&popup, "a"), -1);
    popup.addItems({"Alpha", "Mm", "Beta", "mm"});
    EXPECT_EQ(GU::FindValueInPopMenu(&popup, "MM"), 1);
    EXPECT_EQ(GU::FindValueInPopMenu(&popup, "beta"), 2);
    EXPECT_EQ(GU::FindValueInPopMenu(&popup, "Gamma"), -1);
}

TEST(Controls, OnlyThoseOfThisWindow) {
    QWidget window;
    auto* a = new QComboBox(&window);
    auto* holder = new QWidget(&window);
    auto* b = new QComboBox(holder);
    auto* other = new QWidget(&window, Qt::Window); // a window of its own
    new QComboBox(other);
    // The combo box under other is a descendant of window too, but it belongs to another window
    // and must be left out; the one nested in holder must be found.
    const QList<QComboBox*> found = GU::ContainerControls<QComboBox>(&window);
    EXPECT_EQ(found, (QList<QComboBox*>{a, b}));
}

TEST(CloseKey, ControlWClosesTheWindow) {
    QWidget window;
    window.show();
    EXPECT_FALSE(GU::CommandClose("w", Qt::NoModifier, &window));
    EXPECT_FALSE(GU::CommandClose("q", Qt::ControlModifier, &window));
    EXPECT_TRUE(window.isVisible());
    // The letter may be of either case, but Control has to be held.
    EXPECT_TRUE(GU::CommandClose("W", Qt::ControlModifier, &window));
    EXPECT_FALSE(window.isVisible());
}

TEST(CloseAll, ClosesEveryVisibleWindow) {
    GU::UT_CloseAllWindows(); // nothing open: nothing happens
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    GU::UT_CloseAllWindows();
    // Both live on the stack, so closing must hide them without deleting them.
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
}

} // namespace
