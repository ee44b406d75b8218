// The menu commands and the menu enabling inside the application, over real
// windows: which items are enabled for each front window and state, the
// moments the enabling runs, shortcuts reaching the front document window
// (and never a disabled command), the editing items on the focused text
// field, and the commands that act on the stamps, close and quit.

#include "MenuTestSupport.h"

#include "controls/BevelButton.h"
#include "controls/CC1Button.h"
#include "controls/General_Utilities_Widgets.h"
#include "doclist/DocLB.h"
#include "doclist/wIndex.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"
#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace menutest;

namespace {

// The items the tables below look at, in the order of their strings.
const char* const kItems[] = {"MenuOpen",           "MenuClose",          "MenuQuit",
                              "MenuEditUndo",       "EditClear",          "MenuStampOne",
                              "MenuSelectStamps",   "MenuReNumberStamps", "MenuPref",
                              "PresentationTOC",    "MenuDocList",        "MenuRoundStamp",
                              "MenuGestionTampon",  "MenuPicConverter",   "MenuHelp",
                              "MenuCheckForUpdate", "MenuAbout",          "MenuInformations"};

// "1" enabled, "0" disabled, per item of kItems, after an enabling pass.
std::string States() {
    MenuBar1::instance()->EnableMenuItems();
    std::string states;
    for (const char* item : kItems)
        states += Item(item)->isEnabled() ? '1' : '0';
    return states;
}

// Runs the Quit item in an event loop of its own: the result is 0 when the
// program was asked to quit, 7 when it keeps running.
int RunQuit() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] {
        Choose("MenuQuit");
        QTimer::singleShot(0, &loop, [&loop] {
            if (loop.isRunning())
                loop.exit(7);
        });
    });
    return loop.exec();
}

// The pixels of the solid stamp's green on the first page of `file`.
int GreenPixelsOfFirstPage(const QString& file) {
    const platform::PdfOpenResult opened = platform::PdfDocument::open(file);
    if (!opened.ok() || opened.document->pageCount() == 0)
        return 0;
    const QImage page = opened.document->page(0)->render(1.0);
    int green = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            green += page.pixel(x, y) == qRgb(0, 0xC0, 0) ? 1 : 0;
    return green;
}

// A window of no class of the menus' own with two text fields, showing the
// shared menu bar.
struct FieldsWindow {
    FieldsWindow() {
        window.setMenuBar(MenuBar1::instance()->AttachTo(&window));
        auto* content = new QWidget(&window);
        auto* layout = new QVBoxLayout(content);
        line = new QLineEdit(content);
        password = new QLineEdit(content);
        password->setEchoMode(QLineEdit::Password);
        plain = new QPlainTextEdit(content);
        layout->addWidget(line);
        layout->addWidget(password);
        layout->addWidget(plain);
        window.setCentralWidget(content);
        window.show();
    }
    QMainWindow window;
    QLineEdit* line;
    QLineEdit* password;
    QPlainTextEdit* plain;
};

// A window that refuses to close: shown behind the others, it stops every
// quit after theirs, so that the program never ends under the test.
struct StaysOpen : QWidget {
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

TEST_F(MenuAppTest, ItemsFollowTheFrontWindowAndItsState) {
    // Open Close Quit Undo Clear Stamp Select Renumber Pref View DocList
    // Round Library Pic Help Update About Informations
    EXPECT_EQ(States(), "101000000011001000") << "no window: nothing to close, stamp or view";

    wMain& window = open(writeDocument(3));
    EXPECT_EQ(States(), "111001000111001000") << "a document window without stamps";

    placeRecorded(window, 0)->IsSelected = true;
    EXPECT_EQ(States(), "111111000111001000") << "its only stamp selected";

    placeRecorded(window, 2);
    // The document window answers Re-Number with its own dialog.
    EXPECT_EQ(States(), "111111110111001000") << "two stamps, one not selected";

    auto* floating = new QDialog(&window);
    floating->show();
    activate(*floating);
    EXPECT_EQ(App::instance()->GetFrontMostDocumentWindow(), &window);
    EXPECT_EQ(States(), "111111110111001000") << "a dialog in front: the window behind decides";
    floating->close();

    EXPECT_TRUE(Item("PresentationContents")->isChecked()) << "the window's view mode";
    app->OpenDocList();
    activate(*app->wDocList);
    EXPECT_EQ(States(), "111000000001001000") << "the empty document list in front";
    EXPECT_FALSE(Item("PresentationContents")->isChecked());

    wRoundStamp* designer = wRoundStamp::instance(CurrentApp(), CurrentApp());
    activate(*designer);
    EXPECT_EQ(States(), "111000000010001000") << "the round stamp designer in front";
    app->ShowStampLibrary = [] {};
    app->ShowPicConverter = [] {};
    app->MakePreferencesWindow = [] {};
    app->TestForUpdate = [](bool) {};
    app->MakeAboutWindow = [] { return nullptr; };
    app->ShowInformations = [] {};
    EXPECT_EQ(States(), "111000001010111111") << "every window of later work at hand";
}

TEST_F(MenuAppTest, TheItemsAreBroughtUpToDateWhenAMenuOpensAndAWindowComesForward) {
    wMain& window = open(writeDocument(1));
    Item("MenuStampOne")->setEnabled(false);
    emit MenuBar1::instance()->Menu(QStringLiteral("EditMenu"))->aboutToShow();
    EXPECT_TRUE(Item("MenuStampOne")->isEnabled());

    wRoundStamp* designer = wRoundStamp::instance(CurrentApp(), CurrentApp());
    activate(*designer);
    EXPECT_FALSE(Item("MenuStampOne")->isEnabled());
    activate(window);
    EXPECT_TRUE(Item("MenuStampOne")->isEnabled());
    window.close();
    EXPECT_TRUE(WaitUntil([&] { return !Item("MenuStampOne")->isEnabled(); }));
}

TEST_F(MenuAppTest, ShortcutsReachTheFrontDocumentWindowOnly) {
    wMain& first = open(writeDocument(2));
    wMain& second = open(writeDocument(2));
    QTest::keyClick(&second, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(stampCount(first), 0);
    EXPECT_EQ(stampCount(second), 1);

    activate(first);
    QTest::keyClick(&first, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(stampCount(first), 1);
    EXPECT_EQ(stampCount(second), 1);

    // Undo and Redo reach the front window's own undo list.
    placeRecorded(first, 1);
    placeRecorded(second, 1);
    QTest::keyClick(&first, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stampCount(first), 1);
    EXPECT_EQ(stampCount(second), 2);
    QTest::keyClick(&first, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stampCount(first), 2);
}

TEST_F(MenuAppTest, AShortcutNeverRunsADisabledCommand) {
    wMain& window = open(writeDocument(1));
    wRoundStamp* designer = wRoundStamp::instance(CurrentApp(), CurrentApp());
    activate(*designer);
    // A state left over from before: the key press brings it up to date
    // before the shortcut is matched.
    Item("MenuStampOne")->setEnabled(true);
    QTest::keyClick(designer, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(stampCount(window), 0);
    EXPECT_FALSE(Item("MenuStampOne")->isEnabled());
    // Nothing answers Undo while the designer is in front.
    placeRecorded(window, 0);
    QTest::keyClick(designer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stampCount(window), 1);
}

TEST_F(MenuAppTest, EditingItemsActOnTheFocusedTextField) {
    FieldsWindow fields;
    activate(fields.window);
    fields.line->setFocus();
    fields.line->setText(QStringLiteral("Exhibit 12"));
    fields.line->setSelection(8, 2);
    MenuBar1::instance()->EnableMenuItems();
    for (const char* item : {"EditCut", "EditCopy", "EditClear", "EditSelectAll"})
        EXPECT_TRUE(Item(item)->isEnabled()) << item;

    Choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    Choose("EditCut");
    EXPECT_EQ(fields.line->text(), QStringLiteral("Exhibit "));
    Choose("EditPaste");
    Choose("EditPaste");
    EXPECT_EQ(fields.line->text(), QStringLiteral("Exhibit 1212"));
    Choose("EditSelectAll");
    EXPECT_EQ(fields.line->selectedText(), QStringLiteral("Exhibit 1212"));
    Choose("EditClear");
    EXPECT_TRUE(fields.line->text().isEmpty());

    // A password field never gives its text away.
    fields.password->setFocus();
    fields.password->setText(QStringLiteral("secret"));
    fields.password->selectAll();
    MenuBar1::instance()->EnableMenuItems();
    EXPECT_FALSE(Item("EditCopy")->isEnabled());
    EXPECT_FALSE(Item("EditCut")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    fields.plain->setFocus();
    fields.plain->setPlainText(QStringLiteral("note"));
    Choose("EditSelectAll");
    Choose("EditCut");
    EXPECT_TRUE(fields.plain->toPlainText().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("note"));

    // Without a text field in focus nothing answers them.
    wMain& window = open(writeDocument(1));
    window.SetFocusToCCVavUdo();
    MenuBar1::instance()->EnableMenuItems();
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditSelectAll"})
        EXPECT_FALSE(Item(item)->isEnabled()) << item;
}

TEST_F(MenuAppTest, SelectAllStampsWalksEveryPageAndShiftDeselects) {
    wMain& window = open(writeDocument(3));
    stampPage(window, 1);
    stampPage(window, 3);
    window.setDocIsModified(false);
    const std::size_t undoRecords = window.doc().TheUndoManager().UndoActionArray().size();
    const auto selected = [&window] {
        std::vector<bool> flags;
        for (int page : {0, 2})
            flags.push_back(window.doc().stamps(page)->ThePictures.front()->IsSelected);
        return flags;
    };

    MenuBar1::instance()->EnableMenuItems();
    EXPECT_EQ(Item("MenuSelectStamps")->text(), QStringLiteral("Select all stamps"));
    Choose("MenuSelectStamps");
    EXPECT_EQ(selected(), std::vector<bool>({true, true}));
    EXPECT_FALSE(Item("MenuSelectStamps")->isEnabled()) << "nothing left to select";

    modifiers = Qt::ShiftModifier;
    MenuBar1::instance()->EnableMenuItems();
    EXPECT_EQ(Item("MenuSelectStamps")->text(), QStringLiteral("Select no stamp"));
    EXPECT_TRUE(Item("MenuSelectStamps")->isEnabled());
    Choose("MenuSelectStamps");
    EXPECT_EQ(selected(), std::vector<bool>({false, false}));
    EXPECT_FALSE(window.DocIsModified());
    EXPECT_EQ(window.doc().TheUndoManager().UndoActionArray().size(), undoRecords);
}

TEST_F(MenuAppTest, ClearRemovesTheSelectedStampsOfEveryPageAndCanBeUndone) {
    wMain& window = open(writeDocument(3));
    for (int page : {1, 2, 3})
        stampPage(window, page);
    for (int page : {0, 2})
        window.doc().stamps(page)->ThePictures.front()->IsSelected = true;
    Choose("EditClear");
    EXPECT_TRUE(window.doc().stamps(0)->ThePictures.empty());
    EXPECT_EQ(window.doc().stamps(1)->ThePictures.size(), 1u);
    EXPECT_TRUE(window.doc().stamps(2)->ThePictures.empty());
    EXPECT_FALSE(Item("EditClear")->isEnabled()) << "no stamp is selected any more";
    Choose("MenuEditUndo");
    Choose("MenuEditUndo");
    EXPECT_EQ(stampCount(window), 3);
}

TEST_F(MenuAppTest, StampActsOnTheDocumentListOnlyWhileItsStampButtonIsEnabled) {
    app->OpenDocList();
    wTheDocList& list = *app->wDocList;
    activate(list);
    int stampings = 0;
    QObject::connect(list.CCTampon(), &CC1Button::Action, &list, [&stampings] { ++stampings; });
    list.CCTampon()->Enable(false);
    Choose("MenuStampOne");
    EXPECT_EQ(stampings, 0);
    list.CCTampon()->Enable(true);
    Choose("MenuStampOne");
    EXPECT_EQ(stampings, 1);
}

TEST_F(MenuAppTest, CloseClosesTheHeadWindowAfterItsOwnQuestion) {
    wMain& window = open(writeDocument(2));
    const QPointer<wMain> guard(&window);
    stampPage(window, 1);
    alertAnswer = AlertModule::kCancelButton;
    Choose("MenuClose");
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(window.isVisible());

    auto* dialog = new QDialog(&window);
    dialog->show();
    activate(*dialog);
    Choose("MenuClose");
    EXPECT_FALSE(dialog->isVisible()) << "the window heading the list is the one closed";
    EXPECT_TRUE(window.isVisible());

    activate(window);
    alertAnswer = AlertModule::kAlternateButton; // "Don't save"
    Choose("MenuClose");
    EXPECT_TRUE(WaitUntil([&guard] { return guard.isNull(); }));
}

// A quit asks no listed document on its own: the list offers to save them
// all, its OK writes them through their working windows, still there, and
// the list goes; its Cancel keeps the list and the edits. A window further
// back that stays open stops every quit after the list, so that the program
// never ends under the test.
TEST_F(MenuAppTest, AQuitAfterDontSaveOffersTheListsSaveAllWhichWritesOrKeeps) {
    StaysOpen behind;
    behind.show();
    app->OpenDocList();
    QPointer<wTheDocList> list = app->wDocList;
    const QString path = writeDocument(2, QStringLiteral("Report.pdf"));
    list->AddFiles({path});
    ASSERT_EQ(list->DocLB()->rowCount(), 1);
    QPointer<wMain> working = list->WorkingWindowOfRow(0);
    ASSERT_FALSE(working.isNull());
    stampPage(*working, 1);
    alertAnswer = AlertModule::kAlternateButton; // "Don't save" for the document
    std::optional<QString> saveAll;              // Cancel
    int offered = 0;
    list->AskSaveAll = [&] {
        ++offered;
        return saveAll;
    };
    Choose("MenuQuit");
    EXPECT_EQ(offered, 1);
    ASSERT_FALSE(working.isNull());
    EXPECT_TRUE(working->DocIsModified());
    EXPECT_EQ(stampCount(*working), 1);
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->IsClosing());
    EXPECT_TRUE(list->isVisible());

    saveAll = QStringLiteral("_"); // OK, with the suffix "_"
    Choose("MenuQuit");
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(list.isNull() || list->IsClosing());
    const QString written = dir.filePath(QStringLiteral("Report_.pdf"));
    ASSERT_TRUE(QFileInfo::exists(written));
    const platform::PdfOpenResult opened = platform::PdfDocument::open(written);
    ASSERT_TRUE(opened.ok());
    ASSERT_EQ(opened.document->pageCount(), 2);
    // The stamp of the first page is in the written file.
    EXPECT_GT(GreenPixelsOfFirstPage(written), 100);
}

// The quit's save-all asks before it replaces a file there already: Cancel
// keeps the program, the list, the edits and the file; Replace writes it.
TEST_F(MenuAppTest, TheQuitsSaveAllReplacesAFileThereAlreadyOnlyWhenTheUserAgrees) {
    StaysOpen behind;
    behind.show();
    app->OpenDocList();
    QPointer<wTheDocList> list = app->wDocList;
    const QString earlier = dir.filePath(QStringLiteral("Report_.pdf"));
    QFile older(earlier);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    list->AddFiles({writeDocument(2, QStringLiteral("Report.pdf"))});
    QPointer<wMain> working = list->WorkingWindowOfRow(0);
    ASSERT_FALSE(working.isNull());
    stampPage(*working, 1);
    int replaceAnswer = AlertModule::kCancelButton;
    QStringList asked;
    AlertModule::SetResponder([&](int, const QString& message, const QString& explanation) {
        if (message != QStringLiteral("These files exist already. Replace them?"))
            return AlertModule::kAlternateButton; // "Don't save" for the document
        asked << explanation;
        return replaceAnswer;
    });
    list->AskSaveAll = [] { return std::optional<QString>(QStringLiteral("_")); };
    const auto earlierBytes = [&earlier] {
        QFile file(earlier);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    Choose("MenuQuit");
    EXPECT_EQ(asked, QStringList{earlier});
    EXPECT_EQ(earlierBytes(), QByteArray("older"));
    ASSERT_FALSE(list.isNull());
    EXPECT_FALSE(list->IsClosing());
    ASSERT_FALSE(working.isNull());
    EXPECT_TRUE(working->DocIsModified());

    replaceAnswer = AlertModule::kActionButton;
    Choose("MenuQuit");
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(list.isNull() || list->IsClosing());
    EXPECT_TRUE(earlierBytes().startsWith("%PDF"));
}

// One test per list size: a quit that ended leaves its loop's end pending
// until the next test.
class QuitAfterIndexTest : public MenuAppTest, public ::testing::WithParamInterface<int> {};

// After a Merge and index run, a quit asks one question for the whole list,
// its Save All, never one per listed document: Cancel keeps the program, the
// list and every edit; OK saves every document as Save All saves it, and the
// program ends.
TEST_P(QuitAfterIndexTest, AQuitAfterAMergeAndIndexRunAsksTheListsQuestionOnce) {
    const int count = GetParam();
    app->OpenDocList();
    QPointer<wTheDocList> list = app->wDocList;
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << writeDocument(1, QStringLiteral("Listed %1.pdf").arg(i));
    list->AddFiles(paths);
    ASSERT_EQ(list->DocLB()->rowCount(), count);
    QTemporaryDir out;
    {
        wIndex index(*list);
        index.CBGenerateDoc()->setChecked(true);
        index.ChooseDestinationFolder = [&out] { return out.path(); };
        index.bSave()->click();
    }
    ASSERT_EQ(QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1)
        << "the merged document";
    alerts.clear();
    alertAnswer = AlertModule::kAlternateButton; // "Don't save", were a document asked
    std::optional<QString> saveAll;              // Cancel
    int offered = 0;
    list->AskSaveAll = [&] {
        ++offered;
        return saveAll;
    };
    EXPECT_EQ(RunQuit(), 7);
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->WorkingWindowOfRow(count - 1)->DocIsModified());

    saveAll = QStringLiteral("_"); // OK, with the suffix "_"
    EXPECT_EQ(RunQuit(), 0);
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    for (const QString& path : std::as_const(paths)) {
        const QString written = path.chopped(4) + QStringLiteral("_.pdf");
        const platform::PdfOpenResult opened = platform::PdfDocument::open(written);
        ASSERT_TRUE(opened.ok()) << written.toStdString();
        EXPECT_EQ(opened.document->pageCount(), 1);
    }
    EXPECT_GT(GreenPixelsOfFirstPage(paths.back().chopped(4) + QStringLiteral("_.pdf")), 100)
        << "the run's stamp in the saved file";
}

INSTANTIATE_TEST_SUITE_P(ListedDocuments, QuitAfterIndexTest, ::testing::Values(4, 100));

TEST_F(MenuAppTest, QuitAsksEveryWindowAndOneThatKeepsItsChangesKeepsTheProgramRunning) {
    wMain& window = open(writeDocument(2));
    stampPage(window, 1);
    alertAnswer = AlertModule::kCancelButton;
    EXPECT_EQ(RunQuit(), 7);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.DocIsModified());

    alertAnswer = AlertModule::kAlternateButton; // "Don't save"
    EXPECT_EQ(RunQuit(), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MenuAppTest, ToolCommandsShowTheirOneWindow) {
    Choose("MenuRoundStamp");
    wRoundStamp* designer = wRoundStamp::existing();
    ASSERT_NE(designer, nullptr);
    Choose("MenuDocList");
    ASSERT_FALSE(app->wDocList.isNull());
    activate(*app->wDocList);
    Choose("MenuRoundStamp");
    EXPECT_EQ(wRoundStamp::existing(), designer);
    EXPECT_TRUE(WaitUntil([designer] { return designer->isActiveWindow(); }));

    int shown = 0;
    app->ShowStampLibrary = [&shown] { ++shown; };
    Choose("MenuGestionTampon");
    EXPECT_EQ(shown, 1);
}

TEST_F(MenuAppTest, AboutOpensOverTheFrontDocumentWindowAndGivesItBackTheFront) {
    wMain& window = open(writeDocument(1));
    QPointer<QDialog> shown;
    app->MakeAboutWindow = [&shown] {
        auto* about = new QDialog;
        about->resize(200, 100);
        QTimer::singleShot(0, about, &QDialog::accept);
        shown = about;
        return about;
    };
    Choose("MenuAbout");
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->pos(),
              General_Utilities::CenteredPosition(window.frameGeometry(), shown->size()));
    EXPECT_TRUE(WaitUntil([&window] { return window.isActiveWindow(); }));
    // The About window goes once it has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

// A later start without documents that finds the program with no window
// shown makes it show one, the document list, rather than nothing; asked
// again, the list comes forward, not a second one.
TEST_F(MenuAppTest, AStartWithoutDocumentsShowsTheDocumentListWhenNoWindowIsShown) {
    for (QWidget* window : WindowRegistry::instance().Windows())
        window->hide();
    ASSERT_TRUE(app->wDocList.isNull());
    app->ReceiveDocuments({});
    ASSERT_FALSE(app->wDocList.isNull());
    EXPECT_TRUE(app->wDocList->isVisible());
    const QPointer<wTheDocList> list = app->wDocList;
    list->hide();
    app->ReceiveDocuments({});
    EXPECT_EQ(app->wDocList, list);
    EXPECT_TRUE(list->isVisible());
}
