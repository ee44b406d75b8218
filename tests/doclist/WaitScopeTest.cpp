// The progress window and the scope that every long operation shows it
// through: built hidden, shown as a sheet or on its own, closed on every path.

#include "windowkit/WaitScope.h"
#include "common/Strings.h"
#include "windowkit/BatchTiming.h"
#include "windowkit/wWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts the blocking and unblocking of a window by a modal one.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(QWidget* window) { window->installEventFilter(this); }
    int blocked = 0;
    int unblocked = 0;

protected:
    // Qt sends these two events to the window itself, so a filter on it sees each change without
    // the window needing a subclass.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            ++blocked;
        else if (event->type() == QEvent::WindowUnblocked)
            ++unblocked;
        // False passes the event on, so watching does not change how the window reacts to being
        // blocked.
        return false;
    }
};

// Progress windows still alive, shown or not.
int LiveWaitWindows() {
    int count = 0;
    // allWidgets() also lists hidden and child widgets, so a progress window that was hidden but
    // never destroyed is still counted.
    for (QWidget* w : QApplication::allWidgets())
        count += qobject_cast<wWait*>(w) ? 1 : 0;
    return count;
}

class WaitScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        parent->show();
        // Installed after the parent is shown, so the counts cover only what the test itself does.
        watch = std::make_unique<BlockWatch>(parent.get());
    }
    void TearDown() override {
        // The watch goes before the window it filters.
        watch.reset();
        parent.reset();
    }

    // The parent's state after a scope has ended: no progress window shown,
    // nothing modal, the parent given back its input.
    void ExpectParentFree() const {
        // Zero straight after the scope's end means that the window is really destroyed by then,
        // not hidden or left waiting for the event loop to delete it.
        EXPECT_EQ(LiveWaitWindows(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Exactly one of each: these checks fit a test that showed one scope within the parent
        // once. A second unblocking, or a block never undone, fails here.
        EXPECT_EQ(watch->blocked, 1);
        EXPECT_EQ(watch->unblocked, 1);
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<BlockWatch> watch;
};

} // namespace

TEST(wWait, IsBuiltHiddenWithItsDesign) {
    wWait w;
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(600, 100));
    // Equal minimum and maximum sizes are how Qt fixes a window's size.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // not resizable
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_EQ(w.ProgressBar1()->geometry(), QRect(116, 47, 368, 20));
    EXPECT_EQ(w.ProgressBar1()->value(), 0);
    EXPECT_EQ(w.ProgressBar1()->maximum(), 100);
    EXPECT_EQ(w.LProcess()->geometry(), QRect(50, 15, 500, 20));
    EXPECT_EQ(w.LExplain()->geometry(), QRect(50, 35, 500, 20));
    EXPECT_EQ(w.LProcess()->text(), Strings::kProcessing());
    // The literal beside the constant pins the wording itself, so a changed string is noticed
    // here.
    EXPECT_EQ(w.LProcess()->text(), QStringLiteral("Processing..."));
    EXPECT_TRUE(w.LExplain()->text().isEmpty());
    // With plain text, a file name holding markup characters is displayed as it is.
    EXPECT_EQ(w.LExplain()->textFormat(), Qt::PlainText);
}

TEST(wWait, OffersNoWayToCloseOrCancel) {
    wWait w;
    EXPECT_TRUE(w.findChildren<QAbstractButton*>().isEmpty());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    w.Show();
    ASSERT_TRUE(w.isVisible());
    // The window system's close request and Escape leave it shown.
    EXPECT_FALSE(w.close());
    // sendEvent delivers the key before it returns, so the next check already sees its effect.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &escape);
    EXPECT_TRUE(w.isVisible());
    // Close() is the program's own way out and does hide the window, unlike the close() refused
    // above.
    w.Close();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(WaitScopeTest, ShownWithinBlocksItsParentUntilTheScopeEnds) {
    {
        // The inner block ends the scope's life before the parent is checked; its destructor is
        // what closes the window.
        WaitScope wait;
        // The window exists from construction on, so texts and maximum can be set before it is
        // shown.
        EXPECT_FALSE(wait.window()->isVisible());
        wait.ShowWithin(parent.get());
        EXPECT_TRUE(wait.window()->isVisible());
        EXPECT_EQ(wait.window()->windowModality(), Qt::WindowModal);
        EXPECT_EQ(wait.window()->parentWidget(), parent.get());
        // The parent is blocked by the time ShowWithin returns, with no event loop run in between.
        EXPECT_EQ(watch->blocked, 1);
        EXPECT_EQ(watch->unblocked, 0);
    }
    ExpectParentFree();
}

TEST_F(WaitScopeTest, AnOperationThatThrowsLeavesNoWindowAndItsParentFree) {
    bool caught = false;
    try {
        WaitScope wait;
        wait.SetMaximum(3);
        wait.ShowWithin(parent.get());
        // One step of three is done when the exception leaves, so the bar is part way and nothing
        // has called Close().
        wait.Step();
        throw std::runtime_error("the operation failed");
    } catch (const std::runtime_error&) {
        // Unwinding has already destroyed the scope here, before the handler's body runs.
        caught = true;
    }
    EXPECT_TRUE(caught);
    ExpectParentFree();
    EXPECT_TRUE(parent->findChildren<wWait*>().isEmpty());
}

TEST_F(WaitScopeTest, AnEarlyCloseAndTheScopesEndCloseOnce) {
    {
        WaitScope wait;
        wait.ShowWithin(parent.get());
        wait.Close();
        // After an early close the scope holds no window. Its destructor still runs at the end of
        // the block and must find nothing to do, or the counts in ExpectParentFree would go past
        // one.
        EXPECT_EQ(wait.window(), nullptr);
        wait.Step(); // nothing left to advance; no crash
    }
    ExpectParentFree();
}

TEST(WaitScope, SurvivesItsParentWindowGoingFirst) {
    WaitScope wait;
    {
        // Leaving this block destroys the parent, and Qt deletes the progress window with it as
        // its child. The scope outlives both, so it has to notice the loss instead of keeping a
        // dangling pointer, here and again in its own destructor.
        QWidget parent;
        parent.show();
        wait.ShowWithin(&parent);
    }
    EXPECT_EQ(wait.window(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WaitScope, ShownOnItsOwnBlocksNothing) {
    QWidget other;
    other.show();
    BlockWatch watch(&other);
    WaitScope wait;
    wait.Show();
    EXPECT_TRUE(wait.window()->isVisible());
    // Without a parent and without modality, no other window of the program loses its input.
    EXPECT_EQ(wait.window()->parentWidget(), nullptr);
    EXPECT_EQ(wait.window()->windowModality(), Qt::NonModal);
    EXPECT_EQ(watch.blocked, 0);
}

TEST(WaitScope, BarMaximumIsAtLeastOne) {
    const struct {
        int asked;
        int maximum;
    } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {7, 7}, {250, 250}};
    for (const auto& c : cases) {
        WaitScope wait;
        wait.SetMaximum(c.asked);
        EXPECT_EQ(wait.window()->ProgressBar1()->maximum(), c.maximum) << c.asked;
        EXPECT_EQ(wait.window()->ProgressBar1()->minimum(), 0);
    }
}

TEST(WaitScope, StepsAdvanceTheBarAndLetPendingEventsRun) {
    WaitScope wait;
    wait.SetMaximum(3);
    wait.Show();
    int timerRuns = 0;
    // A zero timer fires only when events are processed, and nothing but Step() does that here.
    // One run after the first step therefore shows that the step let pending events through.
    QTimer::singleShot(0, [&] { ++timerRuns; });
    wait.Step();
    EXPECT_EQ(wait.Value(), 1);
    EXPECT_EQ(timerRuns, 1);
    wait.Step();
    wait.Step();
    EXPECT_EQ(wait.Value(), 3);
    wait.Step(); // past the maximum the bar stays full
    EXPECT_EQ(wait.Value(), 3);
}

TEST(WaitScope, TextsAndHiddenBar) {
    WaitScope wait;
    wait.SetHeading(Strings::kSavingDocument());
    // The tags must come back unchanged from the label, as a file name could contain them.
    wait.SetDetail(QStringLiteral("Converting... <b>scan</b>.png"));
    wait.HideBar();
    wait.Show();
    EXPECT_EQ(wait.window()->LProcess()->text(), QStringLiteral("Saving Document..."));
    EXPECT_EQ(wait.window()->LExplain()->text(), QStringLiteral("Converting... <b>scan</b>.png"));
    EXPECT_FALSE(wait.window()->ProgressBar1()->isVisible());
    // The heading being visible shows that the bar is missing because of HideBar(), not because
    // the whole window is hidden.
    EXPECT_TRUE(wait.window()->LProcess()->isVisible());
}

TEST(BatchTiming, PausesAreTheOperationsOwnOrNone) {
    // The switch is shared by the whole program, so its earlier value is put back at the end for
    // the tests that follow. The checks are EXPECTs, which do not leave the test early and skip
    // that.
    const bool before = BatchTiming::PausesTaken();
    BatchTiming::SetPausesTaken(true);
    EXPECT_EQ(BatchTiming::Length(BatchTiming::Pause::Short).count(), 50);
    EXPECT_EQ(BatchTiming::Length(BatchTiming::Pause::Long).count(), 100);
    BatchTiming::SetPausesTaken(false);
    EXPECT_EQ(BatchTiming::Length(BatchTiming::Pause::Short).count(), 0);
    EXPECT_EQ(BatchTiming::Length(BatchTiming::Pause::Long).count(), 0);
    BatchTiming::SetPausesTaken(before);
}
