// The store of the presets' pictures and the resolution of picture references.

#include "StorageFixture.h"

namespace {

class PictureStoreTest : public StorageFixture {
protected:
    // The messages are cleared after the start, so that the tests count just those of their own
    // calls. The start also leaves preset 1 with a stored picture, which the update failure below
    // relies on.
    void SetUp() override {
        StorageFixture::SetUp();
        StartNew();
        messages().clear();
    }

    static QImage Filled(int w, int h, QColor colour) {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(colour);
        return picture;
    }

    // Counts the rows directly, because loading a picture would not reveal a second row for the
    // same id.
    qint64 RowsFor(qint64 id) {
        return db()
            .SQLSelect(QStringLiteral("select count(*) from ThePics where StampId = ?"), {id})
            ->IntegerValue(1);
    }
};

TEST_F(PictureStoreTest, StoreReplaceLoadDelete) {
    EXPECT_EQ(DB::SaveStampPicInDb(app, 50, Filled(6, 4, Qt::red)), 0);
    // A neighbour with another id, there to show that replacing and deleting 50 leaves other
    // pictures alone.
    EXPECT_EQ(DB::SaveStampPicInDb(app, 51, Filled(2, 2, Qt::green)), 0);
    EXPECT_EQ(DB::SaveStampPicInDb(app, 50, Filled(8, 3, Qt::blue)), 0);
    EXPECT_EQ(RowsFor(50), 1);
    const QImage loaded = DB::LoadStampPicFromDB(app, 50);
    // The second picture differs in both size and colour from the first, so 8 by 3 and blue
    // together prove a full replacement.
    EXPECT_EQ(loaded.size(), QSize(8, 3));
    EXPECT_EQ(loaded.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, 52).isNull());

    // The table allows two rows with one id. Deleting must remove both, not just the first it
    // finds.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("insert into ThePics (StampId) values (50)")));
    EXPECT_TRUE(DB::DeleteStampPicFromDB(app, 50));
    EXPECT_EQ(RowsFor(50), 0);
    EXPECT_EQ(RowsFor(51), 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(db().InTransaction());
}

// Every quit saves every preset with its picture: a picture stored as it is
// now is left alone, a changed one replaces it.
TEST_F(PictureStoreTest, APictureStoredAsItIsIsNotWrittenAgain) {
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("create table PicWrites (StampId integer)")));
    // The trigger notes updates and not inserts, so the first save of id 80 leaves the count at 0
    // and any later write adds one.
    ASSERT_TRUE(db().SQLExecute(
        QStringLiteral("create trigger note_update after update on ThePics begin insert into "
                       "PicWrites values (new.StampId); end")));
    const auto writes = [&] {
        return db().SQLSelect(QStringLiteral("select count(*) from PicWrites"))->IntegerValue(1);
    };
    ASSERT_EQ(DB::SaveStampPicInDb(app, 80, Filled(6, 4, Qt::red)), 0);
    // A new image object with the same pixels: what counts is the content, not whether it is the
    // same object.
    EXPECT_EQ(DB::SaveStampPicInDb(app, 80, Filled(6, 4, Qt::red)), 0);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(DB::SaveStampPicInDb(app, 80, Filled(6, 4, Qt::blue)), 0);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(DB::LoadStampPicFromDB(app, 80).pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(RowsFor(80), 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(db().InTransaction());
}

// A store that cannot select, insert or update says so with its own code
// and commits nothing.
TEST_F(PictureStoreTest, FailuresAreReportedNotCommitted) {
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger refuse_insert before insert on ThePics begin select raise(abort, 'no "
        "insert'); end")));
    // Id 60 has no row, so the save takes the insert path and meets the trigger.
    EXPECT_EQ(DB::SaveStampPicInDb(app, 60, Filled(2, 2, Qt::red)), DB::kPictureInsertFailed);
    EXPECT_EQ(messages().last(), QStringLiteral("no insert"));

    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger refuse_update before update on ThePics begin select raise(abort, 'no "
        "update'); end")));
    // Id 1 already has a row, so the save updates. The insert trigger is still in place, and the
    // different code shows that no insert was tried.
    EXPECT_EQ(DB::SaveStampPicInDb(app, 1, Filled(2, 2, Qt::red)), DB::kPictureUpdateFailed);
    EXPECT_EQ(messages().last(), QStringLiteral("no update"));

    ASSERT_TRUE(db().SQLExecute(QStringLiteral("alter table ThePics rename to Gone")));
    // With the table gone, the first step, looking for an existing row, fails and its code is
    // returned before any write.
    EXPECT_EQ(DB::SaveStampPicInDb(app, 1, Filled(2, 2, Qt::red)), DB::kPictureSelectFailed);
    EXPECT_FALSE(db().InTransaction());
}

// Reading and deleting on a store that cannot be reached report the
// database's message: no picture, nothing deleted, no transaction left open.
TEST_F(PictureStoreTest, UnreachableStoreIsReported) {
    // The delete trigger fires once for each row, so without a stored row the deletion would find
    // nothing to refuse.
    ASSERT_EQ(DB::SaveStampPicInDb(app, 70, Filled(2, 2, Qt::red)), 0);
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger keep_pics before delete on ThePics begin select raise(abort, 'kept'); "
        "end")));
    EXPECT_FALSE(DB::DeleteStampPicFromDB(app, 70));
    EXPECT_EQ(messages().value(0), QStringLiteral("kept"));
    // The picture must still be there: a refused deletion reports false and changes nothing.
    EXPECT_EQ(RowsFor(70), 1);
    EXPECT_FALSE(db().InTransaction());

    ASSERT_TRUE(db().SQLExecute(QStringLiteral("alter table ThePics rename to Gone")));
    messages().clear();
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, 70).isNull());
    // A null image is also the answer for an id without a picture. The message is what tells a
    // failure from a picture that was never stored.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(DB::DeleteStampPicFromDB(app, 70));
    EXPECT_EQ(messages().size(), 2);
    EXPECT_FALSE(db().InTransaction());
}

TEST_F(PictureStoreTest, ErrorTexts) {
    EXPECT_EQ(DB::DBErrors(-110), QStringLiteral("Unable to Update StampPic in DB"));
    EXPECT_EQ(DB::DBErrors(-111), QStringLiteral("Unable to Insert StampPic in DB"));
    EXPECT_EQ(DB::DBErrors(-112), QStringLiteral("Unable to Select StampPic in DB"));
    // Zero, the result of a successful save, and a code outside the list both give an empty text.
    EXPECT_TRUE(DB::DBErrors(0).isEmpty());
    EXPECT_TRUE(DB::DBErrors(-2).isEmpty());
}

TEST_F(PictureStoreTest, ReferencesResolve) {
    // Built-in names are found whatever their case, and each must come with an alpha channel.
    for (const char* name : {"marquillo", "VeltraneStamp", "ORLIVE", "orlive"}) {
        const QImage picture = DB::LoadThePicFromStamp(QString::fromLatin1(name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_TRUE(picture.hasAlphaChannel()) << name;
    }
    const QString file = QDir(home.path()).filePath(QStringLiteral("opaque.png"));
    // RGB32 has no alpha channel, so this covers a file that differs in format from the built-in
    // pictures.
    ASSERT_TRUE(Filled(5, 7, Qt::yellow).convertToFormat(QImage::Format_RGB32).save(file));
    const QImage fromFile = DB::LoadThePicFromStamp(file);
    EXPECT_EQ(fromFile.size(), QSize(5, 7));
    EXPECT_TRUE(DB::LoadThePicFromStamp(file + QStringLiteral(".missing")).isNull());
    // The same file was just read through its full path; its bare name must not find it.
    EXPECT_TRUE(DB::LoadThePicFromStamp(QStringLiteral("opaque.png")).isNull());
    EXPECT_TRUE(DB::LoadThePicFromStamp(QString()).isNull());
    const QString notPicture = QDir(home.path()).filePath(QStringLiteral("note.png"));
    QFile note(notPicture);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    // Closed before the load, so that the text is really on disk and the refusal is due to the
    // contents, not to an empty file.
    note.close();
    EXPECT_TRUE(DB::LoadThePicFromStamp(notPicture).isNull());
    EXPECT_TRUE(DB::IsBuiltInPictureName(QStringLiteral("veltranestamp")));
    // The whole reference has to be the name; a path that merely ends in it is treated as a file.
    EXPECT_FALSE(DB::IsBuiltInPictureName(QStringLiteral("/x/Marquillo")));
}

} // namespace
