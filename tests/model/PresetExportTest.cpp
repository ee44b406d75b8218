// The preset export record and the import of preset files: the record of a
// known preset byte for byte, imports that store what the record says, files
// that are refused and leave nothing behind, and the shipped presets.

#include "../storage/StorageFixture.h"

#include "common/CounterRange.h"
#include "model/OBIR.h"

#include <QFileInfo>

namespace {

using namespace StampyModule;

// Fields are found by position, counted from 0: the ID is 0, the name 1, the counter 4, the font
// 22, the picture's byte count 33 and its data 34, the end marker 35, the number of sizes 37, and
// a size's name, width and height 38 to 40. Free text such as the name travels as Base64; numbers,
// flags, colours and the font are written as they are.
const QString kKnownRecord = QStringLiteral(
    "7%%%RXhoaWJpdA==%%%False%%%%%%12%%%True%%%QS0=%%%%%%1%%%QTQ=%%%2%%%&h00FFFFFF%%%True%%%"
    "&h00000000%%%False%%%%%%17.5%%%2%%%True%%%&h00FF0000%%%False%%%False%%%Helvetica%%%False%%%"
    "16%%%False%%%PENvdW50ZXI+%%%0%%%False%%%True%%%1%%%-20%%%20%%%0%%%NoPic%%%EndStampy%%%"
    "CustomSizes%%%0%%%%%%%%%%%%");

// Members not set here keep the defaults of Stampy, and the record shows those too, such as the
// "False" of BKColorOn in field 2. A changed default therefore breaks the byte for byte test.
Stampy KnownPreset() {
    Stampy s;
    s.ID = 7;
    s.StampyName = QStringLiteral("Exhibit");
    s.Counter = 12;
    s.CounterAutoIncrement = true;
    s.CounterPrefix = QStringLiteral("A-");
    s.DateSetting = 1;
    s.FinalPicSize = QStringLiteral("A4");
    s.PicAlignement = 2;
    s.PicBKColor = QStringLiteral("&h00FFFFFF");
    s.PicBorder = true;
    s.PicBorderColor = QStringLiteral("&h00000000");
    s.PictureScale = 17.5;
    s.TextAlignement = 2;
    s.TextBold = true;
    s.TextColor = QStringLiteral("&h00FF0000");
    s.TextFont = QStringLiteral("Helvetica");
    s.TextSize = 16;
    s.TheText = QStringLiteral("<Counter>");
    s.DocListParPage = true;
    s.DocListPositionInd = 1;
    s.DocListX = -20;
    s.DocListY = 20;
    return s;
}

// Empty parts are kept by split, which the fixed positions rely on: an unset field still takes its
// place. The separator that ends a record yields one more, empty, field.
QStringList Fields(const QString& record) {
    return record.split(QStringLiteral("%%%"));
}

class PresetExportTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        StartNew();
        // The sizes and presets of the new database are loaded before each test, since the imports
        // look sizes up and append to the library in memory. The messages of the start are then
        // dropped, so a test sees its own alone.
        ASSERT_TRUE(StampySizesModule::LoadCustomSize(app));
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
        messages().clear();
    }

    // Everything an import could leave behind.
    QString Traces() {
        // Rows, pictures and files are counted on disk, sizes in memory. These are counts, not
        // contents: a test compares the text from before an import with the one after it.
        return QStringLiteral("%1 rows, %2 pictures, %3 files, %4 sizes")
            .arg(Count(QStringLiteral("Stamps")))
            .arg(Count(QStringLiteral("ThePics")))
            .arg(QDir(DataFolder()).entryList({QStringLiteral("Stampy_*")}).size())
            .arg(StampySizesModule::CustomSizesArray.size());
    }

    // The preset is read back from the table, not taken from the object that was imported, so a
    // test sees what was really stored. The search returns 0 when it finds the row.
    Stampy Stored(qint64 id) {
        Stampy s;
        EXPECT_EQ(s.SearchFromStampTable(app, id), 0);
        return s;
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        // The local QFile closes when the function returns, so the bytes are on disk before a
        // caller opens the path.
        const QString path = QDir(home.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(PresetExportTest, KnownPresetRecordByteForByte) {
    EXPECT_EQ(KnownPreset().ExportOneStampy(), kKnownRecord);
    const QString file = ExportFileText(KnownPreset());
    EXPECT_EQ(file, QStringLiteral("MarquilloStampy%%%1.1%%%") + kKnownRecord);
    // The header adds 2 fields to the record's 42. The last one is the empty part after the
    // closing separator.
    EXPECT_EQ(Fields(file).size(), 44);
    EXPECT_TRUE(Fields(file).last().isEmpty());
}

TEST_F(PresetExportTest, CustomSizeSection) {
    StampySizesModule::CreateCustomSize(QStringLiteral("Label 50x20"), 200, 100);
    StampySizesModule::CreateCustomSize(QStringLiteral("B5"), 1, 1);
    Stampy s = KnownPreset();
    // The name differs from the created size by its case alone and still finds it. The section
    // then holds the count 1, the name, the width 200 and the height 100.
    s.FinalPicSize = QStringLiteral("label 50x20");
    EXPECT_TRUE(s.ExportOneStampy().endsWith(
        QStringLiteral("EndStampy%%%CustomSizes%%%1%%%TGFiZWwgNTB4MjA=%%%200%%%100%%%")));
    s.FinalPicSize = QStringLiteral("b5"); // built-in wins
    EXPECT_TRUE(s.ExportOneStampy().endsWith(QStringLiteral("CustomSizes%%%0%%%%%%%%%%%%")));
}

// A "%" in a field written as it is would shift every later field.
TEST_F(PresetExportTest, PercentInPlainTextIsNotExported) {
    Stampy s = KnownPreset();
    // The font is a plain field, so its "%%%" would read as a separator. The export gives an empty
    // text then, with no header either. The name below may hold a "%", because it is written in
    // Base64, whose alphabet has none.
    s.TextFont = QStringLiteral("Odd%%%Font");
    EXPECT_TRUE(s.ExportOneStampy().isEmpty());
    EXPECT_TRUE(ExportFileText(s).isEmpty());
    s = KnownPreset();
    s.StampyName = QStringLiteral("100% sure");
    EXPECT_FALSE(s.ExportOneStampy().isEmpty());
}

TEST_F(PresetExportTest, ImportStoresTheRecordUnderANewId) {
    Stampy imported;
    // The sort order is not part of the record. It is set on the object before the import and must
    // come through to the table.
    imported.OrdreTri = 9;
    ASSERT_TRUE(imported.ImportStampyFromString(app, Fields(kKnownRecord)));
    EXPECT_NE(imported.ID, 7);
    Stampy stored = Stored(imported.ID);
    EXPECT_EQ(stored.OrdreTri, 9);
    // The ID is the first field of the record and the import gave a new one. With 7 put back, the
    // two records can be compared whole.
    stored.ID = 7;
    EXPECT_EQ(stored.ExportOneStampy(), kKnownRecord);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(db().InTransaction());

    Stampy again;
    ASSERT_TRUE(again.ImportStampyFromString(app, Fields(kKnownRecord)));
    EXPECT_NE(again.ID, imported.ID);
}

TEST_F(PresetExportTest, PictureTravelsWithTheRecord) {
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(200, 10, 10, 255));
    Stampy source = KnownPreset();
    // The ID is set before the file is named, because the picture's file name follows from it.
    source.ID = 5;
    const QString file = QDir(DataFolder()).filePath(source.StampyPicName());
    ASSERT_TRUE(picture.save(file, "PNG"));
    // This folder need not exist: the export takes the file name alone and finds that file in the
    // data folder.
    source.PicturePath = QStringLiteral("/Elsewhere/on/another/machine/Stampy_5.png");
    const QStringList fields = Fields(source.ExportOneStampy());
    // The picture data is Base64 broken into lines of at most 76 characters by "\r\n", so the
    // breaks are taken out before decoding. Field 33 must give the number of bytes after decoding,
    // not the length of the text.
    const auto png = QByteArray::fromBase64(fields.at(34).toLatin1().replace("\r\n", ""));
    EXPECT_EQ(fields.at(33).toLongLong(), png.size());
    EXPECT_LE(fields.at(34).split(QStringLiteral("\r\n")).first().size(), 76);

    Stampy imported;
    ASSERT_TRUE(imported.ImportStampyFromString(app, fields));
    // The picture is stored twice, in the database and as a file of the data folder named after
    // the new ID. The stored path points to that file, not to the one in the record.
    const QString expectedFile = QDir(DataFolder()).filePath(imported.StampyPicName());
    EXPECT_EQ(Stored(imported.ID).PicturePath, expectedFile);
    const QImage stored = DB::LoadStampPicFromDB(app, imported.ID);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), picture.size());
    EXPECT_EQ(QImage(expectedFile).pixel(3, 3), picture.pixel(3, 3));
}

// Only a file of the data folder is exported, looked up by its name alone.
TEST_F(PresetExportTest, ExportReadsPicturesOnlyFromTheDataFolder) {
    Stampy s = KnownPreset();
    // ".." names a folder and the other names have no file in the data folder. Each gives the same
    // pair as a preset without a picture, "0" and "NoPic".
    for (const char* path : {"/etc/..", "..", "/tmp/missing.png", "abc"}) {
        s.PicturePath = QString::fromLatin1(path);
        const QStringList fields = Fields(s.ExportOneStampy());
        EXPECT_EQ(fields.at(33), QStringLiteral("0")) << path;
        EXPECT_EQ(fields.at(34), QStringLiteral("NoPic")) << path;
    }
}

TEST_F(PresetExportTest, FieldFormsAsRead) {
    // A flag is false for the word "False" in any case. An empty field and "0" both read as true.
    // The counter drops its fraction, 12.9 giving 12, while the picture scale keeps it. The ID
    // field is not read as a number, so any text passes there.
    QStringList fields = Fields(kKnownRecord);
    fields[2] = QStringLiteral("FALSE"); // BKColorOn
    fields[5] = QString();               // CounterAutoIncrement
    fields[12] = QStringLiteral("0");    // PicBorder
    fields[4] = QStringLiteral("12.9");  // Counter
    fields[16] = QStringLiteral("12.9"); // PictureScale
    fields[0] = QStringLiteral("anything");
    Stampy imported;
    ASSERT_TRUE(imported.ImportStampyFromString(app, fields));
    const Stampy stored = Stored(imported.ID);
    EXPECT_FALSE(stored.BKColorOn);
    EXPECT_TRUE(stored.CounterAutoIncrement);
    EXPECT_TRUE(stored.PicBorder);
    EXPECT_EQ(stored.Counter, 12);
    EXPECT_DOUBLE_EQ(stored.PictureScale, 12.9);
    EXPECT_EQ(stored.DocListX, -20);
}

// A picture reference is kept only when it names a built-in picture.
TEST_F(PresetExportTest, ImportedPictureReference) {
    const struct {
        const char* reference;
        const char* sizeCount;
        const char* stored;
    } cases[] = {{"ORLIVE", "0", "ORLIVE"},
                 {"ORLIVE", "1", ""},
                 {"/etc/passwd", "0", ""},
                 {"../../secret.png", "0", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        QStringList fields = Fields(kKnownRecord);
        fields[15] = QString::fromLatin1(QByteArray(c.reference).toBase64());
        fields[37] = QString::fromLatin1(c.sizeCount);
        fields[38] = QStringLiteral("TGFiZWwgNTB4MjA=");
        // 612 by 792 is a size the library already has, so the case with count "1" adds none.
        fields[39] = QStringLiteral("612");
        fields[40] = QStringLiteral("792");
        Stampy imported;
        ASSERT_TRUE(imported.ImportStampyFromString(app, fields));
        EXPECT_EQ(Stored(imported.ID).PicturePath, QString::fromLatin1(c.stored));
    }
}

TEST_F(PresetExportTest, SizeSectionFindsOrAddsTheSize) {
    StampySizesModule::CreateCustomSize(QStringLiteral("Mine"), 300, 120);
    // An odd value that no case uses, to show at the end that the imports leave the current width
    // alone.
    StampySizesModule::TamponWidth = 11;
    const struct {
        const char* count;
        const char* width;
        const char* height;
        const char* finalSize;
        // The cases share one list of sizes, so their order matters. Two sizes are there at the
        // start and "Mine" makes 3. The first two records match a size by width and height and
        // take over its name. The third matches none, adds its own as the fourth and keeps "A4".
        // Counts other than "1" are ignored: 250 by 90 exists by then, yet those presets keep "A4"
        // too.
        size_t sizes;
    } cases[] = {{"1", "612", "792", "Lettre US", 3}, {"1", "300", "120", "Mine", 3},
                 {"1", "250", "90", "A4", 4},         {"0", "250", "90", "A4", 4},
                 {"2", "250", "90", "A4", 4},         {"", "", "", "A4", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.width);
        QStringList fields = Fields(kKnownRecord);
        fields[37] = QString::fromLatin1(c.count);
        fields[38] = QStringLiteral("TGFiZWwgNTB4MjA=");
        fields[39] = QString::fromLatin1(c.width);
        fields[40] = QString::fromLatin1(c.height);
        Stampy imported;
        ASSERT_TRUE(imported.ImportStampyFromString(app, fields));
        EXPECT_EQ(Stored(imported.ID).FinalPicSize, QString::fromLatin1(c.finalSize));
        EXPECT_EQ(StampySizesModule::CustomSizesArray.size(), c.sizes);
    }
    EXPECT_EQ(StampySizesModule::CustomSizesArray.back()->TheName, QStringLiteral("Label 50x20"));
    EXPECT_EQ(StampySizesModule::TamponWidth, 11);
    // The sizes the imports brought were stored with them: the next start
    // reads them back.
    StampySizesModule::CustomSizesArray.clear();
    ASSERT_TRUE(StampySizesModule::LoadCustomSize(app));
    // Two sizes from the new database, "Mine" and the one imported.
    ASSERT_EQ(StampySizesModule::CustomSizesArray.size(), 4u);
    EXPECT_EQ(StampySizesModule::CustomSizesArray.back()->TheName, QStringLiteral("Label 50x20"));
    EXPECT_EQ(StampySizesModule::CustomSizesArray.back()->TheWidth, 250);
}

// A record that is short, shifted or malformed is refused whole: no row, no
// picture, no file, no size, and the message of a refused file.
TEST_F(PresetExportTest, BadRecordsAreRefusedAndLeaveNothing) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The record carries a picture, so an import that wrote before it checked would leave a row, a
    // picture and a file to be counted.
    Stampy withPicture = KnownPreset();
    withPicture.ID = 3;
    ASSERT_TRUE(picture.save(QDir(DataFolder()).filePath(QStringLiteral("Stampy_3.png"))));
    withPicture.PicturePath = QStringLiteral("Stampy_3.png");
    const QStringList good = Fields(withPicture.ExportOneStampy());
    ASSERT_NE(good.at(33), QStringLiteral("0"));
    // The source file goes before the traces are taken, so that a "Stampy_" file seen later can
    // come only from an import.
    QFile::remove(QDir(DataFolder()).filePath(QStringLiteral("Stampy_3.png")));

    // Gives a copy with one field replaced, so that each case has a single fault and the good
    // record stays as it was.
    auto with = [&](int field, const QString& value) {
        QStringList f = good;
        f[field] = value;
        return f;
    };
    // Each field from 22 on moves up by one, so the end marker stands at 36 where 35 is expected.
    QStringList shifted = good;
    shifted.insert(22, QStringLiteral("Odd")); // a font name that held "%%%"
    // Cutting at 37 fields leaves out the size count, and cutting at 40 leaves out the height of
    // an announced size. "zero size" announces a size while the good record's width and height are
    // empty. An empty number is refused in field 24, the text size, although an empty flag is
    // read.
    const struct {
        const char* what;
        QStringList fields;
    } cases[] = {{"empty", {}},
                 {"37 fields", good.mid(0, 37)},
                 {"size announced, not given", with(37, QStringLiteral("1")).mid(0, 40)},
                 {"shifted", shifted},
                 {"no end marker", with(35, QStringLiteral("End"))},
                 {"not a number", with(4, QStringLiteral("x12"))},
                 {"empty number", with(24, QString())},
                 {"not Base64", with(1, QStringLiteral("@@@@"))},
                 {"zero size", with(37, QStringLiteral("1"))},
                 {"huge size", [&] {
                      QStringList f = with(37, QStringLiteral("1"));
                      f[39] = QStringLiteral("20000");
                      f[40] = QStringLiteral("10");
                      return f;
                  }()}};
    const QString before = Traces();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        Stampy imported;
        EXPECT_FALSE(imported.ImportStampyFromString(app, c.fields));
        // The object must not keep an ID from a row that was taken back.
        EXPECT_EQ(imported.ID, 0);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("This file can not be imported")});
        EXPECT_EQ(Traces(), before);
        EXPECT_FALSE(db().InTransaction());
    }
}

// A preset file's counter is taken in up to the bound only, never to wrap
// later.
TEST_F(PresetExportTest, ACounterBeyondTheBoundIsRefusedAndLeavesNothing) {
    const QStringList good = Fields(kKnownRecord);
    // The first value is the bound itself and the second is one more. The third still fits in 64
    // bits, so it is refused for the bound and not because it cannot be read. Each refusal names
    // the counter as it was written in the file.
    const struct {
        const char* counter;
        bool taken;
    } cases[] = {{"999999999999999", true},
                 {"1000000000000000", false},
                 {"9000000000000000000", false},
                 {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        QStringList fields = good;
        fields[4] = QLatin1String(c.counter);
        messages().clear();
        // Taken anew for each case, since the accepted first one adds a row that must not count
        // against the next.
        const QString before = Traces();
        Stampy imported;
        EXPECT_EQ(imported.ImportStampyFromString(app, fields), c.taken);
        if (c.taken) {
            EXPECT_EQ(Stored(imported.ID).Counter, CounterRange::kHighest);
            continue;
        }
        EXPECT_EQ(imported.ID, 0);
        EXPECT_EQ(messages(), QStringList{CounterRange::Refused(QLatin1String(c.counter))});
        EXPECT_EQ(Traces(), before);
    }
}

// A preset file's text is taken in up to the longest text a stamp shows;
// a longer one is refused by the preset's name and leaves nothing.
TEST_F(PresetExportTest, ATextLongerThanAStampShowsIsRefusedByName) {
    const QStringList good = Fields(kKnownRecord);
    // The position is found by the known value of the text field. The check after it stops the
    // test if the record no longer holds that value, before -1 is used as an index.
    const qsizetype textField = good.indexOf(QStringLiteral("PENvdW50ZXI+"));
    ASSERT_GT(textField, 0);
    // The length is tested at the limit and one past it. The accepted text must come back whole,
    // not cut, and the refusal gives the real length with the preset's name from the record.
    const struct {
        qsizetype length;
        bool taken;
    } cases[] = {
        {Stampy::kMaxTextLength, true}, {Stampy::kMaxTextLength + 1, false}, {300000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, QLatin1Char('x'));
        QStringList fields = good;
        fields[textField] = QString::fromLatin1(text.toUtf8().toBase64());
        messages().clear();
        const QString before = Traces();
        Stampy imported;
        EXPECT_EQ(imported.ImportStampyFromString(app, fields), c.taken);
        if (c.taken) {
            EXPECT_EQ(Stored(imported.ID).TheText, text);
            continue;
        }
        EXPECT_EQ(imported.ID, 0);
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("The stamp \"Exhibit\" cannot be imported: its text "
                                             "holds %1 characters, more than the 100000 a stamp "
                                             "can show.")
                                  .arg(c.length)});
        EXPECT_EQ(Traces(), before);
    }
}

// A database failure after the picture file was written takes the file
// back with the rest.
TEST_F(PresetExportTest, FailedImportRemovesItsPictureFile) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    Stampy source = KnownPreset();
    source.ID = 3;
    ASSERT_TRUE(picture.save(QDir(DataFolder()).filePath(source.StampyPicName())));
    source.PicturePath = source.StampyPicName();
    const QStringList fields = Fields(source.ExportOneStampy());
    QFile::remove(QDir(DataFolder()).filePath(source.StampyPicName()));
    // The trigger refuses updates of the table and lets inserts through, so the import gets past
    // its new row and fails at a later step. The row, the picture and the file must then all be
    // gone, and the text of the database error is shown.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral(
        "create trigger refuse before update on Stamps begin select raise(abort, 'busy'); end")));
    const QString before = Traces();
    Stampy imported;
    EXPECT_FALSE(imported.ImportStampyFromString(app, fields));
    EXPECT_EQ(Traces(), before);
    EXPECT_TRUE(messages().contains(QStringLiteral("busy")));
}

TEST_F(PresetExportTest, BadPictureDataGivesNoPicture) {
    // A count of 0 with data, a count without data, and data that is no picture: none of them
    // refuses the record. The preset is stored without a picture and with an empty path.
    for (const auto& [count, data] :
         {std::pair<QString, QString>{QStringLiteral("0"), QStringLiteral("iVBORw0KGgo=")},
          {QStringLiteral("5"), QStringLiteral("NoPic")},
          {QStringLiteral("9"), QStringLiteral("bm90IGEgcGljdHVyZQ==")}}) {
        QStringList fields = Fields(kKnownRecord);
        fields[33] = count;
        fields[34] = data;
        Stampy imported;
        ASSERT_TRUE(imported.ImportStampyFromString(app, fields));
        EXPECT_TRUE(DB::LoadStampPicFromDB(app, imported.ID).isNull());
        EXPECT_TRUE(Stored(imported.ID).PicturePath.isEmpty());
    }
}

TEST_F(PresetExportTest, FileHeaderCheck) {
    // The name in the header may differ in case, but nothing may stand before it, not even a byte
    // order mark or a line break, and the version must be 1.1. What follows is split as a record:
    // "a%%%" gives 2 fields, "a" and an empty one. A header alone is accepted with 0 fields; such
    // a record is refused later, by the import.
    const struct {
        QByteArray bytes;
        bool accepted;
        int fields;
    } cases[] = {{"MarquilloStampy%%%1.1", true, 0},
                 {"marquillostampy%%%1.1%%%a%%%", true, 2},
                 {"\xEF\xBB\xBFMarquilloStampy%%%1.1%%%", false, 0},
                 {"\nMarquilloStampy%%%1.1%%%", false, 0},
                 {"MarquilloStampy%%%1.2%%%", false, 0},
                 {"MarquilloStampy 1.1", false, 0},
                 {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const auto record = CheckPresetFile(c.bytes);
        EXPECT_EQ(record.has_value(), c.accepted);
        if (record) {
            EXPECT_EQ(record->size(), c.fields);
        }
    }
}

// The single import puts the preset last and makes it current; importing
// one file twice gives two presets.
TEST_F(PresetExportTest, SingleFileImport) {
    // The record brings a size of 210 by 70 that the library does not have. The first import adds
    // it and the second finds it, so the table holds 3 sizes and not 4.
    QStringList fields = Fields(kKnownRecord);
    fields[37] = QStringLiteral("1");
    fields[38] = QStringLiteral("TGFiZWwgNTB4MjA=");
    fields[39] = QStringLiteral("210");
    fields[40] = QStringLiteral("70");
    const QString path = WriteFile(QStringLiteral("ExportStampy.txt"),
                                   "MarquilloStampy%%%1.1%%%" + fields.join("%%%").toUtf8());
    const auto record = ReadPresetFile(app.sink, path);
    ASSERT_TRUE(record);
    const auto first = ImportOneStampy(app, *record);
    const auto second = ImportOneStampy(app, *record);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The library's last preset, the current stamp and the stored preference must all name the
    // second import.
    EXPECT_EQ(TheStampies.back()->ID, *second);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, TheStampies.back());
    EXPECT_EQ(app.Pref_StampyToUseID, *second);
    EXPECT_EQ(Count(QStringLiteral("CustomSize")), 3);

    EXPECT_FALSE(ReadPresetFile(app.sink, WriteFile(QStringLiteral("bad.txt"), "no header")));
    EXPECT_EQ(messages().last(), QStringLiteral("This file can not be imported"));
}

// The shipped presets go after the library, in name order, each once.
TEST_F(PresetExportTest, ShippedPresetsAreImportedOnce) {
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Stampies"));
    // A folder whose name ends in ".txt" must not be taken for a preset file.
    QDir().mkpath(folder + QStringLiteral("/sub.txt"));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    Stampy second = KnownPreset();
    second.StampyName = QStringLiteral("Second");
    write(QStringLiteral("a.txt"), ExportFileText(KnownPreset()).toUtf8());
    // The extension counts in any case, so this file is read and gives the one refusal message. It
    // does not stop the files after it. The picture file below is not read at all, or there would
    // be a second message.
    write(QStringLiteral("b.TXT"), "not a preset file");
    write(QStringLiteral("c.txt"), ExportFileText(second).toUtf8());
    write(QStringLiteral("d.png"), "not text");

    EXPECT_EQ(OBIR::ImportStampies(app, folder), 2);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("This file can not be imported")});
    QStringList names;
    QList<qint64> orders;
    for (const auto& s : TheStampies) {
        names << s->StampyName;
        orders << s->OrdreTri;
    }
    EXPECT_EQ(names, (QStringList{"Invisible", "Round Stamp with counter", "Exhibit", "Second"}));
    // The new database's two presets have the orders 0 and 4. Imported ones continue from the
    // highest, with 5 and 6, and not from the number of presets.
    EXPECT_EQ(orders, (QList<qint64>{0, 4, 5, 6}));

    // The second call finds both presets already brought in. It returns 0 and the library stays at
    // 2 + 2.
    EXPECT_EQ(OBIR::ImportStampies(app, folder), 0);
    EXPECT_EQ(TheStampies.size(), 4u);
}

// A folder of shipped presets that is missing or empty imports nothing and
// says nothing.
TEST_F(PresetExportTest, NoShippedPresetsNoChange) {
    const QString empty = QDir(home.path()).filePath(QStringLiteral("Empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const size_t before = TheStampies.size();
    // The folder "None" is not created, so the loop covers an empty folder and a missing one.
    for (const QString& folder : {empty, QDir(home.path()).filePath(QStringLiteral("None"))}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(OBIR::ImportStampies(app, folder), 0);
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(TheStampies.size(), before);
    }
}

TEST_F(PresetExportTest, TheShippedPresetsAreReadable) {
    // The files are read from the source tree, so a broken preset there fails this test.
    const QString folder = QStringLiteral(MQ_SOURCE_DIR "/resources/Stampies");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const size_t before = TheStampies.size();
    // Equal counts mean that each file gave a preset. A refused one would lower the number and
    // leave a message.
    EXPECT_EQ(OBIR::ImportStampies(app, folder), files.size());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(TheStampies.size(), before + static_cast<size_t>(files.size()));
}

} // namespace
