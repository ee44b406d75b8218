#include "pageview/CustomScrollBar.h"

#include "ScrollTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ScrollTest;

namespace {

// What the handler of ValueChanged saw.
struct Seen {
    int value;
    int oldValue;
    bool operator==(const Seen&) const = default;
};

std::shared_ptr<std::vector<Seen>> Watch(CustomScrollBar& bar) {
    auto seen = std::make_shared<std::vector<Seen>>();
    QObject::connect(&bar, &CustomScrollBar::ValueChanged, [&bar, seen] {
        seen->push_back({bar.value(), bar.OldValue});
    });
    return seen;
}

struct ChangeCase {
    const char* what;
    std::function<void(CustomScrollBar&)> change;
    std::vector<Seen> seen;
    int oldValueAfter;
};

TEST(CustomScrollBar, HandlerSeesThePreviousValueInOldValue) {
    const ChangeCase cases[] = {
        {"set from 3 to 4", [](CustomScrollBar& b) { b.setValue(4); }, {{4, 3}}, 4},
        {"one step down",
         [](CustomScrollBar& b) { b.triggerAction(QScrollBar::SliderSingleStepAdd); },
         {{4, 3}},
         4},
        {"unchanged", [](CustomScrollBar& b) { b.setValue(3); }, {}, 3},
        // Above the maximum the bar keeps its value at the maximum.
        {"past the end", [](CustomScrollBar& b) { b.setValue(50); }, {{12, 3}}, 12},
        {"minimum raised", [](CustomScrollBar& b) { b.setMinimum(5); }, {{5, 3}}, 5},
    };
    for (const ChangeCase& c : cases) {
        CustomScrollBar bar;
        bar.setRange(1, 12);
        bar.setValue(3);
        bar.OldValue = 3;
        const auto seen = Watch(bar);
        c.change(bar);
        EXPECT_EQ(*seen, c.seen) << c.what;
        EXPECT_EQ(bar.OldValue, c.oldValueAfter) << c.what;
    }
}

TEST(CustomScrollBar, RaisingTheMinimumFromZeroReportsTheFirstPage) {
    // The page range is set on a bar that starts at 0 to 100, value 0: the
    // change to page 1 must be reported, since that report loads the page.
    CustomScrollBar bar;
    bar.setRange(0, 100);
    const auto seen = Watch(bar);
    bar.setMinimum(1);
    bar.setMaximum(12);
    EXPECT_EQ(*seen, (std::vector<Seen>{{1, 0}}));
    EXPECT_EQ(bar.OldValue, 1);
}

struct WheelCase {
    QPoint angle;
    std::vector<std::tuple<int, int, int, int>> raised;
};

TEST(CustomScrollBar, WheelIsHandedToTheHandlerInNotches) {
    const WheelCase cases[] = {
        // Toward the user: down, the next page.
        {{0, -120}, {{4, 5, 0, 1}}},
        {{0, -600}, {{4, 5, 0, 5}}},
        {{0, 240}, {{4, 5, 0, -2}}},
        // Across the bar: nothing.
        {{-120, 0}, {}},
        // Less than a notch: nothing yet.
        {{0, -40}, {}},
    };
    for (const WheelCase& c : cases) {
        CustomScrollBar bar;
        bar.setRange(1, 12);
        bar.setValue(3);
        const auto raised = Record(&bar, &CustomScrollBar::MouseWheel);
        Wheel(bar, c.angle, QPoint(4, 5));
        EXPECT_EQ(*raised, c.raised) << "angle " << c.angle.y();
        EXPECT_EQ(bar.value(), 3) << "the handler, not the bar, moves the page";
    }
}

TEST(CustomScrollBar, WithoutAWheelHandlerTheBarScrollsItself) {
    CustomScrollBar bar;
    bar.setRange(1, 12);
    bar.setValue(3);
    Wheel(bar, QPoint(0, -120));
    EXPECT_GT(bar.value(), 3);
}

} // namespace
