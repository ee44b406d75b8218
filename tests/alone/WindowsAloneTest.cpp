// Every window folder's window built without the application object: the
// program is a ProgramFixture (its state, a private data folder) and what
// only the application can do is answered by a RecordingHost. This program
// makes no App at all, so a window that still reached for one would not
// get it.

#include "PdfFixtures.h"
#include "ProgramFixture.h"
#include "RecordingHost.h"
#include "SolidStampPreset.h"

#include "core/App.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "stampeditor/wStamps.h"
#include "storage/DB.h"
#include "tools/wStampSplit.h"
#include "windowkit/BatchTiming.h"
#include "windows/wPassword.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class WindowsAloneTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_EQ(App::instance(), nullptr) << "this program runs without the application";
        ASSERT_TRUE(dir.isValid());
        BatchTiming::SetPausesTaken(false);
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
            << app.messages.join('\n').toStdString();
        app.Pref_SoundsOn = false;
        fixtures::MakeSolidStampPreset(app, QStringLiteral("Alone"))->StampyName =
            QStringLiteral("Alone");
    }
    void TearDown() override {
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramFixture::TearDown();
    }

    QString writePages(int count) {
        const QString path = dir.filePath(QStringLiteral("doc%1.pdf").arg(files++));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(count, 300, 400)));
        return path;
    }
    template <class Window> Window* keep(Window* window) {
        windows.push_back(window);
        return window;
    }

    QTemporaryDir dir;
    int files = 0;
    RecordingHost host;
    std::vector<QPointer<QWidget>> windows;
};

TEST_F(WindowsAloneTest, TheDocumentWindowOpensItsDocumentOverTheProgramItIsHanded) {
    wMain* window = keep(wMain::Open(app, host, DocumentToOpen{writePages(3), {}, false, 0}));
    ASSERT_NE(window, nullptr) << app.messages.join('\n').toStdString();
    window->show();
    EXPECT_EQ(window->doc().pageCount(), 3);
    EXPECT_EQ(&window->app(), &app);
    // Activation makes the shown preset current through the host.
    window->Event_Activate();
    EXPECT_EQ(host.presetsMadeCurrent, std::vector<qint64>{7});
    // Without the application's hook there is no stamp-and-split window.
    EXPECT_FALSE(window->ShowStampAndSplit);
    EXPECT_EQ(window->MyStampAndSplitWindow(), nullptr);
}

TEST_F(WindowsAloneTest, TheStampEditorShowsTheCurrentPresetAndLoadsItsPictureThroughTheHost) {
    wStamps* editor = keep(wStamps::instance(app, host));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(wStamps::existing(), editor);
    ASSERT_TRUE(StampyModule_Shared::TheCurrentStamp);
    EXPECT_EQ(editor->TFName->text(), StampyModule_Shared::TheCurrentStamp->StampyName);
    // A change of the preset's picture reloads it for the stamps through the
    // host.
    const int loaded = host.picturesLoaded;
    editor->CBBackgroundPicTransparence->setChecked(
        !editor->CBBackgroundPicTransparence->isChecked());
    editor->CBBackgroundPicTransparence_Action();
    EXPECT_GT(host.picturesLoaded, loaded);
}

TEST_F(WindowsAloneTest, TheDocumentListAsksTheHostForPasswordsAndListsTheDocuments) {
    auto* list = keep(new wTheDocList(app, host));
    list->show();
    const QString first = writePages(2);
    const QString second = writePages(1);
    list->AddFiles({first, second});
    EXPECT_EQ(list->DocLB()->rowCount(), 2);
    EXPECT_EQ(host.passwordChecks.size(), 2);
    // A document whose password check is cancelled is not listed.
    host.answer = {PdfPasswordCheck::Result::Cancelled, {}, {}};
    list->AddFiles({writePages(1)});
    EXPECT_EQ(list->DocLB()->rowCount(), 2);
    EXPECT_EQ(host.passwordChecks.size(), 3);
}

TEST_F(WindowsAloneTest, TheSplitWindowFollowsItsDocumentWindowWithoutTheApplication) {
    wMain* document = keep(wMain::Open(app, host, DocumentToOpen{writePages(4), {}, false, 0}));
    ASSERT_NE(document, nullptr);
    document->show();
    // Two groups: pages 1 and 2 numbered 5 and 6, pages 3 and 4 numbered 7
    // and 8.
    StampGroups groups;
    groups.FirstPages = {QStringLiteral("1"), QStringLiteral("3")};
    groups.LastPages = {QStringLiteral("2"), QStringLiteral("4")};
    groups.Titles = {QString(), QString()};
    groups.FirstCounters = {5, 7};
    groups.LastCounters = {6, 8};
    groups.Prefixes = {QString(), QString()};
    groups.Suffixes = {QString(), QString()};
    wStampSplit::HandleStampAnSplitWIndow(app, *document, groups);
    wStampSplit* split = wStampSplit::MyStampAndSplitWindow(*document);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->isVisible());
    EXPECT_EQ(split->parentWidget(), document);
    EXPECT_EQ(split->LBTitle()->topLevelItemCount(), 2);
}

TEST_F(WindowsAloneTest, ThePasswordPromptNeedsNothingOfTheProgram) {
    auto* prompt = keep(new wPassword);
    prompt->show();
    EXPECT_TRUE(prompt->isVisible());
}

} // namespace
