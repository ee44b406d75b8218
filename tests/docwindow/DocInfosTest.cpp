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

QStringList Column(const QTableWidget& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.item(row, column)->text();
    return texts;
}

class DocInfosTest : public DocWindowTest {
protected:
    void TearDown() override {
        delete wInfo::existing();
        DocWindowTest::TearDown();
    }

    // Three pages: 595.9 x 842.4, then 300 x 400, then 200 x 100.
    QString writeThreeSizes() {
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
        CanvasButton* icon = window.CCInfos->IconCanvas();
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    }

    static void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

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

    window.TFNumPageChange(QStringLiteral("2"));
    window.CCDeletePage_Action(); // confirmed
    EXPECT_EQ(info->LNbPages->text(), QStringLiteral("2"));
    EXPECT_EQ(Column(*info->LBPages, 0), QStringList({"1", "2"}));
    EXPECT_EQ(Column(*info->LBPages, 1), QStringList({"595 * 842", "200 * 100"}));

    // A declined deletion refreshes nothing.
    info->LNbPages->setText(QStringLiteral("untouched"));
    alertAnswer = AlertModule::kCancelButton;
    window.CCDeletePage_Action();
    EXPECT_EQ(info->LNbPages->text(), QStringLiteral("untouched"));
    alertAnswer = AlertModule::kActionButton;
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
    EXPECT_EQ(window.doc().pageCount(), 2);
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr);
    alertAnswer = AlertModule::kAlternateButton; // closing: "Don't save"
    window.close();
    EXPECT_EQ(Marquillo::IswInfoOpen(), nullptr);
}

TEST_F(DocInfosTest, ItFollowsTheActiveDocumentWindowAndIsClearedWhenNoneIsLeft) {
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
    listed.WorkingWindow = true;
    clickInfos(listed);
    EXPECT_EQ(shownFile(), QFileInfo(listedPath).fileName());
    listed.close(); // hidden, not closed
    EXPECT_TRUE(listed.isHidden());
    EXPECT_EQ(shownFile(), QFileInfo(shownPath).fileName());
    (void)shown;
}

} // namespace
