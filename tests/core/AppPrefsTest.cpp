// The application state that headless code reads: the declared preferences,
// their columns, and the small operations on the state itself.

#include "core/AppPrefs.h"
#include "RecordingSink.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(AppPrefs, StartsWithTheDeclaredInitialValues) {
    const AppPrefs prefs;
    EXPECT_EQ(prefs.Pref_TextFont, QStringLiteral("Helvetica"));
    EXPECT_EQ(prefs.Pref_TextSize, 12);
    EXPECT_EQ(prefs.Pref_TextAlignement, 1);
    EXPECT_EQ(prefs.Pref_DateSetting, 1);
    EXPECT_EQ(prefs.Pref_TimeSetting, 1);
    EXPECT_EQ(prefs.Pref_PicturePath, QStringLiteral("Marquillo"));
    EXPECT_EQ(prefs.Pref_DocDPI, 200);
    EXPECT_EQ(prefs.Pref_JPEGQuality, 100);
    EXPECT_EQ(prefs.Pref_ViewNumber, 1);
    EXPECT_EQ(prefs.Pref_NumberPageFontColor, QColor(Qt::black));
    EXPECT_TRUE(prefs.AppIsLaunching);
    EXPECT_FALSE(prefs.Pref_FirstLaunch);
    EXPECT_FALSE(prefs.Pref_LastDayCheck.isValid());
    // TabPosition stays empty until TabPositionInit is called.
    EXPECT_TRUE(prefs.TabPosition.isEmpty());
    EXPECT_EQ(prefs.ZRDB, nullptr);
}

TEST(PrefsTable, CoversColumns2To77OnceInOrder) {
    // Columns 2 to 77 inclusive make 77 - 2 + 1 = 76 entries. The table index is therefore the
    // position minus 2.
    ASSERT_EQ(PrefsTable::count(), 76);
    int position = 2;
    std::set<std::string> properties;
    for (const auto* e = PrefsTable::begin(); e != PrefsTable::end(); ++e, ++position) {
        EXPECT_EQ(e->position, position) << e->property;
        // The flag splits the table in two: positions 2 to 57 have it off, 58 to 77 have it on.
        EXPECT_EQ(e->byName, position >= 58) << e->property;
        // insert() reports false for a name already in the set, so a property listed twice fails
        // here.
        EXPECT_TRUE(properties.insert(e->property).second) << e->property;
    }
}

// Each of these two preferences is stored in the column named after the other: positions 56 and 57
// are crossed. Straightening the names would make values already stored load into the wrong
// member.
TEST(PrefsTable, PairsTheTwoCrossedColumns) {
    EXPECT_STREQ(PrefsTable::find(QStringLiteral("Pref_CmdLineArguments"))->column,
                 "OutPutDirPath");
    EXPECT_EQ(PrefsTable::find(QStringLiteral("Pref_CmdLineArguments"))->position, 56);
    EXPECT_STREQ(PrefsTable::find(QStringLiteral("Pref_OutputDirPath"))->column,
                 "CmdLineArguments");
    EXPECT_EQ(PrefsTable::find(QStringLiteral("Pref_OutputDirPath"))->position, 57);
    // A name without an entry yields null, so callers must test the result of find before
    // dereferencing it.
    EXPECT_EQ(PrefsTable::find(QStringLiteral("Pref_FTPPortStr")), nullptr);
    EXPECT_EQ(PrefsTable::find(QStringLiteral("Pref_Interface_WithAlternate")), nullptr);
}

TEST(PrefsTable, GroupsFollowTheColumnsLaterUpgradesAdded) {
    // Pairs of column position and expected minColumns. Some pairs probe the far end of a group:
    // 45 and 53 both expect 45, and 58 and 76 both expect 58, while 77 starts a group of its own.
    const std::vector<std::pair<int, int>> firstOfGroup = {{2, 0},   {42, 42}, {44, 44}, {45, 45},
                                                           {53, 45}, {54, 54}, {55, 55}, {57, 55},
                                                           {58, 58}, {76, 58}, {77, 77}};
    for (const auto& [position, minColumns] : firstOfGroup) {
        // Entry 0 is position 2, so position 42 is read at index 40.
        EXPECT_EQ(PrefsTable::begin()[position - 2].minColumns, minColumns) << position;
    }
}

TEST(PrefsTable, GetAndSetReachTheNamedMember) {
    AppPrefs prefs;
    // A negative counter goes through the table unchanged; no range is applied at this level.
    PrefsTable::set(prefs, *PrefsTable::find(QStringLiteral("Pref_Counter")), qint64(-42));
    PrefsTable::set(prefs, *PrefsTable::find(QStringLiteral("Pref_NumberPageFontColor")),
                    QColor(10, 20, 30));
    EXPECT_EQ(prefs.Pref_Counter, -42);
    EXPECT_EQ(prefs.Pref_NumberPageFontColor, QColor(10, 20, 30));
    EXPECT_EQ(PrefsTable::get(prefs, *PrefsTable::find(QStringLiteral("Pref_TextFont"))),
              QVariant(QStringLiteral("Helvetica")));
}

TEST(AppPrefs, RunLogPrecedesEachLineWithCrLf) {
    AppPrefs prefs;
    for (int i = 0; i < 10; ++i) {
        prefs.WriteCommandLineDebugLog(QStringLiteral("Corvelle : line %1").arg(i));
    }
    // The separator comes before each line, not between lines, so the first line has one as well
    // and ten lines give ten matches.
    EXPECT_EQ(prefs.AppCommandLineResult.Text().count(QStringLiteral("\r\nCorvelle : line ")), 10);
    EXPECT_TRUE(prefs.AppCommandLineResult.Text().startsWith(QStringLiteral("\r\n")));
}

TEST(AppPrefs, TabPositionHoldsTheFiveNamesInOrder) {
    AppPrefs prefs;
    prefs.TabPositionInit();
    EXPECT_EQ(prefs.TabPosition,
              QStringList({QStringLiteral("Top left"), QStringLiteral("Top right"),
                           QStringLiteral("Bottom left"), QStringLiteral("Bottom right"),
                           QStringLiteral("Center")}));
}

TEST(AppPrefs, CleanTempFolderEmptiesItButKeepsItAndLinkTargets) {
    const QDir root(platform::DataFolder());
    root.mkpath(QStringLiteral("Temp/sub"));
    root.mkpath(QStringLiteral("Outside"));
    QFile(root.filePath(QStringLiteral("Outside/keep.txt"))).open(QIODevice::WriteOnly);
    QFile(root.filePath(QStringLiteral("Temp/a.pdf"))).open(QIODevice::WriteOnly);
    QFile(root.filePath(QStringLiteral("Temp/sub/b.pdf"))).open(QIODevice::WriteOnly);
    // The link inside Temp points to a sibling folder. Cleaning has to delete the link itself;
    // following it would delete keep.txt.
    QFile::link(root.filePath(QStringLiteral("Outside")),
                root.filePath(QStringLiteral("Temp/link")));

    AppPrefs prefs;
    prefs.TempFolder = root.filePath(QStringLiteral("Temp"));
    prefs.CleanTempFolder();

    EXPECT_TRUE(QDir(prefs.TempFolder).exists());
    // QDir::System makes the listing include broken links, so a leftover link counts even if its
    // target is gone.
    EXPECT_TRUE(QDir(prefs.TempFolder)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                    .isEmpty());
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Outside/keep.txt"))));
}

// The folder exists and can be written to, so only its location outside the data folder can make
// the call leave it alone.
TEST(AppPrefs, CleanTempFolderRefusesAFolderOutsideTheDataFolder) {
    QTemporaryDir outside;
    QFile(outside.filePath(QStringLiteral("keep.txt"))).open(QIODevice::WriteOnly);
    AppPrefs prefs;
    prefs.TempFolder = outside.path();
    prefs.CleanTempFolder();
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("keep.txt"))));
}

TEST(AppPrefs, CleanTempFolderRefusesAnEmptyPath) {
    QTemporaryDir cwd;
    QFile(cwd.filePath(QStringLiteral("keep.txt"))).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    // QDir takes an empty path as the current folder. Moving into a throwaway folder lets a
    // missing guard show up as the loss of keep.txt, without harm to the real working folder.
    QDir::setCurrent(cwd.path());
    AppPrefs prefs;
    prefs.CleanTempFolder();
    // Restored before cwd goes out of scope, since its destructor deletes the folder the process
    // would otherwise still be in.
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(cwd.filePath(QStringLiteral("keep.txt"))));
}

TEST(AppPrefs, VersionDropsAZeroThirdNumber) {
    EXPECT_EQ(AppPrefs::GetAppVersion(), QStringLiteral("2.1.2"));
    // Only the third number is dropped: 3, 0, 0 keeps its zero second number and gives "3.0".
    EXPECT_EQ(AppPrefs::FormatVersion(3, 0, 0), QStringLiteral("3.0"));
    EXPECT_EQ(AppPrefs::FormatVersion(2, 1, 0), QStringLiteral("2.1"));
}

TEST(AppPrefs, CurrentAppIsTheInstalledState) {
    AppPrefs* before = &CurrentApp();
    {
        AppPrefs local;
        InstallCurrentApp(&local);
        EXPECT_EQ(&CurrentApp(), &local);
        // InstallCurrentApp keeps the address it is given, so the earlier state must be back
        // before local is destroyed.
        InstallCurrentApp(before);
    }
    EXPECT_EQ(&CurrentApp(), before);
}

} // namespace

namespace {

QString DataFile(const QString& name) {
    return QDir(platform::DataFolder()).filePath(name);
}

// A file that is missing or can't be opened reads as empty, so comparing two such files would
// succeed.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using CountingPrefs = Recording<AppPrefs>;

// Both forms of the template live in the shared data folder. They are removed before and after
// each test, so every test starts with neither installed.
class DocumentsListTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(DataFile(QStringLiteral("Documents List.rtf")));
        QDir(DataFile(QStringLiteral("Documents List.rtfd"))).removeRecursively();
    }
    void TearDown() override { SetUp(); }
    const QString shipped_ =
        QDir(platform::ResourcesFolder()).filePath(QStringLiteral("Documents List.rtf"));
    CountingPrefs prefs_;
};

TEST_F(DocumentsListTemplate, NeitherFormInstalledInstallsTheShippedOne) {
    EXPECT_EQ(prefs_.CheckRTFFile(), QStringLiteral("rtf"));
    EXPECT_EQ(Contents(DataFile(QStringLiteral("Documents List.rtf"))), Contents(shipped_));
    // Guards the comparison above, which would also hold if both files were unreadable.
    EXPECT_FALSE(Contents(shipped_).isEmpty());
    EXPECT_EQ(prefs_.messages.size(), 0);
}

TEST_F(DocumentsListTemplate, ThePackageFormWinsAndNothingIsCopied) {
    // The package form is a folder; an empty one is enough to be chosen.
    QDir().mkpath(DataFile(QStringLiteral("Documents List.rtfd")));
    EXPECT_EQ(prefs_.CheckRTFFile(), QStringLiteral("rtfd"));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("Documents List.rtf"))));
}

TEST_F(DocumentsListTemplate, AnInstalledTemplateIsReplacedOnlyWhenAsked) {
    QFile mine(DataFile(QStringLiteral("Documents List.rtf")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("{\\rtf1 mine}");
    // Closing flushes the buffered bytes, so the reads below, through other QFile objects, see
    // them.
    mine.close();
    EXPECT_EQ(prefs_.CheckRTFFile(), QStringLiteral("rtf"));
    // Returns true although nothing is copied: true doesn't tell the caller that the file was
    // replaced.
    EXPECT_TRUE(prefs_.CopyBordereau(false));
    EXPECT_EQ(Contents(mine.fileName()), QByteArray("{\\rtf1 mine}"));
    EXPECT_TRUE(prefs_.CopyBordereau(true));
    EXPECT_EQ(Contents(mine.fileName()), Contents(shipped_));
}

TEST_F(DocumentsListTemplate, TheShippedFileIsAlsoInTheSourceTree) {
    EXPECT_EQ(Contents(shipped_),
              Contents(QStringLiteral(MQ_SOURCE_DIR "/resources/Documents List.rtf")));
    for (const char* placeholder :
         {"_NomDossier", "_NumDossier", "_Juridiction", "_ResponsableDossier", "_DateEdition",
          "_Destinataire", "_ListePieces"}) {
        // The search needs each placeholder as one unbroken run of bytes. An editor that puts RTF
        // control words inside a name would break it, even if the document looks the same.
        EXPECT_TRUE(Contents(shipped_).contains(placeholder)) << placeholder;
    }
}

} // namespace
