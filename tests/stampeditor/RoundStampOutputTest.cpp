// The seal out of the designer: "Save Picture" and "Use the picture".

#include "RoundStampFixture.h"

#include "controls/BevelButton.h"
#include "model/StampyModule_Shared.h"
#include "platform/Folders.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "stampeditor/RoundStampModule.h"
#include "stampeditor/wStamps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// A table name cannot be bound as an SQL parameter, so it is put into the text. Columns are
// numbered from 1, and count(*) gives one row even for an empty table.
qint64 Count(platform::SqlDatabase& db, const QString& table) {
    return db.SQLSelect(QStringLiteral("select count(*) from %1").arg(table))->IntegerValue(1);
}

// QImage treats pictures of different formats as unequal even when they look alike. Bringing both
// sides to one format leaves just the pixels to compare.
QImage Argb(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The filter takes files alone, so a folder with a matching name is not counted.
QStringList PictureFiles() {
    return QDir(platform::DataFolder()).entryList({QStringLiteral("Stampy_*.png")}, QDir::Files);
}

} // namespace

TEST_F(RoundStampTest, SavePictureWritesTheSealAtZoomFour) {
    SetZoom(QStringLiteral("2"));
    wRoundStamp& w = Designer();
    // Kept to show at the end that exporting at zoom 4 leaves the seal on screen, drawn at zoom 2,
    // as it was.
    const QImage shown = w.TextPic;
    nextSavePath = QDir(home.path()).filePath(QStringLiteral("seal.png"));
    w.BSave->click();
    EXPECT_EQ(suggestedNames, QStringList{QStringLiteral("Mon cachet.png")});
    const QImage saved(*nextSavePath);
    ASSERT_EQ(saved.size(), QSize(600, 600));
    EXPECT_TRUE(IsRed(saved.pixel(300, 30)));
    EXPECT_TRUE(IsRed(saved.pixel(300, 120)));
    // No centre picture was chosen, so the middle must reach the file transparent, not filled with
    // a background.
    EXPECT_EQ(qAlpha(saved.pixel(300, 300)), 0);
    EXPECT_EQ(Argb(saved), Argb(w.ExportPicture()));
    // The raw pixels would take 600 x 600 x 4 bytes, about 1.4 MB, so this limit holds only if the
    // picture is compressed.
    EXPECT_LT(QFileInfo(*nextSavePath).size(), 200 * 1024);
    EXPECT_EQ(w.PMZoom->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.TextPic, shown);
}

TEST_F(RoundStampTest, SavePictureCancelledOrFailingWritesNothing) {
    wRoundStamp& w = Designer();
    // An empty optional is the answer of a cancelled save dialog: no file and no message.
    nextSavePath.reset();
    w.BSave->click();
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("*.png")}).isEmpty());
    EXPECT_TRUE(app.messages.isEmpty());
    // The folder "missing" does not exist, so the write fails; the user must be told which path it
    // was.
    nextSavePath = QDir(home.path()).filePath(QStringLiteral("missing/seal.png"));
    w.BSave->click();
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains(*nextSavePath));
    EXPECT_FALSE(QFileInfo::exists(*nextSavePath));
}

TEST_F(RoundStampTest, UseThePictureMakesTheCurrentPreset) {
    StartDatabase();
    ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
    // Drops what starting and loading may have reported, so that the check after the click sees
    // that click alone.
    app.messages.clear();
    // The real stamp editor, open when the user clicks.
    RoundStampHooks::RestoreDefaults();
    // With the default hooks back in place, the fixture's editor counters no longer move; the test
    // looks at the real window instead.
    RoundStampHooks::Editor().Show(app, app);
    // A QPointer becomes null when its window is destroyed, which is how the closing is noticed
    // below.
    QPointer<wStamps> before = wStamps::existing();
    ASSERT_TRUE(before);
    SetZoom(QStringLiteral("2"));
    wRoundStamp& w = Designer();
    const qint64 rowsBefore = Count(*app.ZRDB, QStringLiteral("Stamps"));
    w.BUse->click();
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    EXPECT_EQ(Count(*app.ZRDB, QStringLiteral("Stamps")), rowsBefore + 1);
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->StampyName, QStringLiteral("Round Stamp with counter"));
    EXPECT_EQ(app.Pref_StampyToUseID, current->ID);
    // The file is named after the preset's ID, so the name can be formed only once the ID is
    // known.
    const QString file =
        QDir(platform::DataFolder()).filePath(QStringLiteral("Stampy_%1.png").arg(current->ID));
    EXPECT_EQ(current->PicturePath, file);
    const QImage written(file);
    const QImage stored = DB::LoadStampPicFromDB(app, current->ID);
    ASSERT_EQ(written.size(), QSize(600, 600));
    // The picture is kept twice, as a file and in the database, and both must hold the same
    // pixels.
    EXPECT_EQ(Argb(stored), Argb(written));
    EXPECT_TRUE(IsRed(written.pixel(300, 30))); // drawn at zoom 4
    // The editor closed (saving its library) and came back on the new preset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window given to deleteLater goes when its deferred delete event is delivered. No event
    // loop runs here, so those events are sent by hand before this check.
    EXPECT_FALSE(before);
    QPointer<wStamps> editor = wStamps::existing();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->TFName->text(), QStringLiteral("Round Stamp with counter"));
    // Its row is the one selected.
    const QList<QTableWidgetItem*> selected = editor->LbStamp->selectedItems();
    // first() must not be called on an empty list, so the test stops here when no row is selected.
    ASSERT_FALSE(selected.isEmpty());
    // Column 1 of the table holds the preset's ID.
    EXPECT_EQ(editor->LbStamp->item(selected.first()->row(), 1)->text(),
              QString::number(current->ID));
    EXPECT_EQ(w.PMZoom->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.Zoom, 2);
    // The point (300, 30) at zoom 4 is (150, 15) at zoom 2. Centring a 300-pixel seal in 600
    // pixels adds 150 both ways, which gives (300, 165).
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 165))); // still shown at zoom 2

    // A second click makes a second preset of its own.
    w.BUse->click();
    // The base name is "Stampy_" and the ID; skipping those seven characters leaves the first
    // preset's number, which the second must not reuse.
    EXPECT_NE(StampyModule_Shared::TheCurrentStamp->ID,
              QFileInfo(file).baseName().mid(7).toLongLong());
    EXPECT_EQ(PictureFiles().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(wStamps::existing());
    EXPECT_EQ(wStamps::existing()->TFName->text(), QStringLiteral("Round Stamp with counter"));
    // The fixture deletes just the designer, so the real editor is removed here before the program
    // state it was opened with goes.
    delete wStamps::existing();
}

TEST_F(RoundStampTest, UseThePictureStopsWhenThePresetCannotBeMade) {
    StartDatabase();
    // The trigger makes the database refuse every new row in Stamps, which fails the first step of
    // making a preset.
    ASSERT_TRUE(app.ZRDB->SQLExecute(QStringLiteral("create trigger refuse before insert on Stamps "
                                                    "begin select raise(abort, 'refused'); end")));
    app.messages.clear();
    SetZoom(QStringLiteral("2"));
    wRoundStamp& w = Designer();
    // Counted after the start, as the tables need not be empty then.
    const qint64 rows = Count(*app.ZRDB, QStringLiteral("Stamps"));
    const qint64 pictures = Count(*app.ZRDB, QStringLiteral("ThePics"));
    w.BUse->click();
    EXPECT_TRUE(app.messages.contains(RoundStampModule::kStampNotCreated()))
        << app.messages.join('\n').toStdString();
    // A refused preset must leave nothing behind: no row, no stored picture, no file and no
    // current stamp. The editor is not opened, and the zoom returns to the user's choice.
    EXPECT_EQ(Count(*app.ZRDB, QStringLiteral("Stamps")), rows);
    EXPECT_EQ(Count(*app.ZRDB, QStringLiteral("ThePics")), pictures);
    EXPECT_TRUE(PictureFiles().isEmpty());
    EXPECT_FALSE(StampyModule_Shared::TheCurrentStamp);
    EXPECT_EQ(editorShows, 0);
    EXPECT_EQ(w.PMZoom->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.Zoom, 2);
}

TEST_F(RoundStampTest, AFailedPictureStoreIsReportedAndThePresetMade) {
    StartDatabase();
    // Here only the picture table refuses rows. That is reported but does not stop the work: the
    // preset and its file are made and the editor is shown once.
    ASSERT_TRUE(
        app.ZRDB->SQLExecute(QStringLiteral("create trigger refuse before insert on ThePics begin "
                                            "select raise(abort, 'refused'); end")));
    app.messages.clear();
    Designer().BUse->click();
    EXPECT_TRUE(app.messages.contains(QStringLiteral("Unable to Insert StampPic in DB")))
        << app.messages.join('\n').toStdString();
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    ASSERT_TRUE(current);
    EXPECT_TRUE(QFileInfo::exists(current->PicturePath));
    EXPECT_EQ(editorShows, 1);
}

TEST_F(RoundStampTest, AFailedPictureFileLeavesNoPathToIt) {
    StartDatabase();
    // Folders where the picture files would go: no file can take their place.
    for (int id = 1; id <= 40; ++id)
        QDir(platform::DataFolder()).mkdir(QStringLiteral("Stampy_%1.png").arg(id));
    // The folders cover IDs 1 to 40 because the new preset's ID is not known beforehand; one above
    // 40 would find its file name free.
    app.messages.clear();
    Designer().BUse->click();
    ASSERT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
    EXPECT_TRUE(app.messages[0].startsWith(RoundStampModule::kPictureNotSaved()));
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    ASSERT_TRUE(current);
    // The path is left empty so that the preset does not point to a file that was not written. The
    // copy in the database is still there to load.
    EXPECT_TRUE(current->PicturePath.isEmpty());
    EXPECT_FALSE(DB::LoadStampPicFromDB(app, current->ID).isNull());
}
