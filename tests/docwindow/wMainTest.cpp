// The document window's life, layout, toolbar state and menus.

#include "DocWindowTestSupport.h"
#include "FileSizeLimit.h"
#include "KeyInput.h"
#include "TestFiles.h"

#include "common/CounterRange.h"
#include "controls/CC1Button.h"
#include "controls/CC3Button.h"
#include "document/DocumentModel.h"
#include "pageview/MyPDFView.h"
#include "platform/Folders.h"
#include "windowkit/MenuBar1.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

using namespace dwtest;

namespace {

// These tests drive a real document window over PDF files written for each case and check what the
// user would meet: titles, toolbar, menus, messages and saved files. Most open a window through
// the fixture's open(), change it with stampPage() or a menu action, then read the window, its
// document or the file on disk. Messages land in app.messages and questions in alerts, while
// alertAnswer must be set before the step that asks. Menu items are looked up by name through a
// static call, so the windows share them and a test must run the enabling step before reading
// them. The last test needs no window and checks the size calculation alone.
bool Enabled(const char* item) {
    return wMain::MenuItem(QLatin1String(item))->isEnabled();
}

} // namespace

TEST_F(DocWindowTest, OpensItsDocumentWithOneEmptyStampListPerPage) {
    // Page counts and labels start at 1 for the user, so a three-page file shows page "1" and a
    // total ending in "/ 3". Opening must not count as a change, or an untouched document would
    // ask to be saved when closed.
    wMain& window = open(writePlain(3));
    EXPECT_EQ(window.doc().pageCount(), 3);
    const auto pages = window.ThePicturesToDraw();
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages)
        EXPECT_TRUE(page.ThePictures.empty());
    EXPECT_EQ(window.ThePageLabels(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(window.TFNumPage->text(), QStringLiteral("1"));
    EXPECT_TRUE(window.LabelTotPage1->text().endsWith(QStringLiteral("/ 3")));
    EXPECT_FALSE(window.DocIsModified());
    // No stamp-editing page view of its own: its page view does that work.
    EXPECT_TRUE(window.n.isNull());
}

// A failed open has two visible results, a null window and exactly one message. Callers of
// wMain::Open therefore have to test the pointer before using it.
TEST_F(DocWindowTest, ADocumentThatCannotBeOpenedMakesNoWindowAndSaysWhy) {
    const QString path = dir.filePath(QStringLiteral("not.pdf"));
    ASSERT_TRUE(fixtures::WriteNotPdf(path));
    EXPECT_EQ(wMain::Open(app, app, DocumentToOpen{path, {}, false, 0}), nullptr);
    EXPECT_EQ(app.messages.size(), 1);
}

TEST_F(DocWindowTest, AProtectedDocumentOpensWithThePasswordGivenAndNeverShowsIt) {
    const QString secret = QStringLiteral("s3cr3t-pw");
    // The same secret goes in twice: first to protect the file as it is written, then to open it.
    // The page count proves that it was accepted, so the checks that follow look at a document
    // that really was unlocked.
    wMain& window = open(writeDocument({fixtures::PdfFixturePage{}}, secret), secret);
    EXPECT_EQ(window.doc().pageCount(), 1);
    window.setWindowTitle(QStringLiteral("locked.pdf"));
    EXPECT_FALSE(window.windowTitle().contains(secret));
    EXPECT_FALSE(app.AppCommandLineResult.Text().contains(secret));
    EXPECT_FALSE(window.doc().mainSource().path.contains(secret));
}

TEST_F(DocWindowTest, TheTitleCarriesTheUnsavedChangesMark) {
    wMain& window = open(writePlain(2));
    window.setWindowTitle(QStringLiteral("a.pdf"));
    // Qt reads [*] in a title as the place for its unsaved-changes mark. The window adds it to the
    // plain name it is given, and windowTitle() returns it unreplaced, whether or not the mark is
    // showing.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("a.pdf[*]"));
    EXPECT_FALSE(window.isWindowModified());
    stampPage(window, 1);
    EXPECT_TRUE(window.DocIsModified());
    EXPECT_TRUE(window.isWindowModified());
    // Clearing the document's flag has to reach Qt's window flag as well, since the title mark is
    // drawn from the latter.
    window.setDocIsModified(false);
    EXPECT_FALSE(window.isWindowModified());
}

TEST_F(DocWindowTest, AReadOnlyDocumentRefusesToBeSavedOverButSavesACopy) {
    const QString path = writePlain(2);
    // The bytes are taken before the window opens the file, so the later comparison would also
    // catch a change made by opening or stamping, not just one made by the refused save.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    wMain& window = open(path, {}, true);
    stampPage(window, 1);
    // The refusal depends on the target being the document's own path: the same window saves to
    // another name a few lines down.
    EXPECT_FALSE(window.SaveFileMac(path));
    EXPECT_EQ(app.messages.size(), 1);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
    const QString copy = dir.filePath(QStringLiteral("copy.pdf"));
    EXPECT_TRUE(window.SaveFileMac(copy));
    // The single image in the copy is the stamp, which shows that the refused save did not lose
    // it. A successful save under another name also clears the modified state.
    EXPECT_EQ(fixtures::ReadPdfStructure(copy).images, 1);
    EXPECT_FALSE(window.DocIsModified());
}

// What the save panel and Save All save through: a file marked read-only,
// or a file of the program's data folder, is refused with a message that
// names it, and nothing is written there.
TEST_F(DocWindowTest, ASaveRefusesAReadOnlyFileOrAFileOfTheDataFolderByName) {
    wMain& window = open(writePlain(2));
    stampPage(window, 1);
    const QString readOnly = dir.filePath(QStringLiteral("exhibit.pdf"));
    testsupport::WriteFile(readOnly, "finished");
    // Only read permissions are left on the file. The refusal has to come from the window's own
    // check of the target, because the document itself was opened as writable.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadOther));
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    const struct {
        QString target;
        const char* why;
    } rows[] = {
        {readOnly, "it is read-only"},
        {QDir(data).filePath(QStringLiteral("exhibits.pdf")),
         "it is one of the program's own files"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Messages pile up across saves, so without this the second row would find two and fail
        // the count.
        app.messages.clear();
        // The folder listing is compared as a whole, so a temporary file left beside the target
        // fails the test just as a new target would. For the data folder row it also shows that
        // exhibits.pdf was not created.
        const QStringList before = testsupport::EntriesIn(QFileInfo(row.target).path());
        EXPECT_FALSE(window.SaveFileMac(row.target));
        ASSERT_EQ(app.messages.size(), 1);
        EXPECT_TRUE(app.messages[0].contains(QFileInfo(row.target).fileName()))
            << app.messages[0].toStdString();
        EXPECT_TRUE(app.messages[0].contains(QLatin1String(row.why)))
            << app.messages[0].toStdString();
        EXPECT_EQ(testsupport::EntriesIn(QFileInfo(row.target).path()), before);
        // A refused save must leave the document modified, or the window could later be closed
        // without asking and the stamp would be lost.
        EXPECT_TRUE(window.DocIsModified());
    }
    EXPECT_EQ(testsupport::ReadFile(readOnly), "finished");
}

TEST_F(DocWindowTest, ADocumentThatCannotBeSavedIsSaidSoBeforeItIsStamped) {
    const QString path = writePlain(2);
    wMain& window = open(path);
    // The trial write goes to the application's temporary folder. Giving the test an empty folder
    // of its own makes a leftover file easy to detect.
    app.TempFolder = dir.filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(app.TempFolder));
    EXPECT_TRUE(window.CheckSavable());
    EXPECT_TRUE(app.messages.isEmpty());
    EXPECT_TRUE(QDir(app.TempFolder).isEmpty()); // the trial leaves nothing behind
    {
        // A write that cannot be completed, as on a full disk.
        const fixtures::FileSizeLimit full(64);
        EXPECT_FALSE(window.CheckSavable());
    }
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.first().contains(QStringLiteral("cannot be saved")));
    // The message names the user's document, not the trial's file.
    EXPECT_TRUE(app.messages.first().contains(QFileInfo(path).fileName()))
        << app.messages.first().toStdString();
    EXPECT_FALSE(app.messages.first().contains(QStringLiteral("trial")))
        << app.messages.first().toStdString();
    // The failed trial has to clean up too: a partly written file may exist by the time the limit
    // stops it. Checking whether a save is possible must not mark the document as modified either.
    EXPECT_TRUE(QDir(app.TempFolder).isEmpty());
    EXPECT_FALSE(window.DocIsModified());
}

TEST_F(DocWindowTest, TheToolbarKeepsItsPlacesAndTheRulesFollowTheSize) {
    wMain& window = open(writePlain(1));
    // These places are fixed coordinates, compared once at the opening size and again after the
    // resize. A control that is anchored to the right edge or stretched by a layout would pass the
    // first loop and fail the second.
    const std::vector<std::pair<QWidget*, QRect>> places = {
        {window.CCZoom, QRect(10, 9, 120, 55)},
        {window.CCTampon, QRect(396, 9, 86, 55)},
        {window.CCTamponMultiple, QRect(490, 9, 86, 55)},
        {window.CCPivoter, QRect(581, 9, 86, 55)},
        {window.CCDeletePage, QRect(671, 9, 86, 55)},
        {window.CCPrint, QRect(762, 9, 86, 55)},
        {window.CCInfos, QRect(853, 9, 86, 55)},
        {window.CCIndex, QRect(951, 9, 86, 55)},
        {window.LCounter, QRect(255, 13, 80, 20)},
        {window.TFNumPage, QRect(205, 40, 40, 20)}};
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    window.Content()->resize(1300, 1000);
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    // The rules and the page view do follow the content size. At 1300 by 1000 the bottom rule sits
    // at 980, the upper rule is 1344 wide and so runs past the edge, and the page view starts at
    // 72 and is 1295 wide and 913 high, which leaves 15 below it.
    EXPECT_EQ(window.BottomRect->y(), 1000 - 20);
    EXPECT_EQ(window.UpRect->width(), 1300 + 44);
    EXPECT_EQ(window.MyMacPdfCC()->geometry(), QRect(0, 72, 1295, 1000 - 72 - 15));
    EXPECT_FALSE(window.TextAreaResultat->isVisible());
}

// Digits only, as many as the highest counter has.
TEST_F(DocWindowTest, TheCounterFieldTakesTheDigitsOfTheHighestCounterAtMost) {
    wMain& window = open(writePlain(1));
    window.LCounter->clear();
    const QString highest = QString::number(CounterRange::kHighest);
    // The typed text breaks both rules at once: the letter must be dropped, and the digits left
    // are one too many, so the last is refused. If the highest counter were 999, typing 1a999
    // would leave 199.
    KeyInput::TypeText(*window.LCounter, QStringLiteral("1a") + highest);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("1") + highest.chopped(1));
}

TEST_F(DocWindowTest, ToolbarStateFollowsTheStamps) {
    struct Case {
        const char* name;
        int pages;
        std::vector<int> stamped; // page numbers
        // True when a page comes after the last stamped one. With three pages, stamps on 1 and 2
        // leave page 3 to receive copies, while a stamp on page 3 leaves nothing.
        bool following;
        // True when the document has more than one page, whatever its stamps, because the last
        // remaining page cannot be deleted.
        bool deletePage;
    };
    const Case cases[] = {
        {"one page, no stamp", 1, {}, false, false},
        {"two pages, no stamp", 2, {}, false, true},
        {"stamp on the first of three", 3, {1}, true, true},
        {"stamp on the last page", 3, {3}, false, true},
        {"stamps on 1 and 2 of three", 3, {1, 2}, true, true},
    };
    // A stamped window is modified and asks when it is closed at the end of its case. This answer
    // lets it go without saving, so the cases do not pile up open windows.
    alertAnswer = AlertModule::kAlternateButton; // closing: "Don't save"
    for (const Case& c : cases) {
        wMain& window = open(writePlain(c.pages));
        for (int page : c.stamped)
            stampPage(window, page);
        window.UpdateButtons();
        EXPECT_EQ(window.CCTamponMultiple->isEnabled(), c.following) << c.name;
        EXPECT_EQ(window.CCDeletePage->isEnabled(), c.deletePage) << c.name;
        // Printing is always at hand; commands still to come are never
        // enabled without doing anything.
        EXPECT_TRUE(window.CCPrint->isEnabled()) << c.name;
        EXPECT_FALSE(window.CCIndex->isEnabled()) << c.name;
        window.close();
    }
}

// GetPageforLastStamp() counts pages from 0, while stampPage() counts from 1, so a stamp on page 3
// is reported as 2. The result 0 means either no stamp or a stamp on the first page, and a caller
// has to ask GetNumberOfStampsInDoc() to tell them apart.
TEST_F(DocWindowTest, DocumentQueriesTellNoStampFromStampsOnTheFirstPage) {
    wMain& window = open(writePlain(3));
    EXPECT_EQ(window.GetNumberOfStampsInDoc(), 0);
    EXPECT_EQ(window.GetPageforLastStamp(), 0);
    stampPage(window, 1);
    EXPECT_EQ(window.GetNumberOfStampsInDoc(), 1);
    EXPECT_EQ(window.GetPageforLastStamp(), 0);
    stampPage(window, 3);
    stampPage(window, 3);
    EXPECT_EQ(window.GetNumberOfStampsInDoc(), 3);
    EXPECT_EQ(window.GetPageforLastStamp(), 2);
}

TEST_F(DocWindowTest, MenuEnablingFollowsTheUndoListAndTheSelection) {
    wMain& window = open(writePlain(2));
    UndoManager& undo = window.doc().TheUndoManager();
    // Adding a stamp to the document does not by itself create an undo step here, so the helper
    // records one with the page and index where the stamp went. Pages count from 0 in these calls.
    const auto addRecorded = [&](int page) {
        auto stamp = std::make_shared<CustomPic>(8, 8);
        stamp->TheRect = QRectF(10, 10, 20, 20);
        const int index = window.doc().addStamp(page, stamp);
        undo.AddUndoAction(1, page, index, stamp->TheRect, 0, 0, stamp);
        return stamp;
    };
    struct Row {
        const char* state;
        std::function<void()> reach;
        bool undoOn, redoOn, clearOn;
    };
    // Kept outside the rows because one step creates the stamp and a later one selects it. Undo
    // and redo must bring back this same object: a copy restored in its place would not see
    // IsSelected, and EditClear would stay off.
    std::shared_ptr<CustomPic> second;
    // The rows form one sequence and cannot be reordered, as each step starts from the state the
    // previous one left. Undo stays enabled even with both actions undone, so its item follows
    // whether the list holds anything, whereas redo goes off once the end of the list is reached.
    const Row rows[] = {
        {"empty list", [] {}, false, false, false},
        {"one action done", [&] { addRecorded(0); }, true, false, false},
        {"two actions, one undone",
         [&] {
             second = addRecorded(1);
             undo.UndoAction();
         },
         true, true, false},
        {"two actions, both undone", [&] { undo.UndoAction(); }, true, true, false},
        {"redone to the end",
         [&] {
             undo.RedoAction();
             undo.RedoAction();
         },
         true, false, false},
        {"a stamp of the last page selected", [&] { second->IsSelected = true; }, true, false,
         true},
    };
    // The window's own step sets its items and touches no other: the
    // application's items keep whatever state they had before it.
    const char* const applicationItems[] = {"MenuStampOne", "MenuClose",        "MenuSave",
                                            "MenuPrint",    "MenuInformations", "EditCut"};
    bool before = false;
    for (const Row& row : rows) {
        row.reach();
        // The starting state of the application's items flips with each row, true for the first
        // and false for the second. A step that forced them on or off would agree with one of the
        // two values but not with both.
        before = !before;
        for (const char* item : applicationItems)
            wMain::MenuItem(QLatin1String(item))->setEnabled(before);
        window.Event_EnableMenuItems();
        EXPECT_EQ(Enabled("MenuEditUndo"), row.undoOn) << row.state;
        EXPECT_EQ(Enabled("MenuEditRedo"), row.redoOn) << row.state;
        EXPECT_EQ(Enabled("EditClear"), row.clearOn) << row.state;
        for (const char* item : {"PresentationContents", "PresentationThumNail", "PresentationTOC"})
            EXPECT_TRUE(Enabled(item)) << row.state << " " << item;
        for (const char* item : applicationItems)
            EXPECT_EQ(Enabled(item), before) << row.state << " " << item;
    }
}

TEST_F(DocWindowTest, TheViewItemOfThePageViewsModeIsMarked) {
    wMain& window = open(writePlain(2));
    const struct {
        bool (wMain::*choose)();
        const char* marked;
        int mode;
    } cases[] = {{&wMain::_PresentationThumNail_Action, "PresentationThumNail", 1},
                 {&wMain::_PresentationTOC_Action, "PresentationTOC", 2},
                 {&wMain::_PresentationContents_Action, "PresentationContents", 0}};
    // The contents view comes last so that mode 0 is reached from another mode rather than being
    // the state the window may have started in. Each choice must also clear the other two marks.
    for (const auto& c : cases) {
        EXPECT_TRUE((window.*c.choose)());
        EXPECT_EQ(window.MyMacPdfCC()->ViewNumber, c.mode);
        for (const char* item : {"PresentationContents", "PresentationThumNail", "PresentationTOC"})
            EXPECT_EQ(wMain::MenuItem(QLatin1String(item))->isChecked(),
                      QLatin1String(item) == QLatin1String(c.marked))
                << c.marked << " " << item;
    }
}

TEST_F(DocWindowTest, ActivationShowsTheCounterAnotherWindowChanged) {
    wMain& first = open(writePlain(1));
    wMain& second = open(writePlain(1));
    app.Pref_DisplayCounterPrefixAndSuffix = true;
    first.Event_Activate();
    typeCounter(first, QStringLiteral("42"));
    first.TFPrefix->setText(QStringLiteral("A-"));
    // The second window takes over the counter and prefix when it is activated, which is why the
    // event is sent by hand before its fields are read.
    second.Event_Activate();
    EXPECT_EQ(second.LCounter->text(), QStringLiteral("42"));
    EXPECT_EQ(second.TFPrefix->text(), QStringLiteral("A-"));
    // isVisibleTo() asks whether the field would show if the window were shown, so the answer does
    // not depend on the window being on screen. Turning the preference off hides the prefix but
    // keeps its text.
    EXPECT_TRUE(second.TFPrefix->isVisibleTo(&second));
    app.Pref_DisplayCounterPrefixAndSuffix = false;
    second.Event_Activate();
    EXPECT_FALSE(second.TFPrefix->isVisibleTo(&second));
    EXPECT_EQ(second.TFPrefix->text(), QStringLiteral("A-"));
}

TEST_F(DocWindowTest, ClosingAModifiedWindowAsksAndCancelKeepsIt) {
    // The guarded pointer becomes null when the window is destroyed. An accepted close may destroy
    // it only later, from the event loop, hence the wait after close() has returned true.
    QPointer<wMain> window = &open(writePlain(2));
    stampPage(*window, 1);
    alertAnswer = AlertModule::kCancelButton;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(alerts.size(), 1);
    alertAnswer = AlertModule::kAlternateButton; // "Don't save"
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST_F(DocWindowTest, DeletingThePageShownAsksFirstAndKeepsTheLastPage) {
    wMain& window = open(writePlain(3));
    stampPage(window, 1);
    alertAnswer = AlertModule::kCancelButton;
    window.CCDeletePage_Action();
    EXPECT_EQ(window.doc().pageCount(), 3);
    alertAnswer = AlertModule::kActionButton;
    window.CCDeletePage_Action(); // the first page, with its stamp
    EXPECT_EQ(window.doc().pageCount(), 2);
    EXPECT_EQ(window.GetNumberOfStampsInDoc(), 0);
    // The previous answer still applies, so this deletion is confirmed too and brings the document
    // from two pages to one.
    window.CCDeletePage_Action();
    EXPECT_EQ(window.doc().pageCount(), 1);
    EXPECT_FALSE(window.CCDeletePage->isEnabled());
    // Earlier questions are cleared so that the empty list below proves the last page is kept
    // without asking. The action is called directly, which bypasses the disabled button, so it
    // needs its own check.
    alerts.clear();
    window.CCDeletePage_Action();
    EXPECT_EQ(window.doc().pageCount(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}

// The first page decides the window's size in device-independent pixels: on
// a screen scaled 1.5 or 2 a page that does not fit keeps the design size,
// bounded by the room the screen leaves, never a strip at the minimum height.
TEST(wMainFit, TheWindowFitsTheFirstPageInDeviceIndependentPixels) {
    struct Case {
        const char* name;
        QSize picture, screen, room, expected;
    };
    // A page that fits gets its height plus 115, with the width held at 1050: 795 gives 910 and
    // 400 gives 515. A page that does not fit gets 1050 by 920, cut to the room: 750 high at scale
    // 1.5, and 960 by 550 at scale 2. An empty room sets no such bound, so the last row keeps the
    // full 1050 by 920.
    const Case cases[] = {
        {"letter page, 1920 x 1200 at 1", {615, 795}, {1920, 1200}, {1920, 1150}, {1050, 910}},
        {"letter page, 1920 x 1200 at 1.5", {615, 795}, {1280, 800}, {1280, 750}, {1050, 750}},
        {"letter page, 1920 x 1200 at 2", {615, 795}, {960, 600}, {960, 550}, {960, 550}},
        {"small page at 1.5", {300, 400}, {1280, 800}, {1280, 750}, {1050, 515}},
        {"page too large, room unknown", {2000, 3000}, {1920, 1200}, {}, {1050, 920}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wMain::FittedSize(c.picture, c.screen, c.room), c.expected) << c.name;
}
