// The error report: the readable lines of the stack, the report's text, and
// the window that shows it with the program's widgets.

#include "common/L10n.h"
#include "windows/ErrWin.h"
#include "windows/StackCleaner.h"
#include "windows/mErr.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

// An entry is split at its percent signs into name, return type and parameters. An empty return
// type gives a Sub, any other a Function. Marks before the method's name become words: $ is
// extends, = is assigns for the last parameter, * is paramarray and # makes an Event. A first
// parameter of the very type named before the first dot is dropped, so App.Constructor%%o<App> has
// none, while o<ErrWin.ErrWin> stays.
TEST(StackCleanerTest, EntriesReadAsSignatures) {
    const struct {
        const char* entry;
        // An empty line means that the entry is not shown as a signature. This goes for names that
        // begin with an underscore, also after a dot, and for entries with fewer than two percent
        // signs.
        const char* line;
    } cases[] = {
        {"mErr.GetSystem%s%", "Function mErr.GetSystem() as string"},
        {"ErrWin.ErrWin.Event_Open%%o<ErrWin.ErrWin>",
         "Sub ErrWin.ErrWin.Event_Open( ErrWin.ErrWin )"},
        {"StackCleaner.$CleanStack%A1s%o<RuntimeException>",
         "Function StackCleaner.CleanStack( extends RuntimeException ) as string()"},
        {"AddRemoveButtons.=AddEnabled%%o<AddRemoveButtons>b",
         "Sub AddRemoveButtons.AddEnabled( assigns boolean )"},
        {"ProgressBarExtension.=$MaxValue%%o<ProgressBar>f8",
         "Sub ProgressBarExtension.MaxValue( extends ProgressBar, assigns double )"},
        {"Listbox.*AddRow%%o<Listbox>A1s", "Sub Listbox.AddRow( paramarray string() )"},
        {"ModuleRTF.LoadBordereauToString%i8%&s",
         "Function ModuleRTF.LoadBordereauToString( byref string ) as int64"},
        {"ErrWin.ErrWin.!kError%s%s", "Function ErrWin.ErrWin.!kError( string ) as string"},
        {"wMain.wMain.DocIsModified.Get%b%o<wMain.wMain>i4",
         "Function wMain.wMain.DocIsModified.Get( wMain.wMain, int32 ) as boolean"},
        {"App.Constructor%%o<App>", "Sub App.Constructor()"},
        {"CCVavUdo.CCVavUdo.TEXT_GetRect%%o<CCVavUdo.CCVavUdo>o<TextInPage>i8&f8&f8&f8&f8",
         "Sub CCVavUdo.CCVavUdo.TEXT_GetRect( CCVavUdo.CCVavUdo, TextInPage, int64, byref double, "
         "byref double, byref double, byref double )"},
        {"Window1.#Open%%o<Window1.Window1>", "Event Window1.Open( Window1.Window1 )"},
        {"M.F%%p", "Sub M.F()"},
        {"M.F%s%s%ignored", "Function M.F( string ) as string"},
        {"_Main", ""},
        {"% main", ""},
        {"_NewAppInstance", ""},
        {"Runtime._RuntimeRun", ""},
        {"Runtime._RuntimeRegisterAppObject%%o<Application>", ""},
        {"PlainName", ""},
        {"One%part", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StackCleaner::CleanMangledFunction(QString::fromLatin1(c.entry)),
                  QString::fromLatin1(c.line))
            << c.entry;
}

// Codes are read from left to right, and prefixes gather until a type follows. A2i4 is an int32
// array of two dimensions, written with one comma, and A1A1s is an array of arrays. Unknown
// letters give no name but do not drop a waiting prefix, so A1vs is still string(), while A1 with
// nothing after it gives nothing.
TEST(StackCleanerTest, TypeCodesReadAsNames) {
    const struct {
        const char* codes;
        QStringList names;
    } cases[] = {
        {"i1i2i4i8", {"int8", "int16", "int32", "int64"}},
        {"u1u8i3", {"uint8", "uint64", "int24"}},
        {"f4f8fx", {"single", "double"}},
        {"sbc", {"string", "boolean", "color"}},
        {"A1sA2i4A3b", {"string()", "int32(,)", "boolean(,,)"}},
        {"A1A1s", {"string()()"}},
        {"&A1s&i8", {"byref string()", "byref int64"}},
        {"A1vs", {"string()"}},
        {"pvt?", {}},
        {"A1", {}},
        {"o<>", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StackCleaner::ParseParams(QString::fromLatin1(c.codes)), c.names) << c.codes;
}

// Empty frames go as well, and the order of the rest is kept. Being a Qt function is no reason to
// leave a frame out: QObject::event stays, because it can belong to the way to the error.
TEST(StackCleanerTest, StartAndEventLoopFramesAreLeftOut) {
    const QStringList frames = {"QObject::event(QEvent*)",
                                "",
                                "QCoreApplication::exec()",
                                "QEventLoop::exec(QFlags<QEventLoop::ProcessEventsFlag>)",
                                "main",
                                "__libc_start_call_main",
                                "__libc_start_main",
                                "_start",
                                "Thrower::fire()"};
    EXPECT_EQ(StackCleaner::CleanStack(frames),
              (QStringList{"QObject::event(QEvent*)", "Thrower::fire()"}));
}

// One call of Display has to fill the window and the clipboard with the same text. A second call
// while the window is open must reuse it and replace its content, not add to it.
TEST(ErrorReportTest, TheReportIsShownAndPutOnTheClipboardAsOneText) {
    const QString stack = QStringLiteral("Thrower::fire()\nQObject::event(QEvent*)");
    mErr::Display("App.UnhandledException", "std::out_of_range", stack);
    ErrWin* window = ErrWin::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QString text = window->Terror->toPlainText();
    EXPECT_EQ(text, "System : " + mErr::GetSystem() +
                        "\n\nError in module: App.UnhandledException\nType: "
                        "std::out_of_range\n" +
                        stack);
    EXPECT_FALSE(mErr::GetSystem().isEmpty());
    // Compared with the window's text and not with a second copy of the expected one, so what a
    // user pastes is what the window showed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(window->StaticText1->text().startsWith("Total memory used : "));
    EXPECT_GT(mErr::MemoryInUse(), 0u);
    // Its own widgets are listed; a second report lists them again, once.
    const int rows = window->Listbox1->rowCount();
    EXPECT_GT(rows, 6);
    // The first row is the report window itself.
    EXPECT_EQ(window->Listbox1->item(0, 1)->text(), "ErrWin");
    mErr::Display("App.UnhandledException", "std::bad_alloc", QString());
    EXPECT_EQ(ErrWin::existing(), window);
    // The same number of rows after the second report shows that the list was emptied before it
    // was filled again.
    EXPECT_EQ(window->Listbox1->rowCount(), rows);
    // With an empty stack the report ends with the line break after the type.
    EXPECT_TRUE(window->Terror->toPlainText().endsWith("Type: std::bad_alloc\n"));
    window->close();
    // No event loop runs in the test, so the deletion that closing the window posted is delivered
    // by hand. The null receiver means the deletions waiting for any object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ErrWin::existing(), nullptr);
}

TEST(ErrorReportTest, TheWindowsOwnTextsAreInTheRunningLanguage) {
    // Installed before Display, so that the window takes its captions in French when it is made.
    L10n::InstallLanguage(QLocale(QLocale::French));
    mErr::Display("App.UnhandledException", "std::out_of_range", QString());
    ErrWin* window = ErrWin::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TabPanel1->tabText(0), QStringLiteral("Pile"));
    EXPECT_EQ(window->TabPanel1->tabText(1), QStringLiteral("Objets"));
    EXPECT_TRUE(
        window->StaticText1->text().startsWith(QStringLiteral("Mémoire totale utilisée : ")));
    // The report for the technical staff stays as it is.
    EXPECT_TRUE(window->Terror->toPlainText().startsWith(QStringLiteral("System : ")));
    // Put back for the tests that follow, since the language is not tied to this window.
    L10n::InstallLanguage(QLocale(QLocale::English));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The previous report window still exists until the event loop deletes it; a
// report made before then must not go into it and vanish with it.
TEST(ErrorReportTest, AReportMadeWhileTheLastWindowGoesAwayIsShownInANewOne) {
    // Closing the window and calling deleteLater on it both leave an object that is on its way out
    // but still exists, and both must count as gone for the next report.
    const std::pair<const char*, void (*)(ErrWin&)> ends[] = {
        {"closed", [](ErrWin& window) { window.close(); }},
        {"deleted later", [](ErrWin& window) { window.deleteLater(); }},
    };
    for (const auto& [how, end] : ends) {
        mErr::Display("App.UnhandledException", "std::out_of_range", QString());
        // A QPointer turns null once its object is deleted, so the checks below can ask whether
        // the old window still exists without touching freed memory.
        const QPointer<ErrWin> previous = ErrWin::existing();
        ASSERT_NE(previous, nullptr) << how;
        end(*previous);
        // existing() has to give up the window at once, although the object itself is not deleted
        // until the posted deletion is delivered further down.
        EXPECT_EQ(ErrWin::existing(), nullptr) << how;

        mErr::Display("App.UnhandledException", "std::bad_alloc", QString());
        const QPointer<ErrWin> next = ErrWin::existing();
        ASSERT_NE(next, nullptr) << how;
        // The old object still takes up its memory at this point, so two different addresses
        // really mean two windows.
        EXPECT_NE(next, previous) << how;
        // Delivers the deletion of the old window while the new one is open. This is the moment at
        // which a new report would be lost if it had gone into the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(previous.isNull()) << how;
        ASSERT_FALSE(next.isNull()) << how;
        // The end of the old window must not clear the record of the new one, or the next report
        // would open yet another window.
        EXPECT_EQ(ErrWin::existing(), next) << how;
        EXPECT_TRUE(next->isVisible()) << how;
        EXPECT_TRUE(next->Terror->toPlainText().endsWith("Type: std::bad_alloc\n")) << how;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), next->Terror->toPlainText()) << how;
        next->close();
        // Finishes the deletion of this case's second window, so the next way of ending starts
        // without a report window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
