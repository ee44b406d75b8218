// Row sets: the cursor, fields by position and name, value conversions (NULL
// as empty), pictures, and editing rows in place.

#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::RowSet;
using platform::SqlDatabase;

namespace {

// Each test gets its own new database file holding one empty table, fills it with SQLExecute and
// checks what the row sets from SQLSelect give back. A row set starts on its first row, and field
// positions count from 1 in the order of the select list: `select *` gives Id 1, I 2, D 3, B 4, S
// 5 and P 6, while a narrower select numbers its fields anew. Edits go through Edit, SetValue and
// Update in that order, and a second select then reads what was really stored.
class SqlRowSetTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a missing table.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.CreateDatabaseFile(dir.filePath(QStringLiteral("rows.db")), "k"));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral(
            "create table R ( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT, I integer, D double,"
            " B boolean, S varchar, P varchar)")));
    }

    // Declared before `db` so that it is destroyed after it: the database object goes first, then
    // the folder with its file.
    QTemporaryDir dir;
    SqlDatabase db;
};

TEST_F(SqlRowSetTest, CursorWalksTheRows) {
    for (int i = 0; i < 3; ++i)
        db.SQLExecute(QStringLiteral("insert into R (I) values (?)"), {i * 10});
    auto rows = db.SQLSelect(QStringLiteral("select * from R order by Id"));
    EXPECT_EQ(rows->RowCount(), 3);
    EXPECT_EQ(rows->FieldCount(), 6);
    EXPECT_EQ(rows->FieldName(2), QStringLiteral("I"));
    // The lower-case "s" finds column S, so names match without regard to case.
    EXPECT_EQ(rows->FieldPosition(QStringLiteral("s")), 5);
    QList<qint64> seen;
    // There is no MoveNext before the first read; one would skip the row that holds 0.
    for (; !rows->AfterLastRow(); rows->MoveNext())
        seen << rows->IntegerValue(2);
    EXPECT_EQ(seen, (QList<qint64>{0, 10, 20}));
    // Past the end the value is null, not the last row's 20.
    EXPECT_TRUE(rows->Value(2).isNull());
}

TEST_F(SqlRowSetTest, NullReadsAsEmpty) {
    // The insert leaves out D, B, S and P, which then default to NULL, so this one row serves all
    // the readers below.
    db.SQLExecute(QStringLiteral("insert into R (I) values (NULL)"));
    auto rows = db.SQLSelect(QStringLiteral("select * from R"));
    // Only IsNull tells NULL from a stored 0; IntegerValue gives 0 for both.
    EXPECT_TRUE(rows->IsNull(2));
    EXPECT_EQ(rows->IntegerValue(QStringLiteral("I")), 0);
    EXPECT_EQ(rows->DoubleValue(QStringLiteral("D")), 0.0);
    EXPECT_FALSE(rows->BooleanValue(QStringLiteral("B")));
    EXPECT_EQ(rows->StringValue(QStringLiteral("S")), QString());
    EXPECT_TRUE(rows->PictureValue(QStringLiteral("P")).isNull());
    EXPECT_TRUE(rows->Value(QStringLiteral("NoSuchField")).isNull());
}

// Booleans are stored as numbers and as the texts "true"/"false"; every form
// reads back.
TEST_F(SqlRowSetTest, BooleanForms) {
    const struct {
        QVariant stored;
        bool expected;
    } cases[] = {{QStringLiteral("true"), true},
                 {QStringLiteral("TRUE"), true},
                 {QStringLiteral("1"), true},
                 {qint64(1), true},
                 {true, true},
                 {qint64(0), false},
                 {false, false},
                 {QStringLiteral("false"), false},
                 {QStringLiteral("0"), false},
                 {QStringLiteral(""), false},
                 {QVariant(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Leaves the next insert as the sole row, so the row set's first row is this case's.
        db.SQLExecute(QStringLiteral("delete from R"));
        db.SQLExecute(QStringLiteral("insert into R (B) values (?)"), {c.stored});
        auto rows = db.SQLSelect(QStringLiteral("select B from R"));
        EXPECT_EQ(rows->BooleanValue(1), c.expected);
    }
}

TEST_F(SqlRowSetTest, NumbersAndTextConvert) {
    // -9000000000 does not fit in 32 bits, so a narrowing anywhere on the way would show.
    db.SQLExecute(QStringLiteral("insert into R (I, D, S) values (?, ?, ?)"),
                  {qint64(-9000000000), 17.25, QStringLiteral("Pièces ")});
    auto rows = db.SQLSelect(QStringLiteral("select * from R"));
    EXPECT_EQ(rows->IntegerValue(2), -9000000000LL);
    EXPECT_DOUBLE_EQ(rows->DoubleValue(3), 17.25);
    EXPECT_EQ(rows->IntegerValue(3), 17);
    EXPECT_EQ(rows->StringValue(2), QStringLiteral("-9000000000"));
    EXPECT_EQ(rows->StringValue(5), QStringLiteral("Pièces "));
    // The leading number is read and its fraction cut, not rounded: 12.9 gives 12. Text with no
    // leading number gives 0.
    EXPECT_EQ(RowSet::AsInteger(QStringLiteral("12.9abc")), 12);
    EXPECT_EQ(RowSet::AsInteger(QStringLiteral("abc")), 0);
}

TEST_F(SqlRowSetTest, PicturesAreStoredAsPng) {
    // Unequal sides and a half-transparent colour make swapped dimensions or a lost alpha channel
    // show.
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 128));
    db.SQLExecute(QStringLiteral("insert into R (P) values (?)"), {picture});
    auto rows = db.SQLSelect(QStringLiteral("select P from R"));
    EXPECT_TRUE(rows->Value(1).toByteArray().startsWith("\x89PNG"));
    const QImage back = rows->PictureValue(1);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixel(3, 2), picture.pixel(3, 2));

    // Bytes that decode to no image read as a null picture, as NULL does.
    db.SQLExecute(QStringLiteral("update R set P = ?"), {QByteArray("not a picture")});
    EXPECT_TRUE(db.SQLSelect(QStringLiteral("select P from R"))->PictureValue(1).isNull());
}

TEST_F(SqlRowSetTest, EditUpdatesOnlyTheCurrentRow) {
    db.SQLExecute(QStringLiteral("insert into R (I, S) values (1, 'a')"));
    db.SQLExecute(QStringLiteral("insert into R (I, S) values (2, 'b')"));
    // The table is new, so the second insert got Id 2.
    auto rows = db.SQLSelect(QStringLiteral("select * from R where Id = ?"), {2});
    rows->Edit();
    EXPECT_TRUE(rows->SetValue(2, qint64(20)));
    // The apostrophe would end a quoted SQL literal, so this checks that the text arrives whole.
    EXPECT_TRUE(rows->SetValue(QStringLiteral("S"), QStringLiteral("it's")));
    EXPECT_TRUE(rows->SetValue(QStringLiteral("B"), true));
    // A refused field does not spoil the edit: the Update below still succeeds.
    EXPECT_FALSE(rows->SetValue(QStringLiteral("Missing"), 1));
    ASSERT_TRUE(rows->Update()) << db.ErrorMessage().toStdString();

    auto all = db.SQLSelect(QStringLiteral("select I, S, B from R order by Id"));
    // The first row must keep its values; an update without a row condition would change it too.
    EXPECT_EQ(all->IntegerValue(1), 1);
    EXPECT_EQ(all->StringValue(2), QStringLiteral("a"));
    all->MoveNext();
    EXPECT_EQ(all->IntegerValue(1), 20);
    EXPECT_EQ(all->StringValue(2), QStringLiteral("it's"));
    EXPECT_TRUE(all->BooleanValue(3));
}

TEST_F(SqlRowSetTest, UpdateNeedsEditModeAndARow) {
    auto none = db.SQLSelect(QStringLiteral("select * from R"));
    // With no row to stand on, Edit does not help: setting and updating both fail.
    none->Edit();
    EXPECT_FALSE(none->SetValue(2, 1));
    EXPECT_FALSE(none->Update());

    db.SQLExecute(QStringLiteral("insert into R (I) values (1)"));
    auto rows = db.SQLSelect(QStringLiteral("select * from R"));
    EXPECT_FALSE(rows->SetValue(2, 5)); // not in edit mode
    // This row has an Id field but comes from no table, so Update has nothing to write to and
    // leaves an error on the database.
    auto joined = db.SQLSelect(QStringLiteral("select 1 as Id, 2 as X"));
    joined->Edit();
    joined->SetValue(2, 3);
    EXPECT_FALSE(joined->Update());
    EXPECT_TRUE(db.Error());
}

TEST_F(SqlRowSetTest, DeleteRecordRemovesTheCurrentRow) {
    db.SQLExecute(QStringLiteral("insert into R (I) values (1)"));
    db.SQLExecute(QStringLiteral("insert into R (I) values (2)"));
    // Picks the second row, so deleting the table's first row, or all of them, would fail the
    // checks below.
    auto rows = db.SQLSelect(QStringLiteral("select * from R where I = 2"));
    ASSERT_TRUE(rows->DeleteRecord());
    auto left = db.SQLSelect(QStringLiteral("select I from R"));
    ASSERT_EQ(left->RowCount(), 1);
    EXPECT_EQ(left->IntegerValue(1), 1);
}

} // namespace
