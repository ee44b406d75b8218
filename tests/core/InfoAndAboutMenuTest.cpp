// File > Informations and About through the program's own hooks: the real
// information window (folded, cleared without a document window, filled from
// the front one, brought forward as it was), and the real About window with
// the running version, over the front document window.

#include "MenuTestSupport.h"

#include "controls/General_Utilities_Widgets.h"
#include "windows/wAbout.h"
#include "windows/wInfo.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>

using namespace menutest;

namespace {

class InfoAndAboutMenu : public MenuAppTest {
protected:
    void SetUp() override {
        MenuAppTest::SetUp();
        app->InstallWindows(); // the program's own About and information hooks
        app->MakePreferencesWindow = nullptr;
    }
    void TearDown() override {
        delete wInfo::existing();
        MenuAppTest::TearDown();
    }

    static QStringList Values(const wInfo& window) {
        QStringList values;
        for (int row = 0; row < window.LBInfoDoc->rowCount(); ++row)
            values << window.LBInfoDoc->item(row, 1)->text();
        return values;
    }
};

TEST_F(InfoAndAboutMenu, InformationsWithoutADocumentShowsTheWindowFoldedAndCleared) {
    Choose("MenuInformations");
    wInfo* window = wInfo::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsFolded());
    EXPECT_TRUE(window->TFTitle->text().isEmpty());
    EXPECT_TRUE(window->LNbPages->text().isEmpty());
    EXPECT_EQ(window->LBPages->rowCount(), 0);
    EXPECT_EQ(Values(*window), QStringList(9, QStringLiteral("-")));
}

TEST_F(InfoAndAboutMenu, InformationsAgainBringsTheOpenWindowForwardAsItWasRefreshed) {
    wMain& document = open(writeDocument(3));
    Choose("MenuInformations");
    wInfo* window = wInfo::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LNbPages->text(), QStringLiteral("3"));
    window->PopupArrow1_MouseDown(); // unfolded
    activate(document);
    document.doc().removePage(2); // a change that reaches the panel at the next trigger
    Choose("MenuInformations");
    EXPECT_EQ(wInfo::existing(), window);
    EXPECT_FALSE(window->IsFolded());
    EXPECT_EQ(window->height(), 500);
    EXPECT_EQ(window->LBPages->rowCount(), 2);
    EXPECT_TRUE(WaitUntil([window] { return window->isActiveWindow(); }));
    document.setDocIsModified(false);
}

TEST_F(InfoAndAboutMenu, AboutShowsTheRunningVersionOverTheFrontDocumentWindow) {
    wMain& document = open(writeDocument(1));
    QPointer<wAbout> about;
    QString version;
    QPoint placed;
    // Once up, the window is read and closed by a press on its surface.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<wAbout*>(widget); found && found->isVisible())
                about = found;
        }
        ASSERT_FALSE(about.isNull());
        version = about->StaticText4->text();
        placed = about->pos();
        QTest::mousePress(about.data(), Qt::LeftButton, {}, QPoint(10, 390));
    });
    Choose("MenuAbout");
    EXPECT_EQ(version,
              QStringLiteral("Version ") + AppPrefs::GetAppVersion() + QStringLiteral("  64 bits"));
    EXPECT_EQ(placed, General_Utilities::CenteredPosition(document.frameGeometry(), wAbout::kSize));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull()) << "nothing is kept once it has closed";
    EXPECT_TRUE(WaitUntil([&document] { return document.isActiveWindow(); }));
}

} // namespace
