// The preferences between the Prefs row and the program state: the round
// trip, the crossed columns, older rows with fewer columns, NULLs, the
// Boolean and number forms, and the failures.

#include "RecordingSink.h"
#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Prefs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program state that records its messages instead of showing them.
using TestPrefs = Recording<ProgramState>;

// A database whose Prefs table has the first `columns` columns of the
// current layout (Id included) and the row Id 1 with all other columns NULL.
class PrefsDatabase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The column list comes from PrefsTable, cut off by position, so an older layout is simply a
    // smaller number. The columns get no type, so SQLite keeps a value as text or number just as
    // it was bound.
    void Create(int columns, bool withRow = true) {
        // The database belongs to the program state because the load and save functions are given
        // nothing else and reach it through ZRDB.
        prefs_.ZRDB = std::make_unique<platform::SqlDatabase>();
        ASSERT_TRUE(prefs_.ZRDB->CreateDatabaseFile(dir_.filePath(QStringLiteral("t.db")),
                                                    QByteArrayLiteral("test key")));
        QStringList definitions{QStringLiteral("Id integer primary key")};
        for (const auto* e = PrefsTable::begin(); e != PrefsTable::end(); ++e) {
            if (e->position <= columns) {
                definitions << platform::SqlDatabase::QuoteIdentifier(QLatin1String(e->column));
            }
        }
        ASSERT_TRUE(db().SQLExecute(
            QStringLiteral("create table Prefs (%1)").arg(definitions.join(QStringLiteral(", ")))));
        if (withRow) {
            ASSERT_TRUE(db().SQLExecute(QStringLiteral("insert into Prefs (Id) values (1)")));
        }
    }
    // The name is quoted and the value bound, so any text can be stored. A failing ASSERT leaves
    // this helper only; the test itself goes on.
    void SetColumn(const char* column, const QVariant& value) {
        ASSERT_TRUE(
            db().SQLExecute(QStringLiteral("update Prefs set %1 = ? where Id = 1")
                                .arg(platform::SqlDatabase::QuoteIdentifier(QLatin1String(column))),
                            {value}));
    }
    QVariant Column(const char* column) {
        auto row = db().SQLSelect(QStringLiteral("select * from Prefs where Id = 1"));
        return row->Value(QLatin1String(column));
    }
    // Needs a database: call Create first, and do not use it while ZRDB has been moved to another
    // state.
    platform::SqlDatabase& db() { return *prefs_.ZRDB; }

    // Declared before prefs_ and therefore destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir dir_;
    TestPrefs prefs_;
};

// Values that a careless round trip would damage: quotes, a line break, a piece of SQL, a leap
// day, a negative position and a counter beyond 32 bits. 37.625 is exact in binary, so it can be
// compared without a tolerance.
void FillWithUnusualValues(Prefs& p) {
    p.Pref_TextFont = QStringLiteral("It's \"quoted\"\nand on two lines");
    p.Pref_TheText = QString();
    p.Pref_Counter = -1234567890123;
    p.Pref_PictureScale = 37.625;
    p.Pref_PictureBk = true;
    p.Pref_LastDayCheck = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
    p.Pref_FirstLaunch = true;
    p.Pref_SelectionColor = QStringLiteral("&h00FF0000");
    p.Pref_FTPPass = QStringLiteral("p@ss'; drop table Prefs; --");
    p.Pref_CmdLineArguments = QStringLiteral("--flag value");
    p.Pref_OutputDirPath = QStringLiteral("/home/me/Out put");
    p.Pref_DocDPI = 150;
    p.Pref_NumberPageFontColor = QColor(12, 34, 56);
    p.Pref_NumberPageX = -10;
    p.Pref_NoCheckFOrOffice = true;
}

TEST_F(PrefsDatabase, SaveThenLoadGivesEveryStoredPreferenceBack) {
    Create(77);
    FillWithUnusualValues(prefs_);
    ASSERT_TRUE(DB::Pref_AppToDB(prefs_));

    // A fresh state, so that every value equal to the saved one must have come through the row.
    // The open database is moved over, while prefs_ keeps the values to compare with.
    TestPrefs loaded;
    loaded.ZRDB = std::move(prefs_.ZRDB);
    ASSERT_TRUE(DB::Pref_DBToApp(loaded));
    // Walks the table and not a list of names, so a preference added to PrefsTable is covered
    // without changing this test.
    for (const auto* e = PrefsTable::begin(); e != PrefsTable::end(); ++e) {
        EXPECT_EQ(PrefsTable::get(loaded, *e), PrefsTable::get(prefs_, *e)) << e->property;
    }
    EXPECT_TRUE(loaded.messages.isEmpty());
    prefs_.ZRDB = std::move(loaded.ZRDB);
}

TEST_F(PrefsDatabase, AnAbsentDateIsStoredAsNullAndComesBackAbsent) {
    Create(77);
    prefs_.Pref_LastDayCheck = QDateTime();
    ASSERT_TRUE(DB::Pref_AppToDB(prefs_));
    EXPECT_TRUE(Column("LastDayCheck").isNull());
    // A valid date is set first; otherwise the check below would also pass if the load left the
    // field untouched.
    prefs_.Pref_LastDayCheck = QDateTime::currentDateTime();
    ASSERT_TRUE(DB::Pref_DBToApp(prefs_));
    EXPECT_FALSE(prefs_.Pref_LastDayCheck.isValid());
}

TEST_F(PrefsDatabase, TheCrossedColumnsHoldEachOthersNamesake) {
    Create(77);
    prefs_.Pref_OutputDirPath = QStringLiteral("/out");
    prefs_.Pref_CmdLineArguments = QStringLiteral("-v");
    ASSERT_TRUE(DB::Pref_AppToDB(prefs_));
    // The crossing happens on saving and again on loading, so it cancels out in a round trip. Only
    // a look at the raw columns shows it.
    EXPECT_EQ(Column("CmdLineArguments").toString(), QStringLiteral("/out"));
    EXPECT_EQ(Column("OutPutDirPath").toString(), QStringLiteral("-v"));
    // Emptied so that the values checked below can only come from the load.
    prefs_.Pref_OutputDirPath.clear();
    prefs_.Pref_CmdLineArguments.clear();
    ASSERT_TRUE(DB::Pref_DBToApp(prefs_));
    EXPECT_EQ(prefs_.Pref_OutputDirPath, QStringLiteral("/out"));
    EXPECT_EQ(prefs_.Pref_CmdLineArguments, QStringLiteral("-v"));
}

TEST_F(PrefsDatabase, AnOlderRowLoadsOnlyTheGroupsItHas) {
    // Positions up to 44 include TextFont and ThumbNailSliderValue, while PrefixDocName and DocDPI
    // lie beyond them and must keep the values they have in memory.
    Create(44);
    SetColumn("TextFont", QStringLiteral("Courier"));
    SetColumn("ThumbNailSliderValue", 321);
    prefs_.Pref_PrefixDocName = QStringLiteral("kept");
    prefs_.Pref_DocDPI = 99;
    ASSERT_TRUE(DB::Pref_DBToApp(prefs_));
    EXPECT_EQ(prefs_.Pref_TextFont, QStringLiteral("Courier"));
    EXPECT_EQ(prefs_.Pref_ThumbNailSliderValue, 321);
    EXPECT_EQ(prefs_.Pref_PrefixDocName, QStringLiteral("kept"));
    EXPECT_EQ(prefs_.Pref_DocDPI, 99);
}

TEST_F(PrefsDatabase, ARowWithout58ColumnsIsStillSavedUpToItsLastGroup) {
    // One column short of 58. The save must still write the groups that fit and show no message;
    // the output path goes into the crossed CmdLineArguments column, which this row has.
    Create(57);
    prefs_.Pref_OutputDirPath = QStringLiteral("/saved");
    prefs_.Pref_Counter = 5;
    EXPECT_TRUE(DB::Pref_AppToDB(prefs_));
    EXPECT_EQ(Column("CmdLineArguments").toString(), QStringLiteral("/saved"));
    EXPECT_EQ(Column("Counter").toLongLong(), 5);
    EXPECT_TRUE(prefs_.messages.isEmpty());
}

TEST_F(PrefsDatabase, NullColumnsLoadAsEmptyZeroFalseAndAbsent) {
    Create(77);
    // Memory is filled first so that the load has something to overwrite. A column that exists but
    // is NULL resets its preference, unlike a missing column, which leaves it alone.
    FillWithUnusualValues(prefs_);
    ASSERT_TRUE(DB::Pref_DBToApp(prefs_));
    EXPECT_TRUE(prefs_.Pref_TextFont.isEmpty());
    EXPECT_EQ(prefs_.Pref_Counter, 0);
    EXPECT_EQ(prefs_.Pref_PictureScale, 0.0);
    EXPECT_FALSE(prefs_.Pref_FirstLaunch);
    EXPECT_FALSE(prefs_.Pref_LastDayCheck.isValid());
    EXPECT_EQ(prefs_.Pref_DocDPI, 0);
    EXPECT_TRUE(prefs_.messages.isEmpty());
}

TEST(PrefsRow, BooleanColumnForms) {
    // Text is compared without regard to case, and any number other than 0 is true, so -2 is too.
    // Text that is neither a Boolean word nor a number, such as \"yes?\", reads as false, as do
    // NULL and empty text.
    const std::vector<std::pair<QVariant, bool>> cases = {
        {QStringLiteral("true"), true},
        {QStringLiteral("TRUE"), true},
        {QStringLiteral("True"), true},
        {QStringLiteral("false"), false},
        {qint64(1), true},
        {qint64(0), false},
        {qint64(-2), true},
        {QVariant(), false},
        {QStringLiteral("1"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("yes?"), false},
        {QString(), false},
    };
    for (const auto& [column, expected] : cases) {
        EXPECT_EQ(PrefsRow::BooleanFromColumn(column), expected) << column.toString().toStdString();
    }
}

TEST(PrefsRow, NumbersKeptAsTextLoadTheirIntegerPart) {
    // The fraction is cut off and not rounded: 150.9 gives 150, and -3.7 gives -3, not -4. Blanks
    // around the number are ignored, and text without a number gives 0.
    const std::vector<std::pair<QVariant, qint64>> cases = {
        {QStringLiteral("200"), 200},
        {QStringLiteral("150.9"), 150},
        {QStringLiteral("-3.7"), -3},
        {QString(), 0},
        {QVariant(), 0},
        {qint64(72), 72},
        {QStringLiteral("abc"), 0},
        {QStringLiteral(" 96 "), 96},
    };
    for (const auto& [column, expected] : cases) {
        EXPECT_EQ(PrefsRow::NumberFromText(column), expected) << column.toString().toStdString();
    }
}

TEST_F(PrefsDatabase, AFailingQueryShowsOneMessageAndChangesNothing) {
    Create(77);
    // The connection still works and only the table is gone, so the failure comes from the query.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("drop table Prefs")));
    prefs_.Pref_Counter = 42;
    EXPECT_FALSE(DB::Pref_DBToApp(prefs_));
    EXPECT_EQ(prefs_.messages.size(), 1);
    EXPECT_EQ(prefs_.Pref_Counter, 42);
    EXPECT_FALSE(DB::Pref_AppToDB(prefs_));
    // One message for the load and one for the save: neither call reports the same failure twice.
    EXPECT_EQ(prefs_.messages.size(), 2);
}

TEST_F(PrefsDatabase, WithoutADatabaseTheSaveDoesNothingAndShowsNothing) {
    // Create is not called, so the state has no database. The save returns false quietly, unlike
    // the failing query above, which shows a message.
    EXPECT_FALSE(DB::Pref_AppToDB(prefs_));
    EXPECT_TRUE(prefs_.messages.isEmpty());
}

TEST_F(PrefsDatabase, AMissingRowKeepsTheValuesAndTheSavePutsItBack) {
    Create(77, /*withRow=*/false);
    prefs_.Pref_Counter = 9;
    // False here means that there was no row to read, and the counter stays at 9 instead of
    // dropping to 0.
    EXPECT_FALSE(DB::Pref_DBToApp(prefs_));
    EXPECT_EQ(prefs_.Pref_Counter, 9);
    ASSERT_TRUE(DB::Pref_AppToDB(prefs_));
    // Column reads the row with Id 1, so the save must have inserted it under that id; an update
    // alone would have changed no row.
    EXPECT_EQ(Column("Counter").toLongLong(), 9);
}

} // namespace
