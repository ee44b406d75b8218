// The diagnostics window: one shared window with two three-column lists,
// rows appended after those already there.

#include "windows/wIntrospection.h"

#include "common/FileItem.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Checks the shared diagnostics window: its layout, how its lists follow a resize, and the rows
// that the static AppendRows adds to the list it is given. RowTexts reads a row back as its three
// columns. The window persists between calls of instance(), so TearDown deletes it to give the
// next test empty lists.
class wIntrospectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete wIntrospection::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The row must exist: topLevelItem returns null beyond the end, so the caller asserts the row
// count first.
QStringList RowTexts(const QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return {item->text(0), item->text(1), item->text(2)};
}

TEST_F(wIntrospectionTest, IsOneSharedFloatingWindowWithItsControls) {
    // Must come before instance(), which makes the window and also shows it.
    EXPECT_EQ(wIntrospection::existing(), nullptr);
    wIntrospection* window = wIntrospection::instance();
    EXPECT_EQ(wIntrospection::instance(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Introspection"));
    EXPECT_EQ(window->size(), QSize(600, 990));
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(window->Label1()->text(), QStringLiteral("Before"));
    EXPECT_EQ(window->Label2()->text(), QStringLiteral("After"));
    EXPECT_EQ(window->LastErrorLabel1()->text(), QStringLiteral("LastError"));
    EXPECT_EQ(window->LastErrorLabel2()->text(), QStringLiteral("LastError"));
    // Both lists leave 20 on each side of the 600 wide window: 20 + 560 + 20.
    EXPECT_EQ(window->LB1()->geometry(), QRect(20, 30, 560, 468));
    EXPECT_EQ(window->LB2()->geometry(), QRect(20, 534, 560, 440));
    for (QTreeWidget* list : {window->LB1(), window->LB2()}) {
        EXPECT_EQ(list->columnCount(), 3);
        EXPECT_FALSE(list->isHeaderHidden());
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(list->headerItem()->text(column).isEmpty());
        EXPECT_EQ(list->topLevelItemCount(), 0);
        // A tenth of 560 is 56 and three tenths are 168; the tolerance of 3 allows for rounding
        // and the frame.
        EXPECT_NEAR(list->columnWidth(0), list->width() * 0.1, 3);
        EXPECT_NEAR(list->columnWidth(1), list->width() * 0.3, 3);
    }
}

TEST_F(wIntrospectionTest, TheListsWidenWithTheWindowAndKeepTheirHeight) {
    wIntrospection* window = wIntrospection::instance();
    // Wider but lower than at opening. The widths grow to 800 - 40 = 760, while the second list
    // still ends at 534 + 440 = 974, below the window's edge at 700.
    window->resize(800, 700);
    EXPECT_EQ(window->LB1()->geometry(), QRect(20, 30, 760, 468));
    EXPECT_EQ(window->LB2()->geometry(), QRect(20, 534, 760, 440));
    EXPECT_NEAR(window->LB1()->columnWidth(0), 76, 3);
}

TEST_F(wIntrospectionTest, RowsAreAppendedNumberedFromZeroEachTime) {
    QTreeWidget* list = wIntrospection::instance()->LB2();
    const QList<FileItemProperty> properties = {{"fileName", "a.pdf"}, {"size", "12"}};
    wIntrospection::AppendRows(list, properties);
    // The same two properties again: they land in rows 2 and 3, but their numbers restart at 0, so
    // the first column is not the row's index in the list.
    wIntrospection::AppendRows(list, properties);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(RowTexts(list, 0), (QStringList{"0", "fileName", "a.pdf"}));
    EXPECT_EQ(RowTexts(list, 1), (QStringList{"1", "size", "12"}));
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"0", "fileName", "a.pdf"}));
}

TEST_F(wIntrospectionTest, AfterACloseTheNextWindowIsNewAndEmpty) {
    wIntrospection* first = wIntrospection::instance();
    wIntrospection::AppendRows(first->LB1(), {{"fileName", "x"}});
    first->close();
    // Runs the deletion that the close has posted; until then the old window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wIntrospection::existing(), nullptr);
    EXPECT_EQ(wIntrospection::instance()->LB1()->topLevelItemCount(), 0);
}

} // namespace
