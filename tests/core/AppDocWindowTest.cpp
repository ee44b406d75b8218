// The document window that the application makes for an opened document: its
// Index button opens a stamp-and-split window of its own, which goes with it.

#include "core/App.h"

#include "controls/CC1Button.h"
#include "docwindow/wMain.h"
#include "tools/wStampSplit.h"

#include "PdfFixtures.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppDocWindow, EveryDocumentWindowHandsItsGroupsToAStampAndSplitWindowOfItsOwn) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    app->InstallDocumentWindow();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Exhibits.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(3)));
    QPointer<wMain> window =
        qobject_cast<wMain*>(app->OpenDocumentWindow(DocumentToOpen{path, QString(), false, 0}));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->CCIndex->isEnabled());
    window->HandleStampAnSplitWIndow();
    QPointer<wStampSplit> split = wStampSplit::MyStampAndSplitWindow(*window);
    ASSERT_FALSE(split.isNull());
    EXPECT_EQ(split->parentWidget(), window.data());
    EXPECT_TRUE(split->isVisible());
    window->setDocIsModified(false);
    window->close();
    EXPECT_FALSE(split->isVisible());
    delete window.data();
    EXPECT_TRUE(split.isNull());
}
