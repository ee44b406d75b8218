// An exception that escapes a slot: the program reports it, keeps running,
// and lets no word of the exception's message into the report or the log.

#include "core/App.h"

#include "EventLoopWait.h"
#include "windows/ErrWin.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(AppErrorReport, AnEscapedExceptionIsReportedWithoutItsMessageAndTheProgramGoesOn) {
    App* app = App::instance();
    QTimer::singleShot(0, app, [] { throw std::out_of_range("index of s3cr$t out of range"); });
    ASSERT_TRUE(fixtures::WaitUntil([] { return ErrWin::existing() != nullptr; }));
    ErrWin* window = ErrWin::existing();
    EXPECT_TRUE(window->isVisible());
    const QString text = window->Terror->toPlainText();
    EXPECT_TRUE(text.startsWith("System : " + QSysInfo::prettyProductName())) << text.toStdString();
    EXPECT_TRUE(text.contains("Error in module: App.UnhandledException\n"));
    EXPECT_TRUE(text.contains("Type: std::out_of_range\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cr$t"));
    EXPECT_FALSE(text.contains("0x"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    const QString log = app->AppCommandLineResult.Text();
    EXPECT_TRUE(log.contains("unhandled exception: std::out_of_range")) << log.toStdString();
    EXPECT_FALSE(log.contains("s3cr$t"));
    // The event loop goes on: a timer set afterwards still fires.
    bool fired = false;
    QTimer::singleShot(0, app, [&fired] { fired = true; });
    EXPECT_TRUE(fixtures::WaitUntil([&fired] { return fired; }));
    window->close();
}

TEST(AppErrorReport, AnExceptionOfAnyTypeIsNamedByItsType) {
    App* app = App::instance();
    QTimer::singleShot(0, app, [] { throw 42; });
    ASSERT_TRUE(fixtures::WaitUntil([] { return ErrWin::existing() != nullptr; }));
    EXPECT_TRUE(ErrWin::existing()->Terror->toPlainText().contains("Type: int\n"));
    ErrWin::existing()->close();
}

} // namespace
