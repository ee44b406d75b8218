// Preset files (export, import, hostile files) and the custom sizes defined
// from the editor.

#include "StampEditorFixture.h"
#include "TestFiles.h"

#include "common/Strings.h"
#include "platform/Folders.h"
#include "stampeditor/AddRemoveButtons.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Left half red (columns 0 to 9), right half blue (10 to 19), all opaque. The two halves differ so
// that a comparison also notices a mirrored picture or swapped colour channels, and PNG keeps the
// pixels exactly.
QImage TwoColourPicture() {
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

} // namespace

class StampEditorFilesTest : public StampEditorTest {
protected:
    // Starts again on an empty data folder: a new installation.
    void FreshInstallation() {
        // The order matters: the editor goes before the database and the modules it works on, and
        // the old database is let go before XDG_DATA_HOME points elsewhere, so that StartDatabase
        // opens a new one under otherHome. Deleting the window also clears the QPointer, and the
        // next Editor() call builds a new editor.
        delete window.data();
        app.ZRDB.reset();
        ResetProgramModules();
        qputenv("XDG_DATA_HOME", QFile::encodeName(otherHome.path()));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready);
        MakeLibrary(2);
    }
    // Holds the files that are exchanged. It lies apart from both data folders, so an exported
    // file outlives FreshInstallation.
    QTemporaryDir files;
    QTemporaryDir otherHome;
};

TEST_F(StampEditorFilesTest, ExportedPresetImportsIntoAnotherInstallationWithItsPicture) {
    MakeLibrary(1);
    Stampy& p = *StampyModule::TheStampies.front();
    p.StampyName = QStringLiteral("Exhibit");
    p.TheText = QStringLiteral("<Picture>Exhibit <Counter>");
    p.TextSize = 15;
    p.TextDiagonal = true;
    p.Counter = 41;
    p.CounterPrefix = QStringLiteral("No ");
    // The picture has to lie in the data folder to be exported; the next test shows that one from
    // elsewhere is left out.
    const QString pictureFile = QDir(platform::DataFolder()).filePath(p.StampyPicName());
    ASSERT_TRUE(TwoColourPicture().save(pictureFile, "PNG"));
    p.PicturePath = pictureFile;
    // Copied now, because FreshInstallation replaces the library that owns p, and p must not be
    // touched after it.
    const QString text = p.TheText;
    const QString exportFile = files.filePath(QStringLiteral("ExportStampy.txt"));
    nextSavePath = exportFile;
    Editor().BExport_Action();
    EXPECT_EQ(suggestedNames, QStringList{QStringLiteral("ExportStampy.txt")});
    const QByteArray bytes = ReadFile(exportFile);
    ASSERT_TRUE(bytes.startsWith("MarquilloStampy%%%1.1%%%"));

    FreshInstallation();
    nextPresetFile = exportFile;
    Editor().BImport_Action();
    // The two presets of the new library plus the imported one, which is added at the end and
    // becomes the current stamp.
    ASSERT_EQ(StampyModule::TheStampies.size(), 3u);
    const auto& imported = StampyModule::TheStampies.back();
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, imported);
    // Editor() is asked again instead of keeping a reference, so this reads whichever window
    // stands after the import.
    EXPECT_EQ(Editor().TFName->text(), QStringLiteral("Exhibit"));
    EXPECT_EQ(imported->StampyName, QStringLiteral("Exhibit"));
    EXPECT_EQ(imported->TheText, text);
    EXPECT_EQ(imported->TextSize, 15);
    EXPECT_TRUE(imported->TextDiagonal);
    EXPECT_EQ(imported->Counter, 41);
    EXPECT_EQ(imported->CounterPrefix, QStringLiteral("No "));
    // Read from the new database, whose installation never had the picture file: the pixels can
    // only have come inside the export. Both sides are brought to one format because QImage
    // compares images of different formats as unequal.
    const QImage stored = DB::LoadStampPicFromDB(app, imported->ID);
    EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32),
              TwoColourPicture().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(StampEditorFilesTest, ImportedPictureReferenceOutsideTheDataFolderBringsNoPicture) {
    MakeLibrary(1);
    const QString outside = files.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(TwoColourPicture().save(outside, "PNG"));
    Stampy& p = *StampyModule::TheStampies.front();
    p.PicturePath = outside;
    const QString file = files.filePath(QStringLiteral("preset.txt"));
    WriteFile(file, StampyModule::ExportFileText(p).toUtf8());
    // The path is dropped as soon as the text is made: NoPic stands in the picture's place, and
    // the file does not name outside.png.
    ASSERT_TRUE(ReadFile(file).contains("%%%0%%%NoPic%%%"));

    nextPresetFile = file;
    Editor().BImport_Action();
    ASSERT_EQ(StampyModule::TheStampies.size(), 2u);
    const auto& imported = StampyModule::TheStampies.back();
    EXPECT_TRUE(imported->PicturePath.isEmpty());
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, imported->ID).isNull());
}

TEST_F(StampEditorFilesTest, RefusedFilesStoreNothingAndLeaveTheEditorOpen) {
    MakeLibrary(2);
    const QStringList before = Names();
    // The right heading with nothing after it, another version number, and a text with no heading
    // at all.
    for (const QByteArray& content :
         {QByteArray("MarquilloStampy%%%1.1%%%"), QByteArray("MarquilloStampy%%%2.0%%%"),
          QByteArray("not a preset at all")}) {
        const QString file = files.filePath(QStringLiteral("bad.txt"));
        WriteFile(file, content);
        // Emptied on each round, so that the error found below belongs to this file and not to the
        // one before.
        app.messages.clear();
        nextPresetFile = file;
        Editor().BImport_Action();
        EXPECT_TRUE(app.messages.contains(Strings::ImportPrefFileError())) << content.data();
        EXPECT_EQ(Names(), before);
        // The QPointer turns null if the editor is deleted, so this fails if a refused import
        // closes it.
        EXPECT_TRUE(window);
    }
    // The names above came from memory. Reading the table again shows that no row was stored on
    // the way to the refusal.
    StampyModule_Shared::TheCurrentStamp.reset();
    ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
    EXPECT_EQ(Names(), before);
}

TEST_F(StampEditorFilesTest, ExportIsRefusedForATextThatTheFileCannotCarry) {
    MakeLibrary(1);
    // Fields in the file are set apart by %%%. A single percent sign is already enough for a
    // refusal, and in any case the target file must not be created.
    StampyModule::TheStampies.front()->TextFont = QStringLiteral("Odd%Font");
    const QString target = files.filePath(QStringLiteral("x.txt"));
    nextSavePath = target;
    Editor().BExport_Action();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(app.messages.size(), 1);
}

// A preset exported to the program's own database leaves it as it was.
TEST_F(StampEditorFilesTest, ExportIsRefusedOverTheProgramsDatabase) {
    MakeLibrary(1);
    const QString database = QDir(platform::DataFolder()).filePath(QStringLiteral("Marquillo.db"));
    // Makes sure that the path names the real database, as the comparison of its bytes below would
    // mean little without one.
    ASSERT_TRUE(QFile::exists(database));
    // Read after MakeLibrary has written its rows, so any later difference comes from the export.
    const QByteArray before = ReadFile(database);
    nextSavePath = database;
    Editor().BExport_Action();
    EXPECT_EQ(ReadFile(database), before);
    EXPECT_EQ(app.messages.size(), 1);
}

TEST_F(StampEditorFilesTest, LegacyImportRefreshesTheEditorInPlace) {
    MakeLibrary(1);
    // Never stored: it exists only to produce the text of the file.
    auto source = MakePreset(QStringLiteral("Legacy"), 5);
    const QString file = files.filePath(QStringLiteral("legacy.txt"));
    WriteFile(file, StampyModule::ExportFileText(*source).toUtf8());
    nextPresetFile = file;
    app.Pref_TextBold = true; // held in memory: never reloaded from the database
    // The reference is kept across the import on purpose. This import must refresh the same
    // window, since a replaced one would leave the reference dangling.
    wStamps& editor = Editor();
    ASSERT_TRUE(editor.BOldImport_Action());
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->StampyName, QStringLiteral("Legacy"));
    EXPECT_EQ(editor.TFName->text(), QStringLiteral("Legacy"));
    EXPECT_EQ(editor.LbStamp->rowCount(), 2);
}

// ---- Custom sizes ----

TEST_F(StampEditorTest, NewCustomSizeConfirmedBecomesThePresetsSize) {
    MakeLibrary(1);
    // Set before the size is chosen, because the fixture's hook runs it in place of the open
    // dialog. An empty function would leave the dialog unanswered.
    customSizeDialog = [](wCustomSize& dialog) {
        dialog.AddRemoveButtons1_Add();
        dialog.TEName->setText(QStringLiteral("Label 50"));
        dialog.TESizeW->setText(QStringLiteral("200"));
        // The width alone is not enough; the size can be confirmed once the height is there too.
        EXPECT_FALSE(dialog.BtnOK->isEnabled());
        dialog.TESizeH->setText(QStringLiteral("100"));
        EXPECT_TRUE(dialog.BtnOK->isEnabled());
        // Sizes are in points, 72 to the inch: 200 x 25.4 / 72 = 70.56.
        EXPECT_EQ(dialog.lWidthMm->text(), QStringLiteral("70.56 mm"));
        dialog.BtnOK_Action();
    };
    wStamps& editor = Editor();
    // The last entry of the list is no size of its own; choosing it opens the custom size dialog.
    editor.PMPicSize->setCurrentIndex(editor.PMPicSize->count() - 1);
    EXPECT_EQ(editor.PMPicSize->currentText(), QStringLiteral("Label 50"));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->FinalPicSize, QStringLiteral("Label 50"));
    EXPECT_EQ(StampySizesModule::TamponWidth, 200);
    EXPECT_EQ(StampySizesModule::TamponHeight, 100);
    EXPECT_EQ(editor.LbStamp->item(0, 3)->text(), QStringLiteral("Label 50"));
}

TEST_F(StampEditorTest, CustomSizesBreakingTheRulesCannotBeConfirmed) {
    struct Case {
        const char* name;
        const char* width;
        const char* height;
        bool ok;
    };
    // Sides run from 1 to 14400, both ends included: 0 and 14401 are refused. A name may not be
    // empty, may not be "Custom", and may not repeat a built-in size in other letter case, as "a4"
    // does.
    const Case cases[] = {{"Card", "300", "150", true},    {"Card", "99999999", "150", false},
                          {"a4", "300", "200", false},     {"Custom", "300", "200", false},
                          {"Card", "0", "150", false},     {"Card", "14400", "14400", true},
                          {"Card", "14401", "150", false}, {"", "300", "150", false}};
    for (const Case& c : cases) {
        // The dialog works on this shared list, so a "Card" left from an earlier case would make
        // the next one a duplicate and refuse it for the wrong reason. It is emptied before the
        // dialog is built from it.
        StampySizesModule::CustomSizesArray.clear();
        wCustomSize dialog;
        dialog.AddRemoveButtons1_Add();
        dialog.TEName->setText(QString::fromUtf8(c.name));
        dialog.TESizeW->setText(QString::fromUtf8(c.width));
        dialog.TESizeH->setText(QString::fromUtf8(c.height));
        EXPECT_EQ(dialog.BtnOK->isEnabled(), c.ok) << c.name << " " << c.width << "x" << c.height;
    }
    // Two sizes of one name, ignoring case: refused as soon as one is touched,
    // and a stored list like that cannot be confirmed as it is.
    StampySizesModule::CustomSizesArray.clear();
    // Added directly to the list, past the dialog's checks, to stand for a stored list that
    // already holds the clash.
    StampySizesModule::CreateCustomSize(QStringLiteral("Label"), 10, 10);
    StampySizesModule::CreateCustomSize(QStringLiteral("label"), 20, 20);
    wCustomSize dialog;
    EXPECT_FALSE(dialog.BtnOK->isEnabled());
}

TEST_F(StampEditorTest, CancelPutsTheSizesBackAsTheyWere) {
    StampySizesModule::CreateCustomSize(QStringLiteral("A"), 10, 20);
    StampySizesModule::CreateCustomSize(QStringLiteral("B"), 30, 40);
    MakeLibrary(1);
    // Changed before the editor is built, so that it opens on A4 and has a size to return to.
    StampyModule::TheStampies.front()->FinalPicSize = QStringLiteral("A4");
    // Renames A, changes its width and adds a row. These edits reach the shared list as they are
    // made, so Cancel has to undo all three.
    customSizeDialog = [](wCustomSize& dialog) {
        dialog.LbSize->selectRow(0);
        dialog.TEName->setText(QStringLiteral("C"));
        dialog.TESizeW->setText(QStringLiteral("99"));
        dialog.AddRemoveButtons1_Add();
        dialog.BtnCancel_Action();
    };
    wStamps& editor = Editor();
    editor.PMPicSize->setCurrentIndex(editor.PMPicSize->count() - 1);
    const auto& sizes = StampySizesModule::CustomSizesArray;
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0]->TheName, QStringLiteral("A"));
    EXPECT_EQ(sizes[0]->TheWidth, 10);
    EXPECT_EQ(sizes[1]->TheName, QStringLiteral("B"));
    // Choosing the last entry moved the list away from A4; after Cancel it must show the preset's
    // size again.
    EXPECT_EQ(editor.PMPicSize->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->FinalPicSize, QStringLiteral("A4"));
}

TEST_F(StampEditorTest, RemovingEveryCustomSizeGoesBackToTheBuiltInSizeOrTheFirst) {
    StampySizesModule::CreateCustomSize(QStringLiteral("A"), 10, 20);
    MakeLibrary(1);
    StampyModule::TheStampies.front()->FinalPicSize = QStringLiteral("A");
    // Removes the only custom size, the one the preset uses, and confirms the empty list.
    customSizeDialog = [](wCustomSize& dialog) {
        dialog.LbSize->selectRow(0);
        dialog.AddRemoveButtons1_Remove();
        dialog.BtnOK_Action();
    };
    wStamps& editor = Editor();
    editor.PMPicSize->setCurrentIndex(editor.PMPicSize->count() - 1);
    EXPECT_TRUE(StampySizesModule::CustomSizesArray.empty());
    // "A" is not a built-in name either, so the preset falls back to the first entry, and its
    // stored name changes with it instead of naming a size that is gone.
    EXPECT_EQ(editor.PMPicSize->currentIndex(), 0);
    EXPECT_EQ(StampySizesModule::TamponWidth, 100);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->FinalPicSize,
              StampySizesModule::BuiltInSizeArray.at(0));
}

TEST_F(StampEditorTest, CustomSizeDialogOpensQuietAndFollowsTheTypedSizes) {
    StampySizesModule::CreateCustomSize(QStringLiteral("A"), 10, 20);
    StampySizesModule::CreateCustomSize(QStringLiteral("B"), 595, 842);
    StampySizesModule::CreateCustomSize(QStringLiteral("C"), 30, 40);
    wCustomSize dialog;
    ASSERT_EQ(dialog.LbSize->rowCount(), 3);
    EXPECT_EQ(dialog.LbSize->item(1, 1)->text(), QStringLiteral("595"));
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
    EXPECT_TRUE(dialog.AddRemoveButtons1->AddEnabled());
    // Nothing is selected yet, so there is no row to remove.
    EXPECT_FALSE(dialog.AddRemoveButtons1->RemoveEnabled());
    // Typing before any row is chosen changes nothing.
    dialog.TESizeW->setText(QStringLiteral("35"));
    // isHidden tells of the label's own state. isVisible would be false here in any case, because
    // the dialog is never shown.
    EXPECT_TRUE(dialog.lWidthMm->isHidden());
    // Selecting a row fills the fields from it, and from here on typing changes that row.
    dialog.LbSize->selectRow(1);
    EXPECT_EQ(dialog.TEName->text(), QStringLiteral("B"));
    EXPECT_TRUE(dialog.AddRemoveButtons1->RemoveEnabled());
    // The table keeps the text as typed, while the list holds the number 595; the length follows
    // the number: 595 x 25.4 / 72 = 209.90.
    dialog.TESizeW->setText(QStringLiteral("0595"));
    EXPECT_EQ(dialog.lWidthMm->text(), QStringLiteral("209.90 mm"));
    EXPECT_FALSE(dialog.lWidthMm->isHidden());
    EXPECT_EQ(dialog.LbSize->item(1, 1)->text(), QStringLiteral("0595"));
    EXPECT_EQ(StampySizesModule::CustomSizesArray[1]->TheWidth, 595);
    dialog.TEName->setText(QStringLiteral("a"));
    EXPECT_FALSE(dialog.BtnOK->isEnabled()); // "a" and "A"
    // Confirming becomes possible again as soon as the names differ.
    dialog.TEName->setText(QStringLiteral("B2"));
    EXPECT_TRUE(dialog.BtnOK->isEnabled());
}
