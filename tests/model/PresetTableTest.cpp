// Presets in table Stamps and the library: save, load, find, delete, the
// current preset and the default choice.

#include "../storage/StorageFixture.h"

#include <QFileInfo>

namespace {

using namespace StampyModule;
using StampyModule_Shared::GetStampyToUse;
using StampyModule_Shared::LoadAllStampiesFromTable;
using StampyModule_Shared::TheCurrentStamp;

// Each test gets a database emptied by SetUp() and builds its own presets with Named(). Tests of
// the table mostly copy the preset out of the shared pointer, so it is separate from the library;
// tests of the library put the pointers themselves into TheStampies.
class PresetTableTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // StartNew() runs before the deletes, so that rows it puts into these tables are gone when
        // the test begins.
        StartNew();
        // An empty table, numbered from 1 again.
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("delete from Stamps")));
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("delete from ThePics")));
        // SQLite keeps the last number given out by each AUTOINCREMENT table here, and deleting
        // rows does not lower it. Without this line a first insert would go on from the old
        // number, and tests that count on ID 1 would fail.
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("delete from sqlite_sequence")));
        // Cleared last, so that tests which look at the first message or count messages see their
        // own only.
        messages().clear();
    }

    // An ID of 0 marks a preset without a row: SaveToStampTable() inserts it and fills in the ID.
    // With any other ID the save looks for that row and updates it, so a made-up ID suits library
    // tests but makes a save fail.
    static std::shared_ptr<Stampy> Named(const QString& name, qint64 id = 0) {
        auto s = std::make_shared<Stampy>();
        s->StampyName = name;
        s->ID = id;
        s->FinalPicSize = QStringLiteral("A4");
        return s;
    }
};

// The two saves differ in more than the ID: the insert leaves TheOrder null although OrdreTri is
// 3, and only the update writes it. Tests that need a stored order therefore save twice.
TEST_F(PresetTableTest, SaveInsertsThenUpdatesTheSameRow) {
    Stampy s = *Named(QStringLiteral("First"));
    s.OrdreTri = 3;
    EXPECT_EQ(s.SaveToStampTable(app, false), 0);
    EXPECT_EQ(s.ID, 1);
    auto row = db().SQLSelect(QStringLiteral("select * from Stamps"));
    EXPECT_TRUE(row->IsNull(row->FieldPosition(QStringLiteral("TheOrder"))));

    s.Counter = 8;
    EXPECT_EQ(s.SaveToStampTable(app, false), 0);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 1);
    row = db().SQLSelect(QStringLiteral("select Counter, TheOrder from Stamps"));
    // Result columns count from 1 in the order of the select, so 1 is Counter and 2 is TheOrder.
    EXPECT_EQ(row->IntegerValue(1), 8);
    EXPECT_EQ(row->IntegerValue(2), 3);
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(PresetTableTest, RowRoundTripKeepsEveryValue) {
    Stampy s = *Named(QStringLiteral("Round trip"));
    s.TextSize = 14; // a size that prints: one of 0 or less is read back as 11
    // The apostrophe would end a quoted SQL literal early if the value were pasted into the
    // statement as it is.
    s.CounterPrefix = QStringLiteral("it's");
    // 12.25 has an exact binary form, so the comparison does not depend on rounding.
    s.PictureScale = 12.25;
    s.TextBold = true;
    s.DocListX = -20;
    s.TheText = QStringLiteral("<Date>\n<Counter>");
    ASSERT_EQ(s.SaveToStampTable(app, false), 0);
    Stampy back;
    ASSERT_EQ(back.SearchFromStampTable(app, s.ID), 0);
    // Comparing the export texts checks every field of the record at once, including those left at
    // their defaults.
    EXPECT_EQ(back.ExportOneStampy(), s.ExportOneStampy());
}

// Pictures: an insert stores the picture a built-in name stands for, an
// update stores pictures of files only, and True skips a new row's picture.
TEST_F(PresetTableTest, PicturesStoredWithTheRow) {
    Stampy builtIn = *Named(QStringLiteral("Seal"));
    // Lower case on purpose: built-in picture names are matched without regard to case.
    builtIn.PicturePath = QStringLiteral("orlive");
    ASSERT_EQ(builtIn.SaveToStampTable(app, false), 0);
    EXPECT_FALSE(DB::LoadStampPicFromDB(app, builtIn.ID).isNull());
    // This save is an update, and "orlive" names no file, so the picture from the insert stays the
    // only one.
    ASSERT_EQ(builtIn.SaveToStampTable(app, false), 0);
    EXPECT_EQ(Count(QStringLiteral("ThePics")), 1);

    Stampy skipped = *Named(QStringLiteral("Skipped"));
    skipped.PicturePath = QStringLiteral("Marquillo");
    ASSERT_EQ(skipped.SaveToStampTable(app, true), 0);
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, skipped.ID).isNull());

    Stampy missing = *Named(QStringLiteral("Missing"));
    ASSERT_EQ(missing.SaveToStampTable(app, false), 0);
    // The preset already has a row, so this path goes through the update. A file that cannot be
    // found does not fail the save; the row is written and no picture is stored.
    missing.PicturePath = QStringLiteral("/no/such/file.png");
    EXPECT_EQ(missing.SaveToStampTable(app, false), 0);
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, missing.ID).isNull());
}

// A new row and its picture are stored together or not at all.
TEST_F(PresetTableTest, FailedPictureStoreLeavesNoRow) {
    // The trigger lets the insert into Stamps through and refuses the one into ThePics, so the
    // save fails halfway. The preset needs a picture for this, or the trigger would not fire.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger refuse before insert on ThePics begin select raise(abort, 'full'); end")));
    Stampy s = *Named(QStringLiteral("Seal"));
    s.PicturePath = QStringLiteral("ORLIVE");
    EXPECT_EQ(s.SaveToStampTable(app, false), DB::kPictureInsertFailed);
    // The ID must go back to 0 with the row. If it kept the number of the undone insert, the next
    // save would look for a row that does not exist instead of inserting one.
    EXPECT_EQ(s.ID, 0);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 0);
    EXPECT_FALSE(db().InTransaction());
}

// A path shorter than four characters is read as empty: "abc" is dropped and "abcd" is kept. A
// text of one NUL character also reads as empty, for the path and for the name.
TEST_F(PresetTableTest, ShortPicturePathsAndNulTextReadAsEmpty) {
    const struct {
        QString stored;
        QString read;
    } cases[] = {{QStringLiteral("a"), QString()},
                 {QStringLiteral("abc"), QString()},
                 {QStringLiteral("abcd"), QStringLiteral("abcd")},
                 {QString(QChar(0)), QString()}};
    for (const auto& c : cases) {
        // Written with plain SQL, so that the raw values reach the row without passing through
        // SaveToStampTable().
        ASSERT_TRUE(db().SQLExecute(
            QStringLiteral("insert into Stamps (PicturePath, StampyName) values (?, ?)"),
            {c.stored, QString(QChar(0))}));
        Stampy s;
        ASSERT_EQ(s.SearchFromStampTable(app, db().LastRowID()), 0);
        EXPECT_EQ(s.PicturePath, c.read);
        EXPECT_TRUE(s.StampyName.isEmpty());
    }
}

// A row read without the order column fills every other value and keeps the
// preset's place in the library.
TEST_F(PresetTableTest, RowWithoutTheOrderKeepsThePlace) {
    Stampy stored = *Named(QStringLiteral("Kept"));
    stored.Counter = 12;
    stored.OrdreTri = 3;
    ASSERT_EQ(stored.SaveToStampTable(app, false), 0);
    ASSERT_EQ(stored.SaveToStampTable(app, false), 0); // the update writes TheOrder
    auto all = db().SQLSelect(QStringLiteral("select * from Stamps"));
    QStringList columns;
    for (int i = 1; i <= all->FieldCount(); ++i) {
        if (all->FieldName(i) != QLatin1String("TheOrder"))
            columns << all->FieldName(i);
    }
    auto rows = db().SQLSelect(QStringLiteral("select %1 from Stamps").arg(columns.join(',')));
    ASSERT_FALSE(rows->HasField(QStringLiteral("TheOrder")));
    Stampy read;
    // 8 is neither the stored 3 nor the default 0, so the last check can tell a kept place from
    // one that was read or reset.
    read.OrdreTri = 8;
    read.LoadOneStampFromTable(*rows);
    EXPECT_EQ(read.ID, stored.ID);
    EXPECT_EQ(read.StampyName, QStringLiteral("Kept"));
    EXPECT_EQ(read.Counter, 12);
    EXPECT_EQ(read.FinalPicSize, QStringLiteral("A4"));
    EXPECT_EQ(read.OrdreTri, 8);
}

// Emptying the table either removes every row or, when the database
// refuses, keeps them all and says why.
TEST_F(PresetTableTest, FailedEmptyingKeepsEveryRow) {
    Stampy a = *Named(QStringLiteral("a"));
    Stampy b = *Named(QStringLiteral("b"));
    ASSERT_EQ(a.SaveToStampTable(app, false), 0);
    ASSERT_EQ(b.SaveToStampTable(app, false), 0);
    // Only row 'b' is refused, so 'a' may already be deleted when the statement aborts. Finding
    // two rows afterwards shows that the partial delete was undone.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger keep before delete on Stamps when old.StampyName = 'b' begin "
        "select raise(abort, 'kept'); end")));
    EXPECT_FALSE(StampyModule_Shared::DeleteAllStampsFromTable(app));
    EXPECT_EQ(messages().value(0), QStringLiteral("kept"));
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 2);
    EXPECT_FALSE(db().InTransaction());
}

// A preset whose row is gone writes nothing and creates nothing.
TEST_F(PresetTableTest, MissingRowIsRefused) {
    // The ID is not 0, so the save takes the update path and must not fall back to an insert.
    Stampy s = *Named(QStringLiteral("Ghost"), 42);
    EXPECT_EQ(s.SaveToStampTable(app, false), kSelectFailed);
    EXPECT_EQ(s.SearchFromStampTable(app, 42), kSelectFailed);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 0);
    EXPECT_EQ(messages().size(), 2);
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(PresetTableTest, LibraryLoadsInStoredOrder) {
    // Stored in the order c, a, b, so that the sorted order and the order of insertion give
    // different lists.
    const std::pair<const char*, qint64> stored[] = {{"c", 2}, {"a", 0}, {"b", 1}};
    for (const auto& [name, order] : stored) {
        Stampy s = *Named(QString::fromLatin1(name));
        s.OrdreTri = order;
        ASSERT_EQ(s.SaveToStampTable(app, false), 0);
        ASSERT_EQ(s.SaveToStampTable(app, false), 0); // the update writes the order
    }
    // Saved once only, so its TheOrder is null. SQLite sorts null before every number, which puts
    // it ahead of "a" with order 0; in memory the null reads as 0.
    Stampy unordered = *Named(QStringLiteral("new"));
    ASSERT_EQ(unordered.SaveToStampTable(app, false), 0);
    ASSERT_TRUE(LoadAllStampiesFromTable(app));
    QStringList names;
    for (const auto& s : TheStampies)
        names << s->StampyName;
    EXPECT_EQ(names, (QStringList{"new", "a", "b", "c"}));
    EXPECT_EQ(TheStampies.front()->OrdreTri, 0);

    // With 140 as the stored version the order column is not used, and the presets come back as
    // they were inserted.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("update Version set TheVersion = 140")));
    ASSERT_TRUE(LoadAllStampiesFromTable(app));
    names.clear();
    for (const auto& s : TheStampies)
        names << s->StampyName;
    EXPECT_EQ(names, (QStringList{"c", "a", "b", "new"}));
}

TEST_F(PresetTableTest, SaveAllTriesEveryPreset) {
    EXPECT_EQ(SaveAllStampiesToTable(app), 0);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 0);
    // No row has ID 77, so the middle preset fails. The one after it is still saved, and the
    // failure is returned although the last save succeeded.
    TheStampies = {Named(QStringLiteral("one")), Named(QStringLiteral("two"), 77),
                   Named(QStringLiteral("three"))};
    EXPECT_EQ(SaveAllStampiesToTable(app), kSelectFailed);
    EXPECT_NE(TheStampies[0]->ID, 0);
    EXPECT_NE(TheStampies[2]->ID, 0);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 2);
}

TEST_F(PresetTableTest, DeleteTakesOnlyAnIdNumber) {
    Stampy a = *Named(QStringLiteral("a"));
    Stampy b = *Named(QStringLiteral("b"));
    ASSERT_EQ(a.SaveToStampTable(app, false), 0);
    ASSERT_EQ(b.SaveToStampTable(app, false), 0);
    // Pasted into a where clause, this text or the quoted one below would match every row. Both
    // are refused as a whole; the leading 1, which is the ID of "a", is not picked out.
    EXPECT_EQ(DeleteStampFromTable(app, QStringLiteral("1 or 1=1")), kSelectFailed);
    EXPECT_EQ(DeleteStampFromTable(app, QStringLiteral("1' or '1'='1")), kSelectFailed);
    EXPECT_EQ(DeleteStampFromTable(app, QStringLiteral("99")), kSelectFailed);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 2);
    EXPECT_EQ(DeleteStampFromTable(app, QString::number(a.ID)), 0);
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 1);

    ASSERT_EQ(DB::SaveStampPicInDb(app, b.ID, QImage(2, 2, QImage::Format_ARGB32)), 0);
    EXPECT_TRUE(StampyModule_Shared::DeleteAllStampsFromTable(app));
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 0);
    // Emptying Stamps leaves ThePics alone: the picture stored for "b" outlives its row.
    EXPECT_EQ(Count(QStringLiteral("ThePics")), 1);
}

// The result is an index into TheStampies, not an ID: with the IDs 3, 7, 7 a search for 7 gives 1.
// Callers must check for -1 before they index with it.
TEST_F(PresetTableTest, FindByIdTakesTheFirst) {
    TheStampies = {Named(QStringLiteral("x"), 3), Named(QStringLiteral("y"), 7),
                   Named(QStringLiteral("z"), 7)};
    EXPECT_EQ(GetStampyToUse(7), 1);
    EXPECT_EQ(GetStampyToUse(5), -1);
    TheStampies.clear();
    EXPECT_EQ(GetStampyToUse(3), -1);
}

TEST_F(PresetTableTest, SelectionMakesTheLibraryElementCurrent) {
    TheStampies = {Named(QStringLiteral("Other"), 3),
                   Named(QStringLiteral("round STAMP with counter"), 4)};
    TheStampies[1]->FinalPicSize = QStringLiteral("B5");
    TheStampies[1]->Counter = 17;
    // No preset has ID 99, so the choice falls to the preset with the default name, matched
    // without regard to case, even though it is not the first.
    app.Pref_StampyToUseID = 99;
    ASSERT_TRUE(SelectDefaultStampy(app));
    // Compares pointers: the current preset is the library's own object, not a copy, so the
    // counter changed through it below shows up in the library.
    EXPECT_EQ(TheCurrentStamp, TheStampies[1]);
    EXPECT_EQ(app.Pref_StampyToUseID, 4);
    EXPECT_EQ(app.Pref_Counter, 17);
    EXPECT_EQ(StampySizesModule::TamponWidth, 499);
    TheCurrentStamp->Counter = 18;
    EXPECT_EQ(TheStampies[1]->Counter, 18);

    // The preference still holds 4, which is gone, and no name matches either, so the one preset
    // there is gets chosen.
    TheStampies = {Named(QStringLiteral("Only"), 8)};
    ASSERT_TRUE(SelectDefaultStampy(app));
    EXPECT_EQ(app.Pref_StampyToUseID, 8);
}

// After a reload the current preset is chosen again by ID, so that it is an
// element of the new library.
TEST_F(PresetTableTest, ReloadChoosesTheCurrentPresetAgain) {
    Stampy a = *Named(QStringLiteral("a"));
    Stampy b = *Named(QStringLiteral("b"));
    ASSERT_EQ(a.SaveToStampTable(app, false), 0);
    ASSERT_EQ(b.SaveToStampTable(app, false), 0);
    ASSERT_TRUE(LoadAllStampiesFromTable(app));
    // ComputeTheCurrentStampy() takes an index, so the ID is turned into one first.
    ComputeTheCurrentStampy(app, GetStampyToUse(b.ID));
    ASSERT_TRUE(LoadAllStampiesFromTable(app));
    ASSERT_TRUE(TheCurrentStamp);
    EXPECT_EQ(TheCurrentStamp->ID, b.ID);
    // The ID alone would also match an object left from the library before the reload; comparing
    // pointers rules that out.
    EXPECT_EQ(TheCurrentStamp, TheStampies[static_cast<size_t>(GetStampyToUse(b.ID))]);
}

// An empty library gets the default preset rather than nothing to stamp with.
TEST_F(PresetTableTest, EmptyLibraryReceivesTheDefaultPreset) {
    ASSERT_TRUE(LoadAllStampiesFromTable(app));
    ASSERT_TRUE(TheStampies.empty());
    ASSERT_TRUE(SelectDefaultStampy(app));
    ASSERT_EQ(TheStampies.size(), 1u);
    EXPECT_EQ(TheCurrentStamp->StampyName, QStringLiteral("Round Stamp with counter"));
    EXPECT_FALSE(DB::LoadStampPicFromDB(app, TheCurrentStamp->ID).isNull());
}

// CreateRoundStampy() only adds a row and returns its ID. The library and the current preset stay
// as they were, so a caller that wants to use the new preset has to bring it into the library
// itself.
TEST_F(PresetTableTest, RoundPresetIsInsertedOnly) {
    TheStampies = {Named(QStringLiteral("kept"), 1)};
    const qint64 id = CreateRoundStampy(app);
    ASSERT_GT(id, 0);
    EXPECT_EQ(TheStampies.size(), 1u);
    EXPECT_FALSE(TheCurrentStamp);
    Stampy round;
    ASSERT_EQ(round.SearchFromStampTable(app, id), 0);
    EXPECT_EQ(round.StampyName, QStringLiteral("Round Stamp with counter"));
    EXPECT_EQ(round.FinalPicSize, QStringLiteral("100 x 100"));
    EXPECT_TRUE(round.TextColor.isEmpty());
    EXPECT_TRUE(round.PicturePath.isEmpty());
    EXPECT_EQ(round.TheText, QStringLiteral("<Picture>\n\n<Counter>"));
}

} // namespace
