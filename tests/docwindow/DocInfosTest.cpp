// The document-information window as the document windows keep it: the
// Informations button shows it filled from its window; activation, a page
// turned or deleted refill it while it is open (and never open it); a window
// closed or hidden hands it to the document window left, or clears it.

#include "DocWindowTestSupport.h"

#include "controls/CC1Button.h"
#include "controls/CanvasButton.h"
#include "windows/DocInfos.h"
#include "windows/wInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace dwtest;

// Cells are read from the top row down, so comparing the result with a list checks the row count
// and the order together; an empty table gives an empty list. Each row must already have an item
// in this column, since item() returns null for a cell never filled and the text is read straight
// from it.
QStringList Column(const QTableWidget& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.item(row, column)->text();
    return texts;
}

// The panel is reached through wInfo::existing() rather than held by a fixture member, so each
// test has to leave none behind for the next.
class DocInfosTest : public DocWindowTest {
protected:
    void TearDown() override {
        // Deleting a null pointer does nothing, so this also serves a test in which the panel was
        // never opened.
        delete wInfo::existing();
        DocWindowTest::TearDown();
    }

    // Three pages: 595.9 x 842.4, then 300 x 400, then 200 x 100.
    QString writeThreeSizes() {
        // Three different sizes let a row be told by its text, and the fractions of the first page
        // show how sizes are written: 595.9 x 842.4 appears as 595 * 842, cut rather than rounded
        // to 596.
        std::vector<fixtures::PdfFixturePage> pages(3);
        pages[0].width = 595.9;
        pages[0].height = 842.4;
        pages[1].width = 300;
        pages[1].height = 400;
        pages[2].width = 200;
        pages[2].height = 100;
        return writeDocument(pages);
    }

    static void clickInfos(wMain& window) {
        // The click goes to the canvas inside the button, at the centre in the canvas's own
        // coordinates, so the test passes through the mouse handling instead of calling the action
        // directly.
        CanvasButton* icon = window.CCInfos->IconCanvas();
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    }

    static void activate(QWidget& window) {
        window.activateWindow();
        // Activation comes from the window system some time after the request; without the wait, a
        // check that follows could still see the previous window's document.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Needs a panel that already exists: the pointer is used without a check.
    static QString shownFile() { return wInfo::existing()->TFTitle->text(); }
};

TEST_F(DocInfosTest, TheButtonShowsThePagesAndADeletedPageLeavesTheTable) {
    const QString path = writeThreeSizes();
    wMain& window = open(path);
    EXPECT_TRUE(window.CCInfos->isEnabled());
    clickInfos(window);
    wInfo* info = Marquillo::IswInfoOpen();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(info->IsFolded());
    EXPECT_EQ(info->TFTitle->text(), QFileInfo(path).fileName());
    EXPECT_EQ(info->LNbPages->text(), QStringLiteral("3"));
    EXPECT_EQ(Column(*info->LBPages, 1), QStringList({"595 * 842", "300 * 400", "200 * 100"}));

    // The deletion acts on the current page, so page 2 (300 * 400) is chosen first. The old page 3
    // then moves up and is numbered 2.
    window.TFNumPageChange(QStringLiteral("2"));
    window.CCDeletePage_Action(); // confirmed
    EXPECT_EQ(info->LNbPages->text(), QStringLiteral("2"));
    EXPECT_EQ(Column(*info->LBPages, 0), QStringList({"1", "2"}));
    EXPECT_EQ(Column(*info->LBPages, 1), QStringList({"595 * 842", "200 * 100"}));

    // A declined deletion refreshes nothing.
    info->LNbPages->setText(QStringLiteral("untouched"));
    // The marker text set above would be overwritten by any refill, so its survival shows that
    // none took place.
    alertAnswer = AlertModule::kCancelButton;
    window.CCDeletePage_Action();
    EXPECT_EQ(info->LNbPages->text(), QStringLiteral("untouched"));
    alertAnswer = AlertModule::kActionButton;
}

// The number of dark (text) pixels of `image` in `area`.
int DarkPixels(const QImage& image, const QRect& area) {
    // The limit of 110 leaves light shading such as 0xF0 (240) out of the count. QRect's bottom()
    // and right() are the last row and column inside it, hence the inclusive loops; the area must
    // lie within the image.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    }
    return dark;
}

TEST_F(DocInfosTest, TheUnfoldedWindowShowsTheValuesWhereAUserLooks) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(3, 595.9, 842.4);
    fixture.pages[1].rotate = 90;
    // The crop box gives 420 - 20 = 400 by 620 - 20 = 600, the third row's text in column 2; the
    // pages without one show their media box there.
    fixture.pages[2].cropBox = fixtures::PdfFixtureBox{20, 20, 420, 620};
    fixture.title = QStringLiteral("Exhibit bundle");
    fixture.info = {{"/Author", "Registry clerk"}, {"/Keywords", "court  exhibits"}};
    const QString path = dir.filePath(QStringLiteral("bundle.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    wMain& window = open(path);
    clickInfos(window);
    wInfo* info = wInfo::existing();
    // The panel opens folded, so it is unfolded and exposed before the picture is taken.
    info->PopupArrow1_MouseDown();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    const QImage grab = info->grab().toImage();
    QTableWidget& pages = *info->LBPages;
    const auto cell = [&pages](int row, int column) {
        // Cell positions are relative to the table's viewport, while the picture covers the whole
        // panel, so the corner is mapped to the panel. This takes one image pixel per widget unit.
        const QRect local(pages.columnViewportPosition(column), pages.rowViewportPosition(row),
                          pages.columnWidth(column), pages.rowHeight(row));
        return QRect(pages.viewport()->mapTo(wInfo::existing(), local.topLeft()), local.size());
    };
    // Each page's media box and rotation are written in its row; the grey
    // shading of the first row lies behind them.
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(DarkPixels(grab, cell(row, 1)), 20) << "row " << row;
        // A rotation may be the single digit 0, which has far less ink than a size, so a lower
        // count is enough.
        EXPECT_GT(DarkPixels(grab, cell(row, 6)), 5) << "row " << row;
    }
    // The mask drops the alpha byte, and the point lies three pixels inside the cell's corner, off
    // its edge.
    EXPECT_EQ(grab.pixel(cell(0, 1).topLeft() + QPoint(3, 3)) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(Column(pages, 2), QStringList({"595 * 842", "595 * 842", "400 * 600"}));
    EXPECT_EQ(Column(pages, 6), QStringList({"0", "90", "0"}));
    const QRect title(info->TFTitle->mapTo(info, QPoint(0, 0)), info->TFTitle->size());
    // The inset keeps the field's own border out of the count.
    EXPECT_GT(DarkPixels(grab, title.adjusted(4, 4, -4, -4)), 20) << "the file's name";
    const QByteArray target = qgetenv("MQ_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(grab.save(QString::fromLocal8Bit(target)));
    }
}

TEST_F(DocInfosTest, ATurnedPageShowsItsNewRotation) {
    wMain& window = open(writeThreeSizes());
    clickInfos(window);
    window.TFNumPageChange(QStringLiteral("3"));
    window.CCPivoter_Action();
    EXPECT_EQ(Column(*wInfo::existing()->LBPages, 6), QStringList({"0", "0", "90"}));
    // The boxes are the page's own, unturned.
    EXPECT_EQ(wInfo::existing()->LBPages->item(2, 1)->text(), QStringLiteral("200 * 100"));
}

TEST_F(DocInfosTest, WhileClosedNothingOpensOrFillsIt) {
    wMain& window = open(writeThreeSizes());
    activate(window);
    window.Event_Activate();
    window.CCPivoter_Action();
    window.TFNumPageChange(QStringLiteral("2"));
    window.CCDeletePage_Action();
    // Proves that the deletion really happened, so the missing panel below is not due to an action
    // that did nothing.
    EXPECT_EQ(window.doc().pageCount(), 2);
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr);
    alertAnswer = AlertModule::kAlternateButton; // closing: "Don't save"
    window.close();
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr);
}

TEST_F(DocInfosTest, ItFollowsTheActiveDocumentWindowAndIsClearedWhenNoneIsLeft) {
    // One page against two: the page count, as well as the file name, tells which document is
    // shown.
    const QString firstPath = writePlain(1);
    const QString secondPath = writePlain(2);
    wMain& first = open(firstPath);
    wMain& second = open(secondPath);
    clickInfos(first);
    EXPECT_EQ(shownFile(), QFileInfo(firstPath).fileName());
    activate(second);
    EXPECT_EQ(shownFile(), QFileInfo(secondPath).fileName());
    EXPECT_EQ(wInfo::existing()->LNbPages->text(), QStringLiteral("2"));

    // Closing the window shown hands the panel to the one left.
    alertAnswer = AlertModule::kAlternateButton;
    second.close();
    EXPECT_EQ(shownFile(), QFileInfo(firstPath).fileName());
    first.close();
    wInfo* info = wInfo::existing();
    // The panel outlives the last document window: it is emptied, not destroyed, and its nine
    // document values each fall back to a dash.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->TFTitle->text().isEmpty());
    EXPECT_TRUE(info->LNbPages->text().isEmpty());
    EXPECT_EQ(info->LBPages->rowCount(), 0);
    EXPECT_EQ(Column(*info->LBInfoDoc, 1), QStringList(9, QStringLiteral("-")));
}

TEST_F(DocInfosTest, AHiddenWorkingWindowHandsThePanelToTheFrontWindow) {
    const QString listedPath = writePlain(1);
    const QString shownPath = writePlain(2);
    wMain& shown = open(shownPath);
    wMain& listed = open(listedPath);
    // With this flag set, close() only hides the window, so the panel has to be handed over on
    // hiding too.
    listed.WorkingWindow = true;
    clickInfos(listed);
    EXPECT_EQ(shownFile(), QFileInfo(listedPath).fileName());
    listed.close(); // hidden, not closed
    EXPECT_TRUE(listed.isHidden());
    EXPECT_EQ(shownFile(), QFileInfo(shownPath).fileName());
    (void)shown;
}

} // namespace
