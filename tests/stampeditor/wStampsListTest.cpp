// The editor's preset list: reordering, adding and removing presets, and
// the current preset that each leaves.

#include "StampEditorFixture.h"

#include "common/Strings.h"
#include "engine/Marquillo.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "stampeditor/AddRemoveButtons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Counts rows in the database itself, so a check sees a deletion that reached the table and not
// just TheStampies. The table and column names go in as text because an SQL placeholder binds
// values only; the id is bound.
int StoredRows(ProgramState& app, const char* table, const char* column, qint64 id) {
    auto rows = app.ZRDB->SQLSelect(
        QStringLiteral("select * from %1 where %2 = ?").arg(table, column), {id});
    return rows->RowCount();
}

// Gives the sort keys in library order: 0, 1, 2 and so on means that each key equals its preset's
// index, with no gap or duplicate.
QList<qint64> Orders() {
    QList<qint64> orders;
    for (const auto& preset : StampyModule::TheStampies)
        orders << preset->OrdreTri;
    return orders;
}

} // namespace

TEST_F(StampEditorTest, DraggingMovesThePresetAndMakesItCurrent) {
    struct Case {
        int from, to;
        QStringList order;
    };
    // The target is the index the row has once the move is done. Moving 4 to 1 takes P4 out and
    // puts it before P1; moving 1 to 4 leaves P1 last, behind P4. A drop on the same row, 2 to 2,
    // succeeds too and changes no order.
    for (const Case& c :
         {Case{4, 1, {"P0", "P4", "P1", "P2", "P3"}}, Case{1, 4, {"P0", "P2", "P3", "P4", "P1"}},
          Case{2, 2, {"P0", "P1", "P2", "P3", "P4"}}}) {
        // Each case needs a new window on a new library. With no window open yet this deletes
        // null, which does nothing.
        delete window.data();
        MakeLibrary(5);
        wStamps& editor = Editor();
        editor.LbStamp->selectRow(c.from);
        EXPECT_TRUE(editor.LbStamp_DragReorderRows(c.from, c.to));
        EXPECT_EQ(Names(), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(Orders(), (QList<qint64>{0, 1, 2, 3, 4}));
        // Compares the preset pointers, so an equal copy would not pass.
        EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, StampyModule::TheStampies[size_t(c.to)]);
        EXPECT_EQ(editor.TheCurrentStampInd, c.to);
        EXPECT_EQ(editor.LbStamp->item(c.to, 2)->text(), c.order.at(c.to));
    }
}

TEST_F(StampEditorTest, AddingAppendsAnUntitledPresetAndMakesItCurrent) {
    MakeLibrary(5);
    wStamps& editor = Editor();
    editor.AddRemoveButtons1_Add();
    // Stops here on failure, as the checks below read row 5 of the list.
    ASSERT_EQ(StampyModule::TheStampies.size(), 6u);
    // The reference stays on the same preset through the save below, which is how its new ID can
    // be read from it.
    const Stampy& added = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(&added, StampyModule::TheStampies.back().get());
    EXPECT_EQ(added.StampyName, Strings::kUntitled());
    EXPECT_EQ(added.FinalPicSize, StampySizesModule::BuiltInSizeArray.at(0));
    EXPECT_EQ(added.PictureScale, 100);
    EXPECT_EQ(added.TextSize, 11);
    EXPECT_EQ(editor.PMSize->currentText(), QStringLiteral("11"));
    EXPECT_TRUE(added.PicBorder);
    EXPECT_EQ(editor.LbStamp->item(5, 0)->text(), QStringLiteral("5"));
    // Until it is saved the preset has ID 0, and its row shows that.
    EXPECT_EQ(editor.LbStamp->item(5, 1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(editor.AddRemoveButtons1->RemoveEnabled());
    // The save gives it an ID, which its row then shows.
    editor.Event_Deactivate();
    EXPECT_GT(added.ID, 0);
    EXPECT_EQ(editor.LbStamp->item(5, 1)->text(), QString::number(added.ID));
}

TEST_F(StampEditorTest, RemovingDeletesRowsAndPicturesAndKeepsTheOrderDense) {
    MakeLibrary(5);
    // The IDs are read first, because removal shifts the indexes and takes these presets out of
    // the library.
    const qint64 id1 = StampyModule::TheStampies[1]->ID;
    const qint64 id3 = StampyModule::TheStampies[3]->ID;
    // Gives P3 a row in ThePics; without one, the last check would pass with no picture deleted.
    ASSERT_EQ(DB::SaveStampPicInDb(app, id3, QImage(4, 4, QImage::Format_RGB32)), 0);
    wStamps& editor = Editor();
    // Rows 1 and 3 selected while P0 stays current.
    editor.RefreshLBStamps = false;
    editor.LbStamp->clearSelection();
    // In this mode selectRow adds a row to the selection instead of replacing it, so rows 1 and 3
    // end up selected together.
    editor.LbStamp->setSelectionMode(QAbstractItemView::MultiSelection);
    editor.LbStamp->selectRow(1);
    editor.LbStamp->selectRow(3);
    editor.RefreshLBStamps = true;
    editor.AddRemoveButtons1_Remove();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), QStringLiteral("Do you really want to delete these 2 stamps ?"));
    EXPECT_EQ(Names(), (QStringList{"P0", "P2", "P4"}));
    EXPECT_EQ(Orders(), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->StampyName, QStringLiteral("P0"));
    EXPECT_EQ(StoredRows(app, "Stamps", "Id", id1), 0);
    EXPECT_EQ(StoredRows(app, "Stamps", "Id", id3), 0);
    EXPECT_EQ(StoredRows(app, "ThePics", "StampId", id3), 0);
}

TEST_F(StampEditorTest, RemovingIsRefusedForEveryRowAndCancelled) {
    MakeLibrary(2);
    wStamps& editor = Editor();
    editor.LbStamp->selectAll();
    editor.AddRemoveButtons1_Remove();
    // One alert in all: a selection of the whole list is refused outright, with no question to
    // confirm.
    EXPECT_EQ(alerts, QStringList{Strings::NoDeleteAllaStamps()});
    EXPECT_EQ(Names(), (QStringList{"P0", "P1"}));

    // The alerts pile up across calls, so the list is emptied to compare the second one alone.
    alerts.clear();
    alertAnswer = AlertModule::kCancelButton;
    editor.LbStamp->clearSelection();
    editor.LbStamp->selectRow(1);
    editor.AddRemoveButtons1_Remove();
    EXPECT_EQ(alerts, QStringList{Strings::kConfirmDeleteStampy()});
    EXPECT_EQ(Names(), (QStringList{"P0", "P1"}));
    // Selecting row 1 had made P1 current, and cancelling leaves it so.
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->StampyName, QStringLiteral("P1"));
}

TEST_F(StampEditorTest, RemovingTheFirstRowMakesTheNewFirstCurrent) {
    MakeLibrary(3);
    wStamps& editor = Editor();
    editor.LbStamp->selectRow(0);
    // P0 is current and goes, so the preset that moves up to index 0 takes its place and the name
    // field must follow.
    editor.AddRemoveButtons1_Remove();
    EXPECT_EQ(Names(), (QStringList{"P1", "P2"}));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->StampyName, QStringLiteral("P1"));
    EXPECT_EQ(editor.TFName->text(), QStringLiteral("P1"));
}

TEST_F(StampEditorTest, AddedThenSavedPresetIsRemovedFromTheDatabaseToo) {
    MakeLibrary(2);
    wStamps& editor = Editor();
    editor.AddRemoveButtons1_Add();
    editor.Event_Deactivate();
    const qint64 id = StampyModule_Shared::TheCurrentStamp->ID;
    // An ID of 0 would match no row and let the count below pass without a deletion.
    ASSERT_GT(id, 0);
    editor.AddRemoveButtons1_Remove();
    EXPECT_EQ(StoredRows(app, "Stamps", "Id", id), 0);
    Reload();
    EXPECT_EQ(Names(), (QStringList{"P0", "P1"}));
}

TEST_F(StampEditorTest, SelectingAPresetWithoutAPictureClearsThePreviousPicture) {
    MakeLibrary(2);
    Stampy& withPicture = *StampyModule::TheStampies[0];
    withPicture.PicturePath = QStringLiteral("Marquillo");
    ASSERT_EQ(withPicture.SaveToStampTable(app, false), 0);
    // Stores a picture under P0's ID, so that opening the editor on P0 fills the shared
    // Marquillo::ThePic.
    ASSERT_EQ(DB::SaveStampPicInDb(app, withPicture.ID, DB::LoadThePicFromStamp("Marquillo")), 0);
    wStamps& editor = Editor();
    EXPECT_FALSE(Marquillo::ThePic.isNull());
    editor.LbStamp->selectRow(1);
    EXPECT_TRUE(Marquillo::ThePic.isNull());
    EXPECT_EQ(app.Pref_StampyToUseID, StampyModule::TheStampies[1]->ID);
}

TEST_F(StampEditorTest, AnAddedPresetsRowIsScrolledIntoView) {
    MakeLibrary(40);
    wStamps& editor = Editor();
    editor.show();
    QTableWidget& list = *editor.LbStamp;
    list.scrollToTop();
    // A row counts as shown when its whole cell in column 0 lies inside the viewport; a partly cut
    // one does not.
    const auto shown = [&list](int row) {
        return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
    };
    ASSERT_FALSE(shown(39)); // the library is longer than the list
    editor.AddRemoveButtons1_Add();
    ASSERT_EQ(list.rowCount(), 41);
    EXPECT_TRUE(shown(40));
}
