// The database at start-up: the first start's schema and contents, a second
// start that changes nothing, fatal files left untouched, and creation that
// cannot happen.

#include "StorageFixture.h"

#include <QFileInfo>

namespace {

// Starts the database through DB::StartDatabase and its helpers, then checks the file, the
// messages and the app's folders they leave. Several tests take one path: StartNew makes a
// database, CloseRun ends that run, the file, a table or the environment is altered, and the next
// call is compared with a Dump or FileDigest taken before it. The shared state is the app, its
// message list and the process environment, so messages are cleared before a start whose messages
// are counted, and the key setting is in place before the start that needs it. The column lists
// here are compared in order, so a moved column fails as a missing one does.
const char* const kPrefsColumns[] = {"Id",
                                     "TextFont",
                                     "TextSize",
                                     "TextAlignement",
                                     "TextColor",
                                     "TheText",
                                     "DateSetting",
                                     "TimeSetting",
                                     "Counter",
                                     "PicturePath",
                                     "PictureScale",
                                     "PictureBk",
                                     "CounterPrefix",
                                     "CounterSuffix",
                                     "PicBKColor",
                                     "PicAlignement",
                                     "BKColorOn",
                                     "TextBold",
                                     "TextItalic",
                                     "TextUnderLine",
                                     "PicBorder",
                                     "PicBorderColor",
                                     "FinalPicSize",
                                     "IncrementAuto",
                                     "AutoUpdate",
                                     "LastDayCheck",
                                     "Pref_FirstLaunch",
                                     "Pref_SelectionColor",
                                     "HandleClipBoardAutomatically",
                                     "ShowClipBoardMessage",
                                     "TransparentPic",
                                     "DocListParPage",
                                     "DocListX",
                                     "DocListY",
                                     "DocListPositionInd",
                                     "SoundsOn",
                                     "SoundForOne",
                                     "SoundForMultiple",
                                     "TextDiagonal",
                                     "TextDiagonalAutoAdjust",
                                     "StampyToUseID",
                                     "UseCounterStamp",
                                     "DispalyCounterPrefixAndSuffix",
                                     "ThumbNailSliderValue",
                                     "PrefixDocName",
                                     "ExternalLink",
                                     "CommandLine",
                                     "FTPAdress",
                                     "FTPUser",
                                     "FTPPass",
                                     "FTPPort",
                                     "USePJ",
                                     "LinkOrder",
                                     "LinkCmdUseGuil",
                                     "UseOutPutDir",
                                     "OutPutDirPath",
                                     "CmdLineArguments",
                                     "DocDPI",
                                     "JPEGQuality",
                                     "ViewNumber",
                                     "GenerateAllFiles",
                                     "GenerateDoc",
                                     "GenerateBCP",
                                     "GenerateTxt",
                                     "NumberPages",
                                     "PiecePrefix",
                                     "CustumPrefix",
                                     "NumberPageFont",
                                     "NumberPageFontSize",
                                     "NumberPageFontColor",
                                     "NumberPageBold",
                                     "NumberPageItalic",
                                     "NumberPageUnderLine",
                                     "NumberPagePosition",
                                     "NumberPageX",
                                     "NumberPageY",
                                     "NoCheckForOffice"};

// Shares many names with Prefs but not their positions: StampyName pushes TextFont from 2 to 3,
// and DocListPositionInd comes before DocListX here but after DocListY in Prefs. A position taken
// from one table must not be used on the other.
const char* const kStampsColumns[] = {"Id",
                                      "StampyName",
                                      "TextFont",
                                      "TextSize",
                                      "TextAlignement",
                                      "TextColor",
                                      "TheText",
                                      "DateSetting",
                                      "TimeSetting",
                                      "Counter",
                                      "PicturePath",
                                      "PictureScale",
                                      "PictureBk",
                                      "CounterPrefix",
                                      "CounterSuffix",
                                      "PicBKColor",
                                      "PicAlignement",
                                      "BKColorOn",
                                      "TextBold",
                                      "TextItalic",
                                      "TextUnderLine",
                                      "PicBorder",
                                      "PicBorderColor",
                                      "FinalPicSize",
                                      "IncrementAuto",
                                      "TransparentPic",
                                      "TextDiagonal",
                                      "TextDiagonalAutoAdjust",
                                      "DocListParPage",
                                      "DocListPositionInd",
                                      "DocListX",
                                      "DocListY",
                                      "TheOrder"};

// Takes a half-open range, end excluded, so callers pass std::begin and std::end and a column
// added to an array needs no count changed.
QStringList Names(const char* const* begin, const char* const* end) {
    QStringList names;
    for (auto it = begin; it != end; ++it)
        names << QString::fromLatin1(*it);
    return names;
}

} // namespace

using DatabaseStartTest = StorageFixture;

TEST_F(DatabaseStartTest, FirstStartBuildsTheCurrentSchema) {
    StartNew();
    EXPECT_TRUE(QFileInfo(DatabaseFile()).isFile());
    // Qt gives each class of user one hex digit, so 0x0077 picks the group and other bits: mode
    // 0644 would leave 0x0044 here, while 0600 leaves 0. The database must be closed to everyone
    // but its owner.
    EXPECT_EQ(QFileInfo(DatabaseFile()).permissions() & 0x0077, 0);
    EXPECT_EQ(*DB::GetCurrentVersion(db(), app.sink), DB::kCurrentVersion);
    // Lists are equal only with the same names in the same order, which matters because other code
    // reads this table by column position.
    EXPECT_EQ(ColumnNames(QStringLiteral("Prefs")),
              Names(std::begin(kPrefsColumns), std::end(kPrefsColumns)));
    EXPECT_EQ(ColumnNames(QStringLiteral("Stamps")),
              Names(std::begin(kStampsColumns), std::end(kStampsColumns)));
    EXPECT_EQ(ColumnNames(QStringLiteral("ThePics")),
              (QStringList{"Id", "ThePicString", "StampId"}));
    EXPECT_EQ(ColumnNames(QStringLiteral("CommandLine")), (QStringList{"Id", "Results"}));
    EXPECT_EQ(ColumnNames(QStringLiteral("VeltraneConnect")),
              (QStringList{"Id", "Connection", "NumDos", "IdDocSource"}));
    // These two tables are made by the first start but hold no rows until something is written to
    // them.
    EXPECT_EQ(Count(QStringLiteral("CommandLine")), 0);
    EXPECT_EQ(Count(QStringLiteral("VeltraneConnect")), 0);
    EXPECT_TRUE(QFileInfo(QDir(DataFolder()).filePath(QStringLiteral("Bk/Temp"))).isDir());
    // The folder on disk and the path kept in the app are checked apart: one could be made while
    // the other still points elsewhere.
    EXPECT_EQ(app.TempFolder, QDir(DataFolder()).filePath(QStringLiteral("Bk/Temp")));
    EXPECT_TRUE(DatabaseMessages().isEmpty()) << DatabaseMessages().join('\n').toStdString();
    // The start must end whatever transaction it began, or later work would join it and be lost
    // with a rollback.
    EXPECT_FALSE(db().InTransaction());
}

// Row Id 1 of Prefs after the first start, column by column (NULL where no
// value is written).
TEST_F(DatabaseStartTest, FirstStartPreferencesRow) {
    StartNew();
    // A QVariant without a value stands for SQL NULL in the list below, which keeps it distinct
    // from the empty strings there, which are real values.
    const QVariant null;
    // Entry n of this list belongs to table position n + 1, in the order of kPrefsColumns. A new
    // column therefore needs its value at the same place here, and the count of 77 below raised in
    // two places.
    const QVariant expected[] = {1,
                                 "Helvetica",
                                 16,
                                 2,
                                 "&c0000FF",
                                 "<Picture>\r\r<Counter>",
                                 1,
                                 1,
                                 1,
                                 "Marquillo",
                                 17,
                                 "true",
                                 "",
                                 "",
                                 "&cFFFFFF",
                                 2,
                                 1,
                                 1,
                                 0,
                                 0,
                                 1,
                                 "&c4C4C4C00",
                                 "100 * 100",
                                 "true",
                                 1 /* AutoUpdate */,
                                 null,
                                 null,
                                 "&h00FF0000",
                                 0,
                                 0,
                                 0,
                                 0,
                                 -20,
                                 20,
                                 1,
                                 1,
                                 24,
                                 15,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 200,
                                 QStringLiteral("Pièces "),
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 null,
                                 200,
                                 100,
                                 1,
                                 1,
                                 1,
                                 1,
                                 1,
                                 1,
                                 0,
                                 "",
                                 "System",
                                 12,
                                 "&h00000000",
                                 0,
                                 0,
                                 0,
                                 0,
                                 -10,
                                 10,
                                 null};
    // Guards the loop below, which indexes the array up to 76: a value left out would otherwise
    // shift the rest and read past the end.
    ASSERT_EQ(std::size(expected), 77u);
    // No where clause, so the row count also proves that Prefs holds a single row. The star
    // returns the columns in table order, which the positions rely on.
    auto row = db().SQLSelect(QStringLiteral("select * from Prefs"));
    ASSERT_EQ(row->RowCount(), 1);
    // Row positions count from 1 and the array from 0: position 25, AutoUpdate, is compared with
    // expected[24].
    for (int position = 1; position <= 77; ++position) {
        // Puts the column's name into a failure, since the position alone says little in a row
        // this wide.
        SCOPED_TRACE(row->FieldName(position).toStdString());
        const QVariant& want = expected[position - 1];
        const QVariant got = row->Value(position);
        // NULL needs its own branch because its text is empty: compared as text, a stored empty
        // string would pass where NULL is expected. The other values are compared as text, so 1
        // matches whether the column hands back a number or the text "1".
        if (want.isNull())
            EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
        else
            EXPECT_EQ(got.toString(), want.toString());
    }
}

TEST_F(DatabaseStartTest, FirstStartContents) {
    StartNew();
    // Without the order by, SQL promises no row order, and the checks below depend on which row
    // comes first.
    auto sizes = db().SQLSelect(QStringLiteral("select * from CustomSize order by Id"));
    ASSERT_EQ(sizes->RowCount(), 2);
    EXPECT_EQ(sizes->StringValue(2), QStringLiteral("100 * 100"));
    EXPECT_EQ(sizes->IntegerValue(3), 100);
    // The row set stands on its first row when it is returned, so it is moved once to reach the
    // second.
    sizes->MoveNext();
    EXPECT_EQ(sizes->IntegerValue(1), 2);
    EXPECT_EQ(sizes->StringValue(2), QStringLiteral("5 * 5"));
    EXPECT_EQ(sizes->IntegerValue(4), 5);

    auto stamps = db().SQLSelect(QStringLiteral("select * from Stamps order by Id"));
    ASSERT_EQ(stamps->RowCount(), 2);
    EXPECT_EQ(stamps->IntegerValue(QStringLiteral("Id")), 1);
    EXPECT_EQ(stamps->StringValue(QStringLiteral("StampyName")),
              QStringLiteral("Round Stamp with counter"));
    EXPECT_EQ(stamps->IntegerValue(QStringLiteral("TheOrder")), 4);
    // The same text as the first CustomSize row; the second stamp below likewise has the "5 * 5"
    // of the second row.
    EXPECT_EQ(stamps->StringValue(QStringLiteral("FinalPicSize")), QStringLiteral("100 * 100"));
    EXPECT_EQ(stamps->StringValue(QStringLiteral("TextColor")), QStringLiteral("&h00FF0000"));
    // The line breaks here are \n, while the Prefs row of the same start holds \r in its text; the
    // two values are not interchangeable.
    EXPECT_EQ(stamps->StringValue(QStringLiteral("TheText")),
              QStringLiteral("<Picture>\n\n<Counter>"));
    // The stored path is absolute and depends on the data folder, so the expected one is built
    // from it. The file must exist too, as a row could name a picture that was never written.
    const QString picturePath = stamps->StringValue(QStringLiteral("PicturePath"));
    EXPECT_EQ(picturePath,
              QDir(DataFolder()).filePath(QStringLiteral("Round Stamp with counter.png")));
    EXPECT_TRUE(QFileInfo(picturePath).isFile());
    stamps->MoveNext();
    EXPECT_EQ(stamps->IntegerValue(QStringLiteral("Id")), 2);
    EXPECT_EQ(stamps->StringValue(QStringLiteral("StampyName")), QStringLiteral("Invisible"));
    // IsNull is asked by position, so the name is turned into one first. The second stamp has no
    // order at all, which is not the same as order 0.
    EXPECT_TRUE(stamps->IsNull(stamps->FieldPosition(QStringLiteral("TheOrder"))));
    EXPECT_EQ(stamps->StringValue(QStringLiteral("FinalPicSize")), QStringLiteral("5 * 5"));
    EXPECT_EQ(stamps->StringValue(QStringLiteral("TextFont")), QStringLiteral("Arial"));

    auto pictures = db().SQLSelect(QStringLiteral("select * from ThePics"));
    // One picture for two stamps: the row belongs to stamp 1, and Invisible has none.
    ASSERT_EQ(pictures->RowCount(), 1);
    EXPECT_EQ(pictures->IntegerValue(QStringLiteral("StampId")), 1);
    EXPECT_FALSE(pictures->PictureValue(QStringLiteral("ThePicString")).isNull());
}

TEST_F(DatabaseStartTest, SecondStartChangesNothing) {
    StartNew();
    const QString first = Dump();
    CloseRun();
    // Drops what the first start reported, so that the check at the end speaks for the second
    // start alone.
    messages().clear();
    // Asserted rather than expected, because a Dump means nothing if the database did not open.
    ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready);
    EXPECT_EQ(Dump(), first);
    EXPECT_TRUE(DatabaseMessages().isEmpty());
}

// A database file that cannot be read is fatal: the start fails with the
// open code, the message says so, and the file stays exactly as it was.
TEST_F(DatabaseStartTest, UnreadableFileIsFatalAndUntouched) {
    StartNew();
    CloseRun();
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    // Read after CloseRun, when the run no longer has the file in use, and kept in memory as the
    // sound copy from which each case begins.
    const QByteArray good = [&] {
        QFile f(DatabaseFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The ASSERT inside leaves only this lambda, not the test, and needs it to return nothing.
    auto write = [&](const QByteArray& bytes) {
        QFile f(DatabaseFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const Case cases[] = {
        {"wrong key", [&] { qputenv("MARQUILLO_DB_KEY", "not the key"); }},
        {"damaged file",
         [&] {
             QByteArray bytes = good;
             // Overwrites 256 bytes with 256 others, so the length stays the same and only the
             // start of the file is damaged. The change is made on a copy; good itself stays whole
             // for the next case.
             bytes.replace(0, 256, QByteArray(256, '\x11'));
             write(bytes);
         }},
        {"not a database", [&] { write(QByteArray("plain text\n").repeated(500)); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sound file goes back before each spoiling, so a case shows its own damage and not
        // that of the case before. The wrong key case needs this most, as its file must be a good
        // one.
        write(good);
        c.spoil();
        // Taken after the spoiling: it is the spoiled file that the start has to leave alone, byte
        // for byte.
        const QByteArray before = FileDigest(DatabaseFile());
        messages().clear();
        EXPECT_EQ(DB::StartDatabase(app), DB::StartResult::OpenFailed);
        // Exactly one message, and an assertion because first() below needs a list that is not
        // empty.
        ASSERT_EQ(messages().size(), 1);
        // The text between the colon and the blank line is the error code; a wrong key, damage and
        // plain text all have to give the same one.
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Database Error: 26\n\n")));
        EXPECT_EQ(FileDigest(DatabaseFile()), before);
        EXPECT_FALSE(QFile::exists(DatabaseFile() + QStringLiteral("-journal")));
        CloseRun();
        // Goes back to the built-in key. With the wrong key still set, the next cases would fail
        // for the key and prove nothing about their files.
        qunsetenv("MARQUILLO_DB_KEY");
    }
}

TEST_F(DatabaseStartTest, KeyFromTheEnvironmentOpensOnlyWithThatKey) {
    // Set before StartNew, because the file is made under the key in force at that moment.
    qputenv("MARQUILLO_DB_KEY", "my own key");
    StartNew();
    CloseRun();
    // With no setting the built-in key is used, so the same file must now refuse to open.
    qunsetenv("MARQUILLO_DB_KEY");
    EXPECT_EQ(DB_Shared::OpenZRDataBase(app), DB_Shared::OpenResult::Failed);
    qputenv("MARQUILLO_DB_KEY", "my own key");
    EXPECT_EQ(DB_Shared::OpenZRDataBase(app), DB_Shared::OpenResult::Opened);
    // The failed opening above is the likeliest place for the key to slip into a message, so the
    // texts gathered so far are searched for it.
    for (const QString& m : messages())
        EXPECT_FALSE(m.contains(QStringLiteral("my own key")));
}

TEST_F(DatabaseStartTest, UnreadableVersionStopsTheStartAndChangesNothing) {
    StartNew();
    // The Version table stays but has no row, so the file opens and the start fails later, at the
    // upgrade: hence UpgradeFailed below and not OpenFailed.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("delete from Version")));
    // Dumped after the delete, so the later comparison also proves that no version row was put
    // back.
    const QString before = Dump();
    CloseRun();
    messages().clear();
    EXPECT_EQ(DB::StartDatabase(app), DB::StartResult::UpgradeFailed);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Database Error: ")));
    EXPECT_EQ(Dump(), before);
}

TEST_F(DatabaseStartTest, DataFolderThatCannotBeMadeIsFatal) {
    // The data home is a file: no folder can be made inside it.
    const QString blocker = QDir(home.path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // On Linux, Qt takes the data location from this variable. It is set before the first start of
    // this test, so the start meets the blocked path while the folder is still to be made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    EXPECT_EQ(DB::StartDatabase(app), DB::StartResult::CreateFailed);
    ASSERT_FALSE(messages().isEmpty());
    // Nothing stands between the colon and the blank line, unlike the unreadable files above,
    // whose message carries a code there.
    EXPECT_EQ(messages().first(),
              QStringLiteral("Database Error: \n\nThere was an error when creating the database."));
}

TEST_F(DatabaseStartTest, DefineDatabaseLeavesAnExistingFileAlone) {
    StartNew();
    CloseRun();
    const QByteArray before = FileDigest(DatabaseFile());
    // An existing file counts as success, so true does not mean that a database was made.
    EXPECT_TRUE(DB::DefineDatabase(app));
    // Tells something only because CloseRun came first: the call must not open a connection of its
    // own.
    EXPECT_FALSE(db().IsConnected());
    EXPECT_EQ(FileDigest(DatabaseFile()), before);
}

TEST_F(DatabaseStartTest, SubFoldersTwice) {
    StartNew();
    // Kept as a copy, since the call below gets the app itself and may set the member again.
    const QString bk = app.BkFolder;
    // The start has already made these folders, so this call finds them in place and must still
    // report success.
    EXPECT_TRUE(DB::DefineSubFolders(app));
    EXPECT_EQ(app.BkFolder, bk);
    // The slash makes this a test for a folder inside: a sibling such as BkTemp would pass a plain
    // comparison of beginnings.
    EXPECT_TRUE(app.TempFolder.startsWith(bk + QLatin1Char('/')));
}

TEST(DatabaseSharedTest, ValueHelpers) {
    // A text of one NUL character has length 1 and is not empty to Qt; the helper has to turn it
    // into an empty string.
    EXPECT_EQ(DB_Shared::SQLGetStringFieldValue(QString(QChar(0))), QString());
    EXPECT_EQ(DB_Shared::SQLGetStringFieldValue(QString()), QString());
    EXPECT_EQ(DB_Shared::SQLGetStringFieldValue(QStringLiteral("x")), QStringLiteral("x"));
    // The word false gives false whatever its case. The next loop shows the trap: "0", "no" and an
    // empty text all count as true, so a number column must not be read through this helper.
    for (const char* falseText : {"False", "FALSE", "fAlSe"})
        EXPECT_FALSE(DB_Shared::SQLBooleanToBoolean(QString::fromLatin1(falseText)));
    for (const char* trueText : {"True", "0", "", "no"})
        EXPECT_TRUE(DB_Shared::SQLBooleanToBoolean(QString::fromLatin1(trueText)));
}

TEST(DatabaseSharedTest, KeyIsASettingWithABuiltInDefault) {
    // The environment belongs to the whole process, so the setting is put back at the end for the
    // tests that run later.
    const QByteArray saved = qgetenv("MARQUILLO_DB_KEY");
    qunsetenv("MARQUILLO_DB_KEY");
    const QByteArray builtIn = DB_Shared::DatabaseKey();
    EXPECT_GE(builtIn.size(), 16);
    // Printable, so that the same value can be given as the setting.
    for (char c : builtIn)
        EXPECT_TRUE(c > ' ' && c < 127);
    // The built-in key must be the same at each call, or a file made with it could not be opened
    // again.
    EXPECT_EQ(DB_Shared::DatabaseKey(), builtIn);
    qputenv("MARQUILLO_DB_KEY", "chosen");
    EXPECT_EQ(DB_Shared::DatabaseKey(), QByteArray("chosen"));
    // A setting that is present but empty counts as none and gives the built-in key, not an empty
    // one.
    qputenv("MARQUILLO_DB_KEY", "");
    EXPECT_EQ(DB_Shared::DatabaseKey(), builtIn);
    // An unset and an empty setting both read as empty here. Removing the variable suits both,
    // because they lead to the same key.
    if (saved.isEmpty())
        qunsetenv("MARQUILLO_DB_KEY");
    else
        qputenv("MARQUILLO_DB_KEY", saved);
}
