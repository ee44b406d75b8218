// The clipboard error window: one shared instance, its two boxes filled by
// UpdateTA as they are given, and a new empty window after a close.

#include "windows/wClipBoardError.h"
#include "common/Strings.h"
#include "windows/ErrWin.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Opens the shared clipboard error window, feeds it through UpdateTA and reads the result back
// from its members, its two boxes and, in one test, from the pixels of a grab. The window outlives
// a test body, so TearDown closes it and flushes its deferred deletion; the next test can then
// expect existing() to be null. CloseWindow also serves inside a test, to check what a close
// leaves behind.
class wClipBoardErrorTest : public ::testing::Test {
protected:
    void TearDown() override { CloseWindow(); }

    // Asks existing() and not instance(), so that cleaning up does not open a window just to close
    // it.
    static void CloseWindow() {
        if (wClipBoardError* window = wClipBoardError::existing())
            window->close();
        // The close leaves the deletion to a posted event. No event loop runs here, so it is
        // delivered by hand; otherwise existing() could still find the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // How many dark pixels (text) the window shows inside the area.
    static int DarkPixels(wClipBoardError& window, const QPlainTextEdit* area) {
        const QImage shot = window.grab().toImage();
        // The area is mapped to window coordinates because the grab covers the whole window. Three
        // pixels come off each side to keep the box's frame out of the count: 316 by 60 leaves 310
        // by 54.
        const QRect inside =
            QRect(area->mapTo(&window, QPoint(0, 0)), area->size()).adjusted(3, 3, -3, -3);
        int dark = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    }
};

TEST_F(wClipBoardErrorTest, OpensOnceAsAFixedFloatingWindowWithEmptyBoxes) {
    EXPECT_EQ(wClipBoardError::existing(), nullptr);
    wClipBoardError* window = wClipBoardError::instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(wClipBoardError::instance(), window);
    EXPECT_EQ(window->size(), QSize(400, 313));
    // Equal limits are what make the size fixed.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window->windowTitle(), ErrWin::kError());
    EXPECT_EQ(window->GroupBox1->title(), Strings::kClipboardContent());
    EXPECT_EQ(window->GroupBox2->title(), ErrWin::kError());
    EXPECT_EQ(window->TAClipboard->geometry(), QRect(22, 33, 316, 60));
    EXPECT_EQ(window->TAError->geometry(), QRect(22, 32, 316, 106));
    EXPECT_TRUE(window->TAClipboard->tabChangesFocus());
    EXPECT_FALSE(window->TAError->isReadOnly());
    EXPECT_TRUE(window->ClipboardContent.isEmpty());
    EXPECT_TRUE(window->TAError->toPlainText().isEmpty());
}

TEST_F(wClipBoardErrorTest, UpdateTAShowsTheLastTextsAsTheyAre) {
    wClipBoardError* window = wClipBoardError::instance();
    window->TAError->setPlainText(QStringLiteral("typed by the user"));
    const struct {
        QString clipboard, error;
    } cases[] = {
        {QStringLiteral("first"), QStringLiteral("first error")},
        {QStringLiteral("  12 * 34\n\tnext line  "), QStringLiteral("Not a number: \"12 * 34\"")},
        {QString(), QString()},
    };
    // The order of the cases counts: the null texts come last, so they must blank boxes that the
    // case before has filled. The spaces, tab and line break of the second case must survive
    // untrimmed.
    for (const auto& c : cases) {
        window->UpdateTA(c.clipboard, c.error);
        EXPECT_EQ(window->ClipboardContent, c.clipboard);
        EXPECT_EQ(window->ErrorMessage, c.error);
        EXPECT_EQ(window->TAClipboard->toPlainText(), c.clipboard);
        EXPECT_EQ(window->TAError->toPlainText(), c.error);
    }
    EXPECT_EQ(wClipBoardError::instance(), window);
}

TEST_F(wClipBoardErrorTest, TheTextsShowInTheirBoxes) {
    wClipBoardError* window = wClipBoardError::instance();
    // With no text the count is zero, so the dark pixels found later can only come from text.
    EXPECT_EQ(DarkPixels(*window, window->TAClipboard), 0);
    EXPECT_EQ(DarkPixels(*window, window->TAError), 0);
    // Only one box is filled at a time, which would expose swapped arguments; the next call also
    // shows that the first box is emptied.
    window->UpdateTA(QStringLiteral("WWWWWWWW MMMMMMMM"), QString());
    EXPECT_GT(DarkPixels(*window, window->TAClipboard), 20);
    EXPECT_EQ(DarkPixels(*window, window->TAError), 0);
    window->UpdateTA(QString(), QStringLiteral("HHHHHHHH\nEEEEEEEE"));
    EXPECT_EQ(DarkPixels(*window, window->TAClipboard), 0);
    EXPECT_GT(DarkPixels(*window, window->TAError), 20);
}

TEST_F(wClipBoardErrorTest, AfterACloseTheNextWindowIsNewAndEmpty) {
    // A QPointer turns null when its object is destroyed, so this checks a real deletion and not
    // just a hidden window.
    QPointer<wClipBoardError> first = wClipBoardError::instance();
    first->UpdateTA(QStringLiteral("text"), QStringLiteral("error"));
    CloseWindow();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(wClipBoardError::existing(), nullptr);
    wClipBoardError* second = wClipBoardError::instance();
    EXPECT_TRUE(second->ClipboardContent.isEmpty());
    EXPECT_TRUE(second->ErrorMessage.isEmpty());
    EXPECT_TRUE(second->TAClipboard->toPlainText().isEmpty());
    EXPECT_TRUE(second->TAError->toPlainText().isEmpty());
}

} // namespace
