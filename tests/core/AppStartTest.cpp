// The start-up, in the application object itself: the steps in their order
// and what they leave; the quit and the restart.

#include "core/App.h"
#include "core/ExitCode.h"

#include "controls/AlertModule.h"
#include "core/TheCommandLine.h"
#include "engine/Marquillo.h"
#include "model/StampyModule_Shared.h"
#include "platform/FolderSwap.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Shared.h"
#include "windowkit/MenuBar1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Compared twice: with the names App declares and with those it reports while it runs. A step
// added, dropped or moved in App needs the same change here.
const QStringList kStartupOrder = {
    "SetDate",          "OpenDatabase",      "UpgradeDatabase", "DefineSubFolders",
    "LoadPreferences",  "SetHelpMenu",       "CleanTempFolder", "LoadSizes",
    "TabPositionInit",  "InitSounds",        "LoadPresets",     "SelectPreset",
    "ImportStampies",   "OpenLaunchingItem", "EndLaunching",    "ChangeMenuItems",
    "ParseCommandLine", "AppInitDone",       "TestForUpdate"};

QStringList LogLines(const QString& runLog) {
    // Log lines end in CR LF. Skipping empty parts drops the piece behind the last line end, so
    // "a\r\nb\r\n" gives two lines, not three.
    return runLog.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(AppStart, RunsItsStepsInTheDocumentedOrder) {
    App* app = App::instance();
    EXPECT_EQ(app->StartupStepNames(), kStartupOrder);

    // Something left in the temporary folder by an earlier run.
    const QString temp = QDir(platform::DataFolder()).filePath(QStringLiteral("Bk/Temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // Opening for writing creates an empty file, and the unnamed QFile closes it at the end of the
    // statement, so the start finds it unlocked.
    QFile(QDir(temp).filePath(QStringLiteral("left.pdf"))).open(QIODevice::WriteOnly);

    QStringList seen;
    app->OnStartupStep = [&](const QString& step) { seen << step; };
    app->Event_Open();
    // The hook refers to the local list and App outlives this test, so a later start would write
    // through a dangling reference if it stayed set.
    app->OnStartupStep = nullptr;

    EXPECT_EQ(seen, kStartupOrder);
    EXPECT_TRUE(app->d.isValid());
    EXPECT_EQ(app->TabPosition.size(), 5);
    // The size check above does not stop the test, so value() is used: it returns an empty string
    // for a missing index, where operator[] would be out of range.
    EXPECT_EQ(app->TabPosition.value(4), QStringLiteral("Center"));
    EXPECT_EQ(app->TempFolder, temp);
    EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(app->AppIsLaunching);
    ASSERT_NE(app->AppCommandLine, nullptr);
    EXPECT_FALSE(app->AppCommandLine->WithSelector);
    EXPECT_FALSE(app->StartupFailure.has_value());

    const QStringList log = LogLines(app->AppCommandLineResult.Text());
    // Fatal, because the lines below index the log directly.
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("Corvelle : App Opening"));
    EXPECT_EQ(log[1], QStringLiteral("Corvelle : Open"));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvelle : AppInit Done")));

    const QList<QAction*> help = MenuBar1::instance()->Menu(QStringLiteral("HelpMenu"))->actions();
    ASSERT_EQ(help.size(), 5);
    EXPECT_TRUE(help.last()->isSeparator());
}

// The start-up waits for a database that other starts and runs hold longer
// than a later statement does; and preferences that they hold past that wait
// are no damaged row: the start ends rather than stamp with the defaults
// (another preset, another counter). The wait is cut short here.
TEST(AppStart, PreferencesHeldByOtherRunsEndTheStartRatherThanRunOnTheDefaults) {
    App* app = App::instance();
    QStringList messages;
    AlertModule::SetResponder([&messages](int, const QString& message, const QString&) {
        messages << message;
        return AlertModule::kActionButton;
    });
    platform::SqlDatabase holder;
    QStringList seen;
    int waitDuringStart = 0;
    // The hook runs before the work of the step it names, which lets this one lock the database
    // just ahead of the loading of the preferences. Its early return for other steps leaves the
    // database free until then.
    app->OnStartupStep = [&](const QString& step) {
        seen << step;
        if (step != QLatin1String("LoadPreferences"))
            return;
        // Read before it is shortened; otherwise the check against kStartDatabaseWaitMs would see
        // the 50 set on the next line.
        waitDuringStart = app->ZRDB->BusyWait();
        app->ZRDB->SetBusyWait(50);
        ASSERT_TRUE(holder.Connect(app->ZRDB->DatabaseFile(), DB_Shared::DatabaseKey()));
        // The lock belongs to a second connection and stays until the ROLLBACK after the start, so
        // the program's own connection runs out its 50 ms and fails.
        ASSERT_TRUE(holder.SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    };
    app->Event_Open();
    app->OnStartupStep = nullptr;
    AlertModule::SetResponder({});
    ASSERT_TRUE(holder.SQLExecute(QStringLiteral("ROLLBACK")));

    EXPECT_EQ(waitDuringStart, App::kStartDatabaseWaitMs);
    EXPECT_EQ(app->StartupFailure, ExitCode::StartupFailed);
    EXPECT_FALSE(app->PrefsLoaded);
    // The last name seen proves that no later step ran. On an empty list the index is -1, for
    // which value() gives an empty string, so the check fails without a crash.
    EXPECT_EQ(seen.value(seen.size() - 1), QStringLiteral("LoadPreferences"));
    EXPECT_TRUE(messages.join(QLatin1Char('\n')).contains(QStringLiteral("database is locked")))
        << messages.join(QLatin1Char('\n')).toStdString();
    // What follows the start waits as long as any statement.
    ASSERT_NE(app->ZRDB, nullptr);
    // The hook left 50 here, so this value shows that the start sets the ordinary wait again even
    // when it fails.
    EXPECT_EQ(app->ZRDB->BusyWait(), platform::SqlDatabase::kBusyTimeoutMs);
}

TEST(AppStart, ChecksForAnUpdateOnlyWhenAutomaticChecksAreOn) {
    App* app = App::instance();
    // Kept and put back at the end, because the replacement below refers to a list that dies with
    // its loop pass.
    const auto saved = app->TestForUpdate;
    for (const bool automatic : {false, true}) {
        QList<bool> checks;
        app->TestForUpdate = [&checks](bool withMessage) { checks << withMessage; };
        // The preference is set only when the step is reached. Set before Event_Open, it could be
        // overwritten by LoadPreferences, which comes earlier in the same start.
        app->OnStartupStep = [&](const QString& step) {
            if (step == QLatin1String("TestForUpdate"))
                app->Pref_AutoUpdate = automatic;
        };
        app->Event_Open();
        app->OnStartupStep = nullptr;
        // The inner false is the recorded argument, not the absence of a check: with automatic
        // checks on, one check runs without a message; with them off the list stays empty.
        EXPECT_EQ(checks, automatic ? QList<bool>{false} : QList<bool>{}) << automatic;
    }
    app->TestForUpdate = saved;
}

TEST(AppStart, APrintingErrorCodeHasItsText) {
    // The texts are compared exactly: the one for -5000 ends in a space, the one for -9985 does
    // not. The codes 0 and 42 cover the fallback for codes without a text of their own.
    const std::vector<std::pair<int, const char*>> cases = {
        {-5000, "Unable to save the temp file before printing "},
        {-5001, "Unable to get the Graphics context for this printer setting"},
        {-9985, "Unable to save the temp file before printing"},
        {-10002, "There was an error during printing..."},
        {0, "Undefined error..."},
        {42, "Undefined error..."},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(App::GeneralErrorText(code), QString::fromUtf8(text)) << code;
    }
}

TEST(AppStart, TheQuitCaptionFallsBackToEnglish) {
    EXPECT_EQ(App::kFileQuit(QStringLiteral("xx")), QStringLiteral("Quit"));
}

// Ignoring the close event makes QWidget::close() return false and leaves the window shown.
class Refusing : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class Restart : public ::testing::Test {
protected:
    void SetUp() override {
        AlertModule::SetResponder([this](int, const QString& message, const QString&) {
            messages_ << message;
            return AlertModule::kActionButton;
        });
    }
    // The responder holds a pointer to the fixture and has to go before the fixture is destroyed.
    void TearDown() override { AlertModule::SetResponder({}); }
    QStringList messages_;
};

TEST_F(Restart, ClosesEveryWindowAfterTellingTheUser) {
    // Windows without a parent are top-level. They live on the stack and are only hidden by a
    // close, so their visibility can still be asked afterwards.
    QWidget first, second, third;
    for (QWidget* w : {&first, &second, &third}) {
        w->show();
    }
    EXPECT_TRUE(App::instance()->Restart());
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(third.isVisible());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("The application will now leave.\n")));
}

TEST_F(Restart, StaysWhenAWindowRefusesToClose) {
    Refusing keeper;
    QWidget other;
    keeper.show();
    other.show();
    // A refusal makes the result false but does not bring back the other window, which stays
    // closed.
    EXPECT_FALSE(App::instance()->Restart());
    EXPECT_TRUE(keeper.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(messages_.size(), 2); // the restart notice, then what to do
}

} // namespace

namespace {

TEST(AppStart, TheCurrentPresetsPictureReachesTheEngine) {
    App* app = App::instance();
    app->Event_Open();
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    ASSERT_TRUE(current);
    ASSERT_FALSE(current->PicturePath.isEmpty());
    EXPECT_FALSE(Marquillo::ThePic.isNull());
    // The scaled picture is missing exactly when the scale is zero or negative: 0 gives a null
    // image, 50 gives one.
    EXPECT_EQ(Marquillo::ScaledThePic.isNull(), app->Pref_PictureScale <= 0);

    // A preset without a picture leaves the engine's pictures as they are.
    const QImage marker(3, 3, QImage::Format_ARGB32);
    // The marker's pixels are never filled, which does not matter: the assignment shares its data,
    // and images sharing data compare equal. A freshly loaded picture would not.
    Marquillo::ThePic = marker;
    const QString path = current->PicturePath;
    current->PicturePath.clear();
    app->LoadPicForStamps();
    EXPECT_EQ(Marquillo::ThePic, marker);

    // A preset whose stored picture is gone draws none.
    current->PicturePath = path;
    // The path is set again but its row is gone. ThePic still holds the marker here, so the null
    // images below show that the load clears old pictures instead of leaving them.
    ASSERT_TRUE(app->ZRDB->SQLExecute(QStringLiteral("delete from ThePics")));
    app->LoadPicForStamps();
    EXPECT_TRUE(Marquillo::ThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePicPalette.isNull());
}

// A stage that a killed import left, which may hold the user's files of the
// earlier data folder while its marker cannot be read, stays as it is, and
// the start names it in its run log.
TEST(AppStart, NamesInItsRunLogTheStageOfAKilledImportThatItKeeps) {
    App* app = App::instance();
    // The stage is a sibling of the folder that LinkTarget returns, named after it with a suffix,
    // so it is not inside the data folder itself.
    const QString stage =
        platform::LinkTarget(platform::DataFolderLocation()) + QStringLiteral(".import-Kept01");
    ASSERT_TRUE(QDir().mkpath(QDir(stage).filePath(QStringLiteral("staged"))));
    const QString notes = QDir(stage).filePath(QStringLiteral("staged/notes.txt"));
    // Writes the user's file and then the marker, whose text breaks off in the middle of a word.
    for (const auto& [path, bytes] :
         {std::pair{notes, QByteArray("the user's own")},
          {QDir(stage).filePath(QStringLiteral(".swap-stage")), QByteArray("Marquillo swap st")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The log belongs to the shared application object and may hold lines of earlier starts; after
    // the clearing, a match can only come from this one.
    app->AppCommandLineResult.Clear();
    app->Event_Open();

    const QStringList log = LogLines(app->AppCommandLineResult.Text());
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& line) {
        // Only the path at the end of the line is fixed; the wording before it may change.
        return line.endsWith(stage);
    })) << log.join('\n').toStdString();
    QFile kept(notes);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own");
    // The start keeps the stage on purpose, so the test has to remove it, or later starts would
    // find and report it again.
    EXPECT_TRUE(platform::RemoveTree(stage));
}

} // namespace
