// The document-information window: its opening state, the fold of its page
// table, the shading of the table's rows (by pixels), the single instance,
// the activation flag, and what filling and clearing write and leave alone.

#include "EventLoopWait.h"

#include "document/DocumentInformation.h"
#include "windows/DocInfos.h"
#include "windows/wInfo.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Checks the document information window both directly, through wInfo::instance(), and through
// DocInfosUpdate, DocInfosClear and IswInfoOpen, which work on that same window. Column turns one
// table column into a list of strings, a missing cell giving a null string, so labels and values
// can be compared whole. ThreePages supplies the values, and the fixture's press and release work
// the fold arrow. The window is shared, so TearDown deletes it to let the next test start folded
// and unfilled.
QStringList Column(const QTableWidget& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << (list.item(row, column) ? list.item(row, column)->text() : QString());
    return texts;
}

// The first column of LBInfoDoc, row by row, with the trailing spaces. It is compared after
// opening, filling and clearing, since none of these may touch the labels.
const QStringList kLabels = {"Title: ",   "Author: ",        "Producer: ",          "Subject: ",
                             "Creator: ", "Creation Date: ", "Modification Date: ", "Keywords: ",
                             "Version: "};

// The values of a three-page document, as the document window gives them.
DocumentInformation ThreePages() {
    DocumentInformation values;
    // The angle brackets look like markup; the title and path fields must give them back as plain
    // characters.
    values.fileName = QStringLiteral("a <b>.pdf");
    values.path = QStringLiteral("/tmp/x/a <b>.pdf");
    values.pageCount = QStringLiteral("3");
    for (int i = 0; i < 3; ++i) {
        DocumentPageInformation page;
        page.number = QString::number(i + 1);
        // The boxes of a page share one text, so column 1 must read it three times, once for each
        // page.
        page.boxes.fill(QStringLiteral("595 * 842"));
        page.rotation = QStringLiteral("0");
        values.pages.push_back(page);
    }
    // Nine values in the order of kLabels: the dash belongs to the modification date and the PDF
    // version comes last.
    values.properties = {
        "T", "A", "P", "S", "C", "1/2/24 3:04 AM", "-", "alpha beta", "PDF Version 1.7"};
    return values;
}

class wInfoTest : public ::testing::Test {
protected:
    void TearDown() override {
        // existing() is null when the test has already closed its window, and deleting null does
        // nothing. The flush after it runs deletions still pending for other objects.
        delete wInfo::existing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Press and release are separate so that a test can show that the press alone moves the fold.
    static void press(wInfo& window) { QTest::mousePress(window.PopupArrow1, Qt::LeftButton); }
    static void release(wInfo& window) { QTest::mouseRelease(window.PopupArrow1, Qt::LeftButton); }
};

} // namespace

TEST_F(wInfoTest, OpensFoldedWithItsLabelsAndNoValues) {
    wInfo* window = wInfo::instance();
    // instance() makes the window without showing it, so tests that need it on screen call show()
    // themselves.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Informations"));
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->width(), 550);
    EXPECT_EQ(window->height(), 285);
    // While folded, the minimum and maximum are both 285, so the height cannot be changed by hand.
    EXPECT_EQ(window->minimumHeight(), 285);
    EXPECT_EQ(window->maximumHeight(), 285);
    // isHidden() reads the table's own state; isVisible() would be false anyway inside a window
    // not yet shown.
    EXPECT_TRUE(window->LBPages->isHidden());
    EXPECT_EQ(window->PopupArrow1->arrowType(), Qt::RightArrow);
    // This text stands only until the first filling; a clear leaves the label empty instead.
    EXPECT_EQ(window->LNbPages->text(), QStringLiteral("NbPages"));
    EXPECT_EQ(Column(*window->LBInfoDoc, 0), kLabels);
    EXPECT_EQ(Column(*window->LBInfoDoc, 1), QStringList(9, QString()));
    EXPECT_EQ(window->LBInfoDoc->columnWidth(0), 160);
    EXPECT_EQ(window->LBPages->rowCount(), 0);
    QStringList headings;
    for (int column = 0; column < 7; ++column)
        headings << window->LBPages->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headings, QStringList({"Page", "MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox",
                                     "Rotation"}));
    EXPECT_EQ(window->LBPages->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(wInfoTest, TheArrowFoldsAndUnfoldsThePageTable) {
    wInfo* window = wInfo::instance();
    // The loop below reads isVisible() on the table, which needs the window itself to be shown.
    window->show();
    struct Step {
        const char* state;
        Qt::ArrowType arrow;
        bool tableShown;
        int height, minimum, maximum;
    };
    // The steps run on one window without a reset, so each starts from the state the one before
    // left. The third shows that folding loses nothing needed to unfold again.
    const Step steps[] = {
        {"unfolded", Qt::DownArrow, true, 500, 500, 1000},
        {"folded", Qt::RightArrow, false, 285, 285, 285},
        {"unfolded again", Qt::DownArrow, true, 500, 500, 1000},
    };
    for (const Step& step : steps) {
        press(*window);
        release(*window); // nothing happens on the release
        EXPECT_EQ(window->PopupArrow1->arrowType(), step.arrow) << step.state;
        EXPECT_EQ(window->LBPages->isVisible(), step.tableShown) << step.state;
        EXPECT_EQ(window->height(), step.height) << step.state;
        EXPECT_EQ(window->minimumHeight(), step.minimum) << step.state;
        EXPECT_EQ(window->maximumHeight(), step.maximum) << step.state;
        EXPECT_EQ(window->width(), 550) << step.state;
        EXPECT_EQ(window->minimumWidth(), 400) << step.state;
        EXPECT_EQ(window->maximumWidth(), 2000) << step.state;
    }
    // Resized while unfolded, the table follows; folded and unfolded again,
    // the window is 500 high.
    window->resize(700, 800);
    // The table keeps margins of 20: 700 - 2 * 20 gives the width 660, and 289 + 491 = 780 ends 20
    // above the bottom of the 800 high window.
    EXPECT_EQ(window->LBPages->geometry(), QRect(20, 289, 660, 491));
    EXPECT_EQ(window->TFTitle->width(), 548);
    EXPECT_EQ(window->LNbPages->x(), 580);
    press(*window);
    EXPECT_EQ(window->height(), 285);
    press(*window);
    // The height of 800 is not remembered across the fold, but the width of 700 is left alone.
    EXPECT_EQ(window->size(), QSize(700, 500));
}

TEST_F(wInfoTest, FillingAndClearingWriteTheValuesAndLeaveTheLabels) {
    Marquillo::DocInfosUpdate(ThreePages());
    // IswInfoOpen never makes a window, so a result here means that the filling made it.
    wInfo* window = Marquillo::IswInfoOpen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TFTitle->text(), QStringLiteral("a <b>.pdf"));
    EXPECT_EQ(window->TAPath->toPlainText(), QStringLiteral("/tmp/x/a <b>.pdf"));
    EXPECT_EQ(window->LNbPages->text(), QStringLiteral("3"));
    EXPECT_EQ(Column(*window->LBPages, 0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(*window->LBPages, 1), QStringList(3, "595 * 842"));
    // Row 2, column 6 is the rotation of the last page. The alignment is compared as an int
    // because the item returns it as one.
    EXPECT_EQ(window->LBPages->item(2, 6)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Column(*window->LBInfoDoc, 1).constLast(), QStringLiteral("PDF Version 1.7"));
    EXPECT_EQ(Column(*window->LBInfoDoc, 0), kLabels);

    // A second filling rebuilds the page list whole.
    DocumentInformation one = ThreePages();
    one.pages.resize(1);
    one.pageCount = QStringLiteral("1");
    // One row must remain, where appending to the earlier three would give four.
    Marquillo::DocInfosUpdate(one);
    EXPECT_EQ(window->LBPages->rowCount(), 1);

    Marquillo::DocInfosClear();
    EXPECT_TRUE(window->LNbPages->text().isEmpty());
    EXPECT_TRUE(window->TFTitle->text().isEmpty());
    EXPECT_TRUE(window->TAPath->toPlainText().isEmpty());
    EXPECT_EQ(window->LBPages->rowCount(), 0);
    // A clear writes dashes in the value column, unlike a new window, whose values are empty.
    EXPECT_EQ(Column(*window->LBInfoDoc, 1), QStringList(9, QStringLiteral("-")));
    EXPECT_EQ(Column(*window->LBInfoDoc, 0), kLabels);
    // Filling never shows the window or changes its fold.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->IsFolded());
}

TEST_F(wInfoTest, TheRowsOfThePageTableAreShadedGreyAndWhiteInTurn) {
    wInfo* window = wInfo::instance();
    Marquillo::DocInfosUpdate(ThreePages());
    window->show();
    // The window opens folded, so the table must be unfolded before its rows can be grabbed.
    press(*window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTableWidget& list = *window->LBPages;
    // The viewport is grabbed without header and frame, so the positions given by
    // rowViewportPosition are pixel rows of the image.
    const QImage grab = list.viewport()->grab().toImage();
    // Column 0 is right-aligned: its left end shows the row's own shade.
    const int x = 4;
    for (int row = 0; row < 3; ++row) {
        // The middle of the row stays clear of the grid lines at its edges.
        const int y = list.rowViewportPosition(row) + list.rowHeight(row) / 2;
        const QRgb expected = row % 2 == 0 ? qRgb(240, 240, 240) : qRgb(255, 255, 255);
        // The mask drops the alpha byte, leaving the colour alone. Rows 0 and 2 are grey, row 1 is
        // white.
        EXPECT_EQ(grab.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << "row " << row;
    }
}

TEST_F(wInfoTest, OneWindowAtATimeAndAClosedOneComesBackFolded) {
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr) << "asking never makes one";
    wInfo* window = wInfo::instance();
    EXPECT_EQ(wInfo::instance(), window);
    window->show();
    press(*window);
    // The window must really be unfolded when it closes, or finding the next one folded would
    // prove nothing.
    ASSERT_FALSE(window->IsFolded());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr);
    wInfo* again = wInfo::instance();
    EXPECT_TRUE(again->IsFolded());
    EXPECT_EQ(again->height(), 285);
}

TEST_F(wInfoTest, IsActivatedFollowsTheActiveWindow) {
    wInfo* window = wInfo::instance();
    window->show();
    window->activateWindow();
    // Activation comes from the window system after the call returns, so the flag is read only
    // once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->IsActivated);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(window->IsActivated);
}

TEST_F(wInfoTest, EscapeClosesTheWindow) {
    QPointer<wInfo> window = wInfo::instance();
    window->show();
    // The key goes to a field inside the window, where the focus would be. With Ctrl held it must
    // not close anything.
    QTest::keyClick(window->TFTitle, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window->TFTitle, Qt::Key_Escape);
    // Right after the key the window may be gone already or only hidden with its deletion pending;
    // both count as closed. The flush then settles it.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wInfo::existing(), nullptr);
}
