// The preferences window: its heights, the copy between its controls and the
// program state, the link page's order rules, and the settings export and
// import with what they refuse.

#include "windows/wPalette.h"
#include "../storage/LegacyPrefsFile.h"
#include "../storage/StorageFixture.h"
#include "EventLoopWait.h"
#include "TestFiles.h"
#include "common/RecordFile.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "controls/BevelButton.h"
#include "controls/CustomToggleButton.h"
#include "controls/PopupMenuWithChange.h"
#include "storage/DB_Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

using testsupport::ReadFile;

// Runs the preferences window on the fixture's program state and on hooks that record what it asks
// of the rest of the program. A test sets the state and hooks first, calls Open, works the
// controls and then reads back the state, the database or the exported file. The constructor loads
// the controls from the state and PrefSave writes them back, so a changed state needs a newly
// opened window. The derived transfer fixture adds export and import through the same window, with
// the alert and file choices answered in advance.
class wPaletteTest : public StorageFixture {
protected:
    // The base class goes first because it prepares the program state that the window is built on.
    // Hooks that a test adds must likewise be in place before Open.
    void SetUp() override {
        StorageFixture::SetUp();
        SoundUtil::InitTabSound();
        hooks.UpdateWindows = [this] { ++refreshes; };
        hooks.Restart = [this](const QString& note) {
            ++restarts;
            restartNote = note;
        };
    }
    void TearDown() override {
        // The window holds on to the program state, so it goes before the base class takes that
        // state down. The pointer is null when the test has deleted the window itself, which makes
        // this harmless.
        delete window.data();
        // The responder is shared by the whole process; left in place it would answer the alerts
        // of later tests.
        AlertModule::SetResponder({});
        StorageFixture::TearDown();
    }

    // Replaces the pointer without deleting a window opened before. A test that opens a second one
    // deletes the first beforehand, or it would escape TearDown.
    wPalette& Open() {
        window = new wPalette(app, hooks);
        return *window;
    }

    PaletteHooks hooks;
    QPointer<wPalette> window;
    int refreshes = 0;
    int restarts = 0;
    QString restartNote;
};

// Records every height the window takes.
class HeightRecorder : public QObject {
public:
    // The filter sees only resizes after it is installed, so the opening height of 580 is not in
    // the list.
    explicit HeightRecorder(QWidget* window) { window->installEventFilter(this); }
    QList<int> heights;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            heights << static_cast<QWidget*>(watched)->height();
        // Returning false lets the event go on to the window, which must still handle its own
        // resize.
        return false;
    }
};

TEST_F(wPaletteTest, OpensOnTheGeneralPageAndSettlesItsHeight) {
    wPalette& palette = Open();
    EXPECT_EQ(palette.height(), 580);
    EXPECT_EQ(palette.width(), 500);
    HeightRecorder recorder(&palette);
    // Timer1 drives the height step by step and stops at the end, so its stop marks the settled
    // window.
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !palette.Timer1->isActive(); }));
    // The height first jumps up to 630, then comes down in steps, one of 11 and four of 10, to end
    // at 579, one less than at opening.
    EXPECT_EQ(recorder.heights, (QList<int>{630, 619, 609, 599, 589, 579}));
    EXPECT_EQ(palette.SelectedPref(), 0);
    EXPECT_EQ(palette.PagePanel1->currentIndex(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(palette.TheToggleButton[size_t(i)]->highlighted(), i == 0) << i;
    EXPECT_TRUE(palette.GBJpeg->isHidden());
    EXPECT_EQ(palette.PMOpeningDoc->count(), 3);
}

TEST_F(wPaletteTest, EachPageButtonShowsItsPageAndEndsAtItsHeight) {
    wPalette& palette = Open();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !palette.Timer1->isActive(); }));
    // Button and panel numbers differ: button 1 shows panel 2 and button 2 shows panel 1. The last
    // case returns to page 0, which the check after the loop needs as the page already shown.
    const struct {
        int button, panel, finalHeight;
    } cases[] = {{1, 2, 239}, {2, 1, 609}, {3, 3, 429}, {0, 0, 579}};
    for (const auto& c : cases) {
        palette.TheToggleButton_Pressed(c.button);
        EXPECT_EQ(palette.PagePanel1->currentIndex(), c.panel);
        ASSERT_TRUE(fixtures::WaitUntil([&] { return !palette.Timer1->isActive(); }));
        EXPECT_EQ(palette.height(), c.finalHeight) << c.button;
        EXPECT_EQ(palette.width(), 500);
    }
    EXPECT_TRUE(palette.GBOffice->isHidden());
    // The page already shown: nothing moves.
    palette.TheToggleButton_Pressed(0);
    EXPECT_FALSE(palette.Timer1->isActive());
    EXPECT_EQ(palette.height(), 579);
}

TEST_F(wPaletteTest, TheResolutionIsBoundedAsTypedAndSavedWithinOneTo200) {
    // The upper limit acts on the field as it is typed, the lower one only on saving: 250 turns
    // into 200 at once, while -5 stays visible and is saved as 1. Fractions are cut, so 150.9 is
    // saved as 150, and text without a number is saved as 1.
    const struct {
        const char* typed;
        const char* shown;
        qint64 saved;
    } cases[] = {
        {"250", "200", 200}, {"200", "200", 200}, {"2000", "200", 200}, {"150.9", "150.9", 150},
        {"0", "0", 1},       {"-5", "-5", 1},     {"abc", "abc", 1},    {"", "", 1},
    };
    wPalette& palette = Open();
    for (const auto& c : cases) {
        palette.TFDPI->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(palette.TFDPI->text(), QString::fromLatin1(c.shown)) << c.typed;
        palette.PrefSave();
        EXPECT_EQ(app.Pref_DocDPI, c.saved) << c.typed;
    }
    palette.TFJpegQuality->setText("101");
    EXPECT_EQ(palette.TFJpegQuality->text(), "100");
}

TEST_F(wPaletteTest, AStoredResolutionAboveTheLimitOpensAsTheLimit) {
    // Set before Open, as the fields are filled from the state when the window is made. The limits
    // apply there too: 300 opens as 200 and 150 as 100.
    app.Pref_DocDPI = 300;
    app.Pref_JPEGQuality = 150;
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFDPI->text(), "200");
    EXPECT_EQ(palette.TFJpegQuality->text(), "100");
}

TEST_F(wPaletteTest, TheOrderPopupsKeepDifferentTurns) {
    // The pop-up not set by the user gives way. Setting ftp to 1 while command is 1 moves command
    // to 2. Setting one to row 0 brings the other back to 1 if it was 2, so 2 never stands without
    // a 1; another already at 0 stays there.
    const struct {
        int ftp, command; // before
        bool setFtp;      // which pop-up the user sets
        int row;          // to which row
        int ftpAfter, commandAfter;
    } cases[] = {
        {0, 1, true, 1, 1, 2}, {1, 2, true, 2, 2, 1}, {2, 1, false, 0, 1, 0},
        {0, 0, true, 2, 2, 0}, {1, 2, true, 0, 0, 1}, {0, 2, false, 1, 0, 1},
    };
    wPalette& palette = Open();
    for (const auto& c : cases) {
        // Both go to row 0 first, because going straight from the last case's rows to the new ones
        // could make one pop-up push the other. The asserts below confirm the starting pair.
        palette.PMFtp->setCurrentIndex(0);
        palette.PMCommand->setCurrentIndex(0);
        palette.PMFtp->setCurrentIndex(c.ftp);
        palette.PMCommand->setCurrentIndex(c.command);
        ASSERT_EQ(palette.PMFtp->currentIndex(), c.ftp);
        ASSERT_EQ(palette.PMCommand->currentIndex(), c.command);
        (c.setFtp ? palette.PMFtp : palette.PMCommand)->setCurrentIndex(c.row);
        EXPECT_EQ(palette.PMFtp->currentIndex(), c.ftpAfter);
        EXPECT_EQ(palette.PMCommand->currentIndex(), c.commandAfter);
    }
}

TEST_F(wPaletteTest, TheStoredOrderComesBackWithDifferentTurns) {
    const struct {
        const char* stored;
        // Equal turns are parted by changing the first digit: 11 becomes 21 and 22 becomes 12. An
        // unreadable digit counts as 0, so x1 gives 01. A lone 2, as in 20, is kept as stored.
        const char* saved;
    } cases[] = {{"", "00"}, {"11", "21"}, {"22", "12"}, {"12", "12"}, {"20", "20"}, {"x1", "01"}};
    for (const auto& c : cases) {
        app.Pref_LinkOrder = QString::fromLatin1(c.stored);
        wPalette& palette = Open();
        palette.PrefSave();
        EXPECT_EQ(app.Pref_LinkOrder, QString::fromLatin1(c.saved)) << c.stored;
        // The order is read when the window is made, so each case needs a window of its own.
        delete window.data();
    }
}

TEST_F(wPaletteTest, ThePortFieldShowsTheStoredPortAndSavesWhatIsTyped) {
    app.Pref_FTPPort = 2121;
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFPort->text(), "2121");
    // Saving without touching the field must bring the stored port back unchanged.
    palette.PrefSave();
    EXPECT_EQ(app.Pref_FTPPort, 2121);
    const struct {
        const char* typed;
        qint64 port;
    } cases[] = {{"21", 21}, {"21.9", 21}, {"abc", 0}, {"", 0}};
    // The number and the typed text are stored side by side: 21.9 gives port 21 while the string
    // keeps 21.9, and text that is no number gives port 0.
    for (const auto& c : cases) {
        palette.TFPort->setText(QString::fromLatin1(c.typed));
        palette.PrefSave();
        EXPECT_EQ(app.Pref_FTPPort, c.port) << c.typed;
        EXPECT_EQ(app.Pref_FTPPortStr, QString::fromLatin1(c.typed));
    }
}

TEST_F(wPaletteTest, ThePasswordIsMaskedAndKeptExactly) {
    // The spaces at both ends are part of the password and must survive loading and saving.
    app.Pref_FTPPass = QStringLiteral(" s3cr$t ");
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFPass->echoMode(), QLineEdit::Password);
    // displayText() is what the screen shows, text() what is saved; masking must alter only the
    // first.
    EXPECT_NE(palette.TFPass->displayText(), palette.TFPass->text());
    palette.PrefSave();
    EXPECT_EQ(app.Pref_FTPPass, QStringLiteral(" s3cr$t "));
}

TEST_F(wPaletteTest, ClosingWritesTheStateAndRefreshesTheOtherWindowsOnly) {
    StartNew();
    const qint64 storedDpi = app.Pref_DocDPI;
    wPalette& palette = Open();
    palette.TFDPI->setText("150");
    palette.CBSoundsOn->setChecked(!app.Pref_SoundsOn);
    // Taken before the close, so that the later comparison does not depend on a control of a
    // closed window.
    const bool sounds = palette.CBSoundsOn->isChecked();
    // Losing activation already saves and refreshes while the window stays open; the close then
    // does both a second time, hence the count of 2.
    palette.Event_Deactivate();
    EXPECT_EQ(app.Pref_DocDPI, 150);
    EXPECT_EQ(refreshes, 1);
    palette.close();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(app.Pref_SoundsOn, sounds);
    // The database keeps its row until the program closes.
    EXPECT_EQ(app.ZRDB->SQLSelect("select DocDPI from Prefs where Id = 1")->IntegerValue(1),
              storedDpi);
}

TEST_F(wPaletteTest, OpeningAndClosingLosesNothingOfTheHiddenPreferences) {
    app.Pref_PiecePrefix = 1;
    app.Pref_CustumPrefix = QStringLiteral("Exhibit %n% -");
    app.Pref_PrefixDocName = QStringLiteral("Piece ");
    app.Pref_UsePJ = true;
    // The one value here that does not come back as it was: -1 matches no row, the pop-up opens on
    // row 0, and 0 is saved.
    app.Pref_SoundForOne = -1;
    app.Pref_HandleClipBoardAutomatically = true;
    app.Pref_JPEGQuality = 80;
    wPalette& palette = Open();
    // With kind 1 the custom prefix is not on show, yet its text must still be loaded and written
    // back.
    EXPECT_TRUE(palette.TFCustumPrefix->isHidden());
    EXPECT_EQ(palette.PmSOundOne->currentIndex(), 0);
    palette.close();
    EXPECT_EQ(app.Pref_PiecePrefix, 1);
    EXPECT_EQ(app.Pref_CustumPrefix, QStringLiteral("Exhibit %n% -"));
    EXPECT_EQ(app.Pref_PrefixDocName, QStringLiteral("Piece "));
    EXPECT_TRUE(app.Pref_UsePJ);
    EXPECT_EQ(app.Pref_SoundForOne, 0);
    EXPECT_TRUE(app.Pref_HandleClipBoardAutomatically);
    EXPECT_EQ(app.Pref_JPEGQuality, 80);
}

TEST_F(wPaletteTest, TheCustomPrefixFieldFollowsTheKind) {
    // A kind without a row, such as 7, leaves the pop-up with no selection (-1) but still shows
    // the field, as kind 3 does.
    const struct {
        qint64 kind;
        int row;
        bool fieldVisible;
    } cases[] = {{0, 0, false}, {1, 1, false}, {3, 3, true}, {7, -1, true}};
    for (const auto& c : cases) {
        app.Pref_PiecePrefix = c.kind;
        app.Pref_CustumPrefix = QStringLiteral("Mine");
        wPalette& palette = Open();
        EXPECT_EQ(palette.PmPrefix->currentIndex(), c.row) << c.kind;
        // The window is never shown here, so isVisible() would be false throughout; isVisibleTo()
        // tells whether the field would appear with it.
        EXPECT_EQ(palette.TFCustumPrefix->isVisibleTo(&palette), c.fieldVisible) << c.kind;
        EXPECT_EQ(palette.TFCustumPrefix->text(), QStringLiteral("Mine"));
        delete window.data();
    }
}

TEST_F(wPaletteTest, ProgramChoiceTakesExecutablesOnly) {
    QTemporaryDir folder;
    const QString plain = QDir(folder.path()).filePath("notes.txt");
    const QString tool = QDir(folder.path()).filePath("My Tool");
    for (const QString& path : {plain, tool}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both files are empty and differ only in this permission, so it is what decides. The space in
    // the name must reach the field unquoted.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QString answer;
    // The answer is captured by reference, so one open window can be given two different choices
    // in turn.
    hooks.ChooseProgram = [&answer] { return std::optional<QString>(answer); };
    wPalette& palette = Open();
    answer = plain;
    palette.BSelectExe_Action();
    // The refused choice leaves the field as it was, here empty.
    EXPECT_EQ(palette.TFCommand->text(), QString());
    answer = tool;
    palette.BSelectExe_Action();
    EXPECT_EQ(palette.TFCommand->text(), tool);
}

// ---- The legacy preferences import ----

TEST_F(wPaletteTest, TheHiddenLegacyButtonImportsAndShowsTheImportedPreferences) {
    StartNew();
    DB::Pref_DBToApp(app);
    // The opposite of what the new database holds, so the checkbox can only match if the import
    // really changed it.
    const bool sounds = !app.Pref_SoundsOn;
    const QString file =
        legacyfile::Write(home.path(), legacyfile::PictureFile(db(), "1.0.1", 36, QByteArray(),
                                                               {{36, sounds ? "True" : "False"}}));
    hooks.ChooseLegacyFile = [file] { return std::optional<QString>(file); };
    wPalette& palette = Open();
    // The button exists but is hidden, disabled and placed beyond the right edge, so the test
    // calls its action directly.
    EXPECT_FALSE(palette.BOldImport->isVisibleTo(&palette));
    EXPECT_FALSE(palette.BOldImport->isEnabled());
    EXPECT_GE(palette.BOldImport->geometry().left(), palette.width());
    // A value typed but not yet saved is kept: the file does not carry it.
    palette.TFDPI->setText("150");
    palette.BOldImport_Action();
    EXPECT_EQ(palette.CBSoundsOn->isChecked(), sounds);
    EXPECT_EQ(palette.TFDPI->text(), "150");
    // The typed 150 has also reached the database row, not just the field.
    EXPECT_EQ(db().SQLSelect("select DocDPI from Prefs where Id = 1")->IntegerValue(1), 150);
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
}

TEST_F(wPaletteTest, TheLegacyLibraryImportClosesTheStampEditorFirstAndShowsItLast) {
    StartNew();
    QStringList steps;
    // The hooks log the number of stamps at the moment they are called, which shows on which side
    // of the import each one runs.
    hooks.CloseStampEditor = [&] { steps << QStringLiteral("close %1").arg(Count("Stamps")); };
    hooks.ShowStampEditor = [&] { steps << QStringLiteral("show %1").arg(Count("Stamps")); };
    Stampy preset;
    preset.StampyName = QStringLiteral("Imported");
    const QString file = legacyfile::Write(
        home.path(), legacyfile::LibraryFile(
                         db(), legacyfile::Library().Records({legacyfile::PresetRecord(preset)})));
    hooks.ChooseLegacyFile = [file] { return std::optional<QString>(file); };
    const qint64 before = Count("Stamps");
    Open().BOldImport_Action();
    // The editor closes while the old stamps are still there. It is shown when only the one
    // imported preset is left, so the import replaces the library and does not add to it.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("close %1").arg(before), "show 1"}));
    // Cancelling the choice changes nothing.
    steps.clear();
    // An empty optional stands for a cancelled choice. Neither hook may run, so the editor is not
    // closed for nothing.
    hooks.ChooseLegacyFile = [] { return std::optional<QString>(); };
    delete window.data();
    Open().BOldImport_Action();
    EXPECT_TRUE(steps.isEmpty());
}

// ---- Settings export and import ----

class wPaletteTransferTest : public wPaletteTest {
protected:
    QString exportFile() const { return QDir(home.path()).filePath("ExportCorvelle.txt"); }

    // Exports through the window, answering No or Yes to the password
    // question.
    void Export(int answer = AlertModule::kActionButton) {
        // The default answer leaves the password out; kAlternateButton keeps it in. The same
        // answer is given to whatever alert comes up.
        AlertModule::SetResponder([answer](int, const QString&, const QString&) { return answer; });
        hooks.ChooseExportFile = [this](const QString& suggested) {
            EXPECT_EQ(suggested, "ExportCorvelle.txt");
            return std::optional<QString>(exportFile());
        };
        Open().BExport_Action();
        // Makes room for the next Open, so an import can follow at once.
        delete window.data();
    }

    void Import(const QString& path) {
        hooks.ChooseImportFile = [path] { return std::optional<QString>(path); };
        // The window is left as the import leaves it, because callers check whether it is still
        // open. They delete it before importing again.
        Open().BImport_Action();
    }

    QString WriteImportFile(const QByteArray& bytes) {
        const QString path = QDir(home.path()).filePath("import.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file object closes when the function returns, so the bytes are on disk before the
        // caller uses the path.
        file.write(bytes);
        return path;
    }
};

TEST_F(wPaletteTransferTest, ExportIsPrivateAndLeavesThePasswordOutUnlessAsked) {
    StartNew();
    app.Pref_FTPPass = QStringLiteral("s3cr$t");
    Export();
    // In Qt's permission flags these bits are read, write and execute for the group and for
    // others; none may be set.
    EXPECT_EQ(QFile::permissions(exportFile()) & 0x0077, 0);
    const QByteArray bytes = ReadFile(exportFile());
    EXPECT_TRUE(bytes.startsWith("Marquillo%%%Version 2.1%%%"));
    EXPECT_FALSE(bytes.contains("s3cr$t")); // encrypted either way; see the storage test
    EXPECT_TRUE(app.ZRDB->IsConnected());
    // The running database keeps the password, written before the export.
    EXPECT_EQ(app.ZRDB->SQLSelect("select FTPPass from Prefs where Id = 1")->StringValue(1),
              "s3cr$t");
    // Names and contents alternate in the pieces, so the piece after the database's name is its
    // content.
    const QList<QByteArray> pieces = RecordFile::split(bytes);
    const auto db = std::find(pieces.begin(), pieces.end(), QByteArray("Marquillo.db"));
    ASSERT_NE(db, pieces.end());
    // The exported copy must differ from the database on disk, which still holds the password.
    EXPECT_NE(*(db + 1), ReadFile(QDir(DataFolder()).filePath("Marquillo.db")));

    Export(AlertModule::kAlternateButton);
    const QList<QByteArray> withPassword = RecordFile::split(ReadFile(exportFile()));
    const auto kept = std::find(withPassword.begin(), withPassword.end(), "Marquillo.db");
    ASSERT_NE(kept, withPassword.end());
    // The connection is closed before its file is compared byte for byte.
    app.ZRDB->Close();
    // The database's own bytes, unless they happen to hold the file's
    // separator (its pages are random to the eye): then a copy rebuilt with
    // the password goes instead.
    const QString database = QDir(DataFolder()).filePath("Marquillo.db");
    if (RecordFile::SurvivesSplit(ReadFile(database)))
        EXPECT_EQ(*(kept + 1), ReadFile(database));
    else
        EXPECT_TRUE(RecordFile::SurvivesSplit(*(kept + 1)));
}

TEST_F(wPaletteTransferTest, RefusedFilesChangeNothingAndTheProgramGoesOn) {
    StartNew();
    const QMap<QString, QByteArray> before = FolderState(DataFolder());
    // Refused in turn for a version other than 2.1, for a name that leads out of the data folder,
    // and for an odd piece at the end: c is a name without content.
    const QByteArray refused[] = {
        "Marquillo%%%Version 2.2%%%a%%%b%%%",
        "Marquillo%%%Version 2.1%%%../x%%%b%%%",
        "Marquillo%%%Version 2.1%%%a%%%b%%%c%%%",
    };
    for (const QByteArray& bytes : refused) {
        // Emptied each time, so the comparison below also proves that exactly one message was
        // given.
        app.messages.clear();
        Import(WriteImportFile(bytes));
        EXPECT_EQ(app.messages, QStringList{Strings::kFileBadFormat()}) << bytes.data();
        EXPECT_EQ(FolderState(DataFolder()), before);
        EXPECT_TRUE(app.ZRDB->IsConnected());
        EXPECT_EQ(restarts, 0);
        EXPECT_FALSE(app.RestartPending);
        // A refused import leaves the window open, unlike an accepted one.
        EXPECT_FALSE(window.isNull());
        delete window.data();
    }
}

TEST_F(wPaletteTransferTest, ADatabaseMadeWithAnotherKeyIsRefused) {
    qputenv("MARQUILLO_DB_KEY", "k1");
    StartNew();
    Export();
    // The connection is dropped and the folder removed so that the next StartNew makes a new
    // database under the second key, instead of opening the old one.
    app.ZRDB.reset();
    QDir(DataFolder()).removeRecursively();
    qputenv("MARQUILLO_DB_KEY", "k2");
    StartNew();
    const QMap<QString, QByteArray> before = FolderState(DataFolder());
    app.messages.clear();
    Import(exportFile());
    // The file is well formed, so the message is not the one for a bad format: it is the database
    // inside that cannot be used.
    EXPECT_EQ(app.messages, QStringList{Strings::ImportPrefFileError()});
    EXPECT_EQ(FolderState(DataFolder()), before);
    EXPECT_TRUE(app.ZRDB->IsConnected());
    EXPECT_EQ(restarts, 0);

    // A file without a database would start every preset and counter anew.
    delete window.data();
    app.messages.clear();
    Import(WriteImportFile("Marquillo%%%Version 2.1%%%"));
    EXPECT_EQ(app.messages, QStringList{Strings::ImportPrefFileError()});
    EXPECT_EQ(FolderState(DataFolder()), before);
    EXPECT_EQ(restarts, 0);
}

// Numbers printed by single stamps whose row was not written yet, then
// Export and Import at once: the counter goes on after the last number
// printed, and the message before the restart says it was kept.
TEST_F(wPaletteTransferTest, ExportThenImportKeepsACounterNotYetStored) {
    StartNew();
    ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
    ASSERT_FALSE(StampyModule::TheStampies.empty());
    Stampy& preset = *StampyModule::TheStampies.front();
    // Only the preset in memory changes. The exported file has to get the number from there, since
    // the row is still behind.
    preset.Counter = 110; // Exhibits up to 109 printed, the row still at its old counter
    // The id is kept because the presets are loaded anew after the restart, and the reference
    // would no longer be valid.
    const qint64 id = preset.ID;
    Export();
    Import(exportFile());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(restartNote, wPalette::kImportCountersKept(1));

    // Ending the run and starting another stands for the restart, so the counter must now come
    // from the imported database.
    CloseRun();
    StartNew();
    ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
    const auto again = StampyModule_Shared::GetStampyToUse(id);
    ASSERT_GE(again, 0);
    QString why;
    // The counter is the next number to print: after 109 the first one taken is 110, with no
    // repeat and no gap.
    EXPECT_EQ(StampyModule::TheStampies[size_t(again)]->TakeNumbers(app, 1, why), 110);
}

TEST_F(wPaletteTransferTest, AnAcceptedImportReplacesTheFolderAndAsksForARestart) {
    StartNew();
    app.Pref_DocDPI = 150;
    Export();
    const QByteArray exported = ReadFile(exportFile());
    // The stored value moves away from the exported 150, so the database in the folder differs
    // from the one in the file before the import.
    app.Pref_DocDPI = 90;
    DB::Pref_AppToDB(app);
    // A file that the export does not contain shows whether the folder is replaced or merely
    // written over.
    QFile stray(QDir(DataFolder()).filePath("stray.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    Import(exportFile());
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(app.RestartPending);
    // Once accepted, the window may be deleted already or just hidden.
    EXPECT_TRUE(window.isNull() || window->isHidden());
    EXPECT_FALSE(QFile::exists(QDir(DataFolder()).filePath("stray.txt")));
    const QList<QByteArray> pieces = RecordFile::split(exported);
    const auto db = std::find(pieces.begin(), pieces.end(), "Marquillo.db");
    ASSERT_NE(db, pieces.end());
    app.ZRDB->Close();
    EXPECT_EQ(ReadFile(QDir(DataFolder()).filePath("Marquillo.db")), *(db + 1));
}

} // namespace

// "Check for update now !" is greyed where the program checks for nothing
// (a build without an update server), as the Help menu's item is.
TEST_F(wPaletteTest, TheUpdateButtonIsEnabledOnlyWhereTheProgramChecksForUpdates) {
    // Without a TestForUpdate hook there is nothing to call, so the button is disabled. The hook
    // is set only after this window is deleted, for the next one to find.
    EXPECT_FALSE(Open().PushButton1->isEnabled());
    delete window.data();
    int checks = 0;
    hooks.TestForUpdate = [&checks](bool) { ++checks; };
    wPalette& palette = Open();
    ASSERT_TRUE(palette.PushButton1->isEnabled());
    palette.PushButton1->click();
    EXPECT_EQ(checks, 1);
}

TEST_F(wPaletteTest, EscapeClosesTheWindowAsItsCloseBoxDoes) {
    wPalette& palette = Open();
    palette.show();
    // Whichever line edit is found will do: the key must close the window from inside a field.
    auto* field = palette.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Escape);
    // Escape closes the window without deleting it. This is asserted first because the next line
    // still uses the reference.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(palette.isVisible());
}
