// The interface settings window and the diagnostics listing inside the
// application: one settings window from the document list's Ctrl+Alt+R and
// from the command, Apply and Default re-styling an open document window,
// and the rows that the listing of a file item appends.

#include "MenuTestSupport.h"

#include "common/FileItem.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/ControlHooks.h"
#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"
#include "windows/wIntrospection.h"
#include "windows/wReglages.h"

#include <QApplication>
#include <QFile>
#include <QTreeWidget>

using namespace menutest;

namespace {

// Drives the interface settings window and the diagnostics listing through the running
// application. SettingsWindows searches Qt's top-level widgets for visible settings windows, which
// lets the tests count them and compare their identity without keeping a pointer of their own. The
// styling tests open a document, change a control, click Apply or Default and then look at the
// document's TFNumPage field. PrefModule holds the theme for the whole process, so the fixture
// resets it after each test.
QList<wReglages*> SettingsWindows() {
    QList<wReglages*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* settings = qobject_cast<wReglages*>(window); settings && settings->isVisible())
            found << settings;
    }
    return found;
}

class AppReglagesTest : public MenuAppTest {
protected:
    void TearDown() override {
        // The loop walks a separate list of pointers, so deleting a window does not disturb the
        // iteration.
        for (wReglages* settings : SettingsWindows())
            delete settings;
        // existing() gives null when no listing window was made, and deleting null does nothing.
        delete wIntrospection::existing();
        MenuAppTest::TearDown();
        // Without this reset, a font size such as the 19 applied in one test would still be set
        // when the next test in the process expects 10.
        PrefModule::ByDefault();
    }

    // Opens the window through the command, as the application does. The checks are EXPECT because
    // ASSERT macros need a function that returns void.
    wReglages& openSettings() {
        EXPECT_TRUE(app->_MenuInterfaceSettings_Action());
        const QList<wReglages*> open = SettingsWindows();
        EXPECT_EQ(open.size(), 1);
        return *open.front();
    }
};

TEST_F(AppReglagesTest, CtrlAltRInTheDocumentListOpensOneWindow) {
    app->OpenDocList();
    wTheDocList* list = app->wDocList;
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(SettingsWindows().size(), 1);
    wReglages* first = SettingsWindows().front();
    activate(*list);
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    // Comparing the pointer, and not just the count, also catches a window that was closed and
    // replaced by a new one.
    EXPECT_EQ(SettingsWindows(), QList<wReglages*>{first});
    // Brought to the front.
    EXPECT_TRUE(WaitUntil([first] { return WindowRegistry::instance().Head() == first; }));
    // The command does the same.
    EXPECT_TRUE(app->_MenuInterfaceSettings_Action());
    EXPECT_EQ(SettingsWindows(), QList<wReglages*>{first});
}

TEST_F(AppReglagesTest, ApplyChangesATextAreasFontInAnOpenDocumentWindow) {
    wMain& document = open(writeDocument(1));
    ASSERT_EQ(document.TFNumPage->font().pointSizeF(), 10);
    wReglages& settings = openSettings();
    settings.Control<QLineEdit>("TFTextAReaextSize1")->setText(QStringLiteral("19"));
    EXPECT_EQ(document.TFNumPage->font().pointSizeF(), 10); // not before Apply

    settings.Control<BevelButton>("bApply")->click();
    EXPECT_EQ(document.TFNumPage->font().pointSizeF(), 19);
    EXPECT_TRUE(settings.isVisible());
}

TEST_F(AppReglagesTest, ApplyShowsAChosenFieldColourInTheDocumentWindow) {
    wMain& document = open(writeDocument(1));
    wReglages& settings = openSettings();
    // Stands in for the colour dialog, so the click on the canvas gets this colour at once.
    ControlHooks::ColorPicker() = [](QWidget*, const QColor&, const QString&) {
        return std::optional<QColor>(QColor(0xFFEE00u));
    };
    QTest::mouseClick(settings.Control<ColorCanvas>("CTextAReaBackGroundColor"), Qt::LeftButton);
    // The hook is global, so it is put back as soon as the click has used it.
    ControlHooks::RestoreDefaults();
    const QPoint inside(document.TFNumPage->width() / 2, 3);
    // The mask drops the alpha byte: an opaque pixel 0xFFFFEE00 becomes 0xFFEE00. Checking before
    // Apply proves that the colour is not already there and that choosing it alone changes
    // nothing.
    EXPECT_NE(document.TFNumPage->grab().toImage().pixel(inside) & 0xFFFFFFu, 0xFFEE00u);

    settings.Control<BevelButton>("bApply")->click();
    EXPECT_EQ(document.TFNumPage->grab().toImage().pixel(inside) & 0xFFFFFFu, 0xFFEE00u);
}

TEST_F(AppReglagesTest, TheCommandIsBoundToANameNoMenuItemBears) {
    EXPECT_EQ(Item("MenuInterfaceSettings"), nullptr);
    // With no menu item to trigger, the command is run by its name through the application's
    // handler table.
    EXPECT_TRUE(
        MenuBar1::instance()->ApplicationHandlers().Run(QStringLiteral("MenuInterfaceSettings")));
    EXPECT_EQ(SettingsWindows().size(), 1);
}

TEST_F(AppReglagesTest, DefaultResetsTheThemeRestylesAndCloses) {
    wMain& document = open(writeDocument(1));
    wReglages& settings = openSettings();
    // Moves the font size away from its default of 10 first, so the return to 10 at the end shows
    // a real reset.
    settings.Control<QLineEdit>("TFTextAReaextSize1")->setText(QStringLiteral("23"));
    settings.Control<BevelButton>("bApply")->click();
    ASSERT_EQ(document.TFNumPage->font().pointSizeF(), 23);
    // Set directly and not through the window, to show that Default also resets a value that was
    // not edited there.
    PrefModule::TabTextColor = QColor(0x010203u);

    settings.Control<BevelButton>("bDefault")->click();
    EXPECT_TRUE(SettingsWindows().isEmpty());
    EXPECT_EQ(PrefModule::TextAreaFontSize, 10);
    EXPECT_EQ(PrefModule::TabTextColor.rgb() & 0xFFFFFFu, 0x393939u);
    EXPECT_EQ(document.TFNumPage->font().pointSizeF(), 10);
}

TEST_F(AppReglagesTest, TheListingOfAFileAppendsItsPropertiesFromZero) {
    const QString path = dir.filePath(QStringLiteral("listed.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const FileItem item(path);
    QTreeWidget* list = wIntrospection::instance()->LB1();

    app->IntrospectionOnFolderItem(&item, list);
    const int rows = list->topLevelItemCount();
    // One row for each property: column 0 holds the running number, column 1 the property name and
    // column 2 its value.
    ASSERT_EQ(rows, FileItemProperties(item).size());
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("0"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("fileName"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("listed.txt"));
    EXPECT_EQ(list->topLevelItem(rows - 1)->text(1), QStringLiteral("parent"));
    EXPECT_EQ(list->topLevelItem(rows - 1)->text(2), QFileInfo(dir.path()).absoluteFilePath());

    app->IntrospectionOnFolderItem(&item, list);
    ASSERT_EQ(list->topLevelItemCount(), 2 * rows);
    // The second listing starts right after the first, at index rows, and its numbering begins
    // again at 0 instead of continuing.
    EXPECT_EQ(list->topLevelItem(rows)->text(0), QStringLiteral("0"));
    EXPECT_EQ(list->topLevelItem(rows)->text(1), QStringLiteral("fileName"));
}

TEST_F(AppReglagesTest, TheListingOfNoItemShowsNoWindowAndAddsNoRow) {
    QTreeWidget list;
    list.setColumnCount(3);
    app->IntrospectionOnFolderItem(nullptr, &list);
    // existing() only looks the window up; instance() would be the wrong call here, since it can
    // create the window whose absence is checked.
    EXPECT_EQ(wIntrospection::existing(), nullptr);
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(AppReglagesTest, TheListingShowsTheWindowAndFillsTheListGiven) {
    const FileItem item(dir.path());
    // This list does not belong to the listing window, so the test can tell the list passed in
    // from the window's own.
    QTreeWidget list;
    list.setColumnCount(3);
    app->IntrospectionOnFolderItem(&item, &list);
    ASSERT_NE(wIntrospection::existing(), nullptr);
    EXPECT_TRUE(wIntrospection::existing()->isVisible());
    EXPECT_GT(list.topLevelItemCount(), 0);
    // The window is shown, but its own list stays empty because the rows go only to the list
    // given.
    EXPECT_EQ(wIntrospection::existing()->LB1()->topLevelItemCount(), 0);
}

} // namespace
