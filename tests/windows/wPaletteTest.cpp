// The preferences window: its heights, the copy between its controls and the
// program state, the link page's order rules, and the settings export and
// import with what they refuse.

#include "windows/wPalette.h"
#include "EventLoopWait.h"
#include "RecordingSink.h"
#include "common/ProgramState.h"
#include "common/RecordFile.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "controls/CustomToggleButton.h"
#include "controls/PopupMenuWithChange.h"
#include "platform/Folders.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using State = Recording<ProgramState>;

class wPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("XDG_DATA_HOME");
        savedKey = qgetenv("MARQUILLO_DB_KEY");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qunsetenv("MARQUILLO_DB_KEY");
        SoundUtil::InitTabSound();
        hooks.UpdateWindows = [this] { ++refreshes; };
        hooks.Restart = [this] { ++restarts; };
    }
    void TearDown() override {
        delete window.data();
        AlertModule::SetResponder({});
        if (state)
            state->ZRDB.reset();
        qputenv("XDG_DATA_HOME", savedHome);
        if (savedKey.isEmpty())
            qunsetenv("MARQUILLO_DB_KEY");
        else
            qputenv("MARQUILLO_DB_KEY", savedKey);
    }

    wPalette& Open() {
        if (!state)
            state = std::make_unique<State>();
        window = new wPalette(*state, hooks);
        return *window;
    }

    // A data folder with a database, as after a start.
    void StartDatabase() {
        state = std::make_unique<State>();
        ASSERT_EQ(DB::StartDatabase(*state), DB::StartResult::Ready);
    }
    QString DataFolder() const { return platform::DataFolderLocation(); }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedKey;
    std::unique_ptr<State> state;
    PaletteHooks hooks;
    QPointer<wPalette> window;
    int refreshes = 0;
    int restarts = 0;
};

// Records every height the window takes.
class HeightRecorder : public QObject {
public:
    explicit HeightRecorder(QWidget* window) { window->installEventFilter(this); }
    QList<int> heights;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            heights << static_cast<QWidget*>(watched)->height();
        return false;
    }
};

TEST_F(wPaletteTest, OpensOnTheGeneralPageAndSettlesItsHeight) {
    wPalette& palette = Open();
    EXPECT_EQ(palette.height(), 580);
    EXPECT_EQ(palette.width(), 500);
    HeightRecorder recorder(&palette);
    ASSERT_TRUE(fixtures::WaitUntil([&] { return !palette.Timer1->isActive(); }));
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
        EXPECT_EQ(state->Pref_DocDPI, c.saved) << c.typed;
    }
    palette.TFJpegQuality->setText("101");
    EXPECT_EQ(palette.TFJpegQuality->text(), "100");
}

TEST_F(wPaletteTest, AStoredResolutionAboveTheLimitOpensAsTheLimit) {
    state = std::make_unique<State>();
    state->Pref_DocDPI = 300;
    state->Pref_JPEGQuality = 150;
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFDPI->text(), "200");
    EXPECT_EQ(palette.TFJpegQuality->text(), "100");
}

TEST_F(wPaletteTest, TheOrderPopupsKeepDifferentTurns) {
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
        const char* saved;
    } cases[] = {{"", "00"}, {"11", "21"}, {"22", "12"}, {"12", "12"}, {"20", "20"}, {"x1", "01"}};
    for (const auto& c : cases) {
        state = std::make_unique<State>();
        state->Pref_LinkOrder = QString::fromLatin1(c.stored);
        wPalette& palette = Open();
        palette.PrefSave();
        EXPECT_EQ(state->Pref_LinkOrder, QString::fromLatin1(c.saved)) << c.stored;
        delete window.data();
    }
}

TEST_F(wPaletteTest, ThePortFieldShowsTheStoredPortAndSavesWhatIsTyped) {
    state = std::make_unique<State>();
    state->Pref_FTPPort = 2121;
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFPort->text(), "2121");
    palette.PrefSave();
    EXPECT_EQ(state->Pref_FTPPort, 2121);
    const struct {
        const char* typed;
        qint64 port;
    } cases[] = {{"21", 21}, {"21.9", 21}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        palette.TFPort->setText(QString::fromLatin1(c.typed));
        palette.PrefSave();
        EXPECT_EQ(state->Pref_FTPPort, c.port) << c.typed;
        EXPECT_EQ(state->Pref_FTPPortStr, QString::fromLatin1(c.typed));
    }
}

TEST_F(wPaletteTest, ThePasswordIsMaskedAndKeptExactly) {
    state = std::make_unique<State>();
    state->Pref_FTPPass = QStringLiteral(" s3cr$t ");
    wPalette& palette = Open();
    EXPECT_EQ(palette.TFPass->echoMode(), QLineEdit::Password);
    EXPECT_NE(palette.TFPass->displayText(), palette.TFPass->text());
    palette.PrefSave();
    EXPECT_EQ(state->Pref_FTPPass, QStringLiteral(" s3cr$t "));
}

TEST_F(wPaletteTest, ClosingWritesTheStateAndRefreshesTheOtherWindowsOnly) {
    StartDatabase();
    const qint64 storedDpi = state->Pref_DocDPI;
    wPalette& palette = Open();
    palette.TFDPI->setText("150");
    palette.CBSoundsOn->setChecked(!state->Pref_SoundsOn);
    const bool sounds = palette.CBSoundsOn->isChecked();
    palette.Event_Deactivate();
    EXPECT_EQ(state->Pref_DocDPI, 150);
    EXPECT_EQ(refreshes, 1);
    palette.close();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(state->Pref_SoundsOn, sounds);
    // The database keeps its row until the program closes.
    EXPECT_EQ(state->ZRDB->SQLSelect("select DocDPI from Prefs where Id = 1")->IntegerValue(1),
              storedDpi);
}

TEST_F(wPaletteTest, OpeningAndClosingLosesNothingOfTheHiddenPreferences) {
    state = std::make_unique<State>();
    state->Pref_PiecePrefix = 1;
    state->Pref_CustumPrefix = QStringLiteral("Exhibit %n% -");
    state->Pref_PrefixDocName = QStringLiteral("Piece ");
    state->Pref_UsePJ = true;
    state->Pref_SoundForOne = -1;
    state->Pref_HandleClipBoardAutomatically = true;
    state->Pref_JPEGQuality = 80;
    wPalette& palette = Open();
    EXPECT_TRUE(palette.TFCustumPrefix->isHidden());
    EXPECT_EQ(palette.PmSOundOne->currentIndex(), 0);
    palette.close();
    EXPECT_EQ(state->Pref_PiecePrefix, 1);
    EXPECT_EQ(state->Pref_CustumPrefix, QStringLiteral("Exhibit %n% -"));
    EXPECT_EQ(state->Pref_PrefixDocName, QStringLiteral("Piece "));
    EXPECT_TRUE(state->Pref_UsePJ);
    EXPECT_EQ(state->Pref_SoundForOne, 0);
    EXPECT_TRUE(state->Pref_HandleClipBoardAutomatically);
    EXPECT_EQ(state->Pref_JPEGQuality, 80);
}

TEST_F(wPaletteTest, TheCustomPrefixFieldFollowsTheKind) {
    const struct {
        qint64 kind;
        int row;
        bool fieldVisible;
    } cases[] = {{0, 0, false}, {1, 1, false}, {3, 3, true}, {7, -1, true}};
    for (const auto& c : cases) {
        state = std::make_unique<State>();
        state->Pref_PiecePrefix = c.kind;
        state->Pref_CustumPrefix = QStringLiteral("Mine");
        wPalette& palette = Open();
        EXPECT_EQ(palette.PmPrefix->currentIndex(), c.row) << c.kind;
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
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QString answer;
    hooks.ChooseProgram = [&answer] { return std::optional<QString>(answer); };
    wPalette& palette = Open();
    answer = plain;
    palette.BSelectExe_Action();
    EXPECT_EQ(palette.TFCommand->text(), QString());
    answer = tool;
    palette.BSelectExe_Action();
    EXPECT_EQ(palette.TFCommand->text(), tool);
}

// ---- Settings export and import ----

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder and its digest, folders included.
QMap<QString, QByteArray> FolderState(const QString& folder) {
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        found[it.filePath()] =
            it.fileInfo().isDir()
                ? QByteArray("dir")
                : QCryptographicHash::hash(ReadAll(it.filePath()), QCryptographicHash::Sha256);
    }
    return found;
}

class wPaletteTransferTest : public wPaletteTest {
protected:
    QString exportFile() const { return QDir(home.path()).filePath("ExportCorvelle.txt"); }

    // Exports through the window, answering No or Yes to the password
    // question.
    void Export(int answer = AlertModule::kActionButton) {
        AlertModule::SetResponder([answer](int, const QString&, const QString&) { return answer; });
        hooks.ChooseExportFile = [this](const QString& suggested) {
            EXPECT_EQ(suggested, "ExportCorvelle.txt");
            return std::optional<QString>(exportFile());
        };
        Open().BExport_Action();
        delete window.data();
    }

    void Import(const QString& path) {
        hooks.ChooseImportFile = [path] { return std::optional<QString>(path); };
        Open().BImport_Action();
    }

    QString WriteImportFile(const QByteArray& bytes) {
        const QString path = QDir(home.path()).filePath("import.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(wPaletteTransferTest, ExportIsPrivateAndLeavesThePasswordOutUnlessAsked) {
    StartDatabase();
    state->Pref_FTPPass = QStringLiteral("s3cr$t");
    Export();
    EXPECT_EQ(QFile::permissions(exportFile()) & 0x0077, 0);
    const QByteArray bytes = ReadAll(exportFile());
    EXPECT_TRUE(bytes.startsWith("Marquillo%%%Version 2.1%%%"));
    EXPECT_FALSE(bytes.contains("s3cr$t")); // encrypted either way; see the storage test
    EXPECT_TRUE(state->ZRDB->IsConnected());
    // The running database keeps the password, written before the export.
    EXPECT_EQ(state->ZRDB->SQLSelect("select FTPPass from Prefs where Id = 1")->StringValue(1),
              "s3cr$t");
    const QList<QByteArray> pieces = RecordFile::split(bytes);
    const auto db = std::find(pieces.begin(), pieces.end(), QByteArray("Marquillo.db"));
    ASSERT_NE(db, pieces.end());
    EXPECT_NE(*(db + 1), ReadAll(QDir(DataFolder()).filePath("Marquillo.db")));

    Export(AlertModule::kAlternateButton);
    const QList<QByteArray> withPassword = RecordFile::split(ReadAll(exportFile()));
    const auto kept = std::find(withPassword.begin(), withPassword.end(), "Marquillo.db");
    ASSERT_NE(kept, withPassword.end());
    state->ZRDB->Close();
    EXPECT_EQ(*(kept + 1), ReadAll(QDir(DataFolder()).filePath("Marquillo.db")));
}

TEST_F(wPaletteTransferTest, RefusedFilesChangeNothingAndTheProgramGoesOn) {
    StartDatabase();
    const QMap<QString, QByteArray> before = FolderState(DataFolder());
    const QByteArray refused[] = {
        "Marquillo%%%Version 2.2%%%a%%%b%%%",
        "Marquillo%%%Version 2.1%%%../x%%%b%%%",
        "Marquillo%%%Version 2.1%%%a%%%b%%%c%%%",
    };
    for (const QByteArray& bytes : refused) {
        state->messages.clear();
        Import(WriteImportFile(bytes));
        EXPECT_EQ(state->messages, QStringList{Strings::kFileBadFormat()}) << bytes.data();
        EXPECT_EQ(FolderState(DataFolder()), before);
        EXPECT_TRUE(state->ZRDB->IsConnected());
        EXPECT_EQ(restarts, 0);
        EXPECT_FALSE(state->RestartPending);
        EXPECT_FALSE(window.isNull());
        delete window.data();
    }
}

TEST_F(wPaletteTransferTest, ADatabaseMadeWithAnotherKeyIsRefused) {
    qputenv("MARQUILLO_DB_KEY", "k1");
    StartDatabase();
    Export();
    state->ZRDB.reset();
    QDir(DataFolder()).removeRecursively();
    qputenv("MARQUILLO_DB_KEY", "k2");
    StartDatabase();
    const QMap<QString, QByteArray> before = FolderState(DataFolder());
    Import(exportFile());
    EXPECT_EQ(state->messages, QStringList{wPalette::kImportOtherKey()});
    EXPECT_EQ(FolderState(DataFolder()), before);
    EXPECT_TRUE(state->ZRDB->IsConnected());
    EXPECT_EQ(restarts, 0);
}

TEST_F(wPaletteTransferTest, AnAcceptedImportReplacesTheFolderAndAsksForARestart) {
    StartDatabase();
    state->Pref_DocDPI = 150;
    Export();
    const QByteArray exported = ReadAll(exportFile());
    state->Pref_DocDPI = 90;
    DB::Pref_AppToDB(*state);
    QFile stray(QDir(DataFolder()).filePath("stray.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    Import(exportFile());
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(state->RestartPending);
    EXPECT_TRUE(window.isNull() || window->isHidden());
    EXPECT_FALSE(QFile::exists(QDir(DataFolder()).filePath("stray.txt")));
    const QList<QByteArray> pieces = RecordFile::split(exported);
    const auto db = std::find(pieces.begin(), pieces.end(), "Marquillo.db");
    ASSERT_NE(db, pieces.end());
    state->ZRDB->Close();
    EXPECT_EQ(ReadAll(QDir(DataFolder()).filePath("Marquillo.db")), *(db + 1));
}

} // namespace
