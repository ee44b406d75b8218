// The legacy preferences file: which files are refused before anything
// changes, what versions "1.0" and "1.1" write into the preferences row, the
// library and the sizes, and that a failure half-way leaves the database and
// the data folder as they were.
//
// The files are made here: the preferences columns from the stored row, the
// preset records from the preset export (whose first 36 fields are the
// legacy record).

#include "storage/LegacyPrefsImport.h"
#include "LegacyPrefsFile.h"
#include "StorageFixture.h"
#include "common/Strings.h"
#include "storage/DB_Prefs.h"

#include <QImage>

#include <sys/stat.h>

namespace {

using legacyfile::Library;

// The import changes both stored rows and the static modules that hold presets and sizes in
// memory. The fixture therefore starts with all of these loaded, so a test can compare database,
// memory and data folder after an import.
class LegacyPrefsImportTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        StartNew();
        StampySizesModule::LoadCustomSize(app);
        StampyModule_Shared::LoadAllStampiesFromTable(app);
        StampyModule::SelectDefaultStampy(app);
        DB::Pref_DBToApp(app);
        // Cleared last, so that whatever the loading above showed is not counted by the tests that
        // compare the message list exactly.
        messages().clear();
    }

    // Taken from the live table and not written as a number, because Read uses this count as the
    // upper limit for N and the limit cases must follow the layout.
    int PrefsColumns() { return int(ColumnNames(QStringLiteral("Prefs")).size()); }

    // `last` is the number of the last preferences column in the file, and the file then has five
    // more fields than that: 33 gives the 38 fields of version 1.0 and 36 gives the 41 of 1.0.1.
    // `changes` replaces values by column number, so {2, "Courier"} ends up in TextFont.
    QByteArray PictureFile(const QByteArray& version, int last, const QByteArray& picture,
                           const QMap<int, QByteArray>& changes = {},
                           const QByteArray& header = "MarquilloPref") {
        return legacyfile::PictureFile(db(), version, last, picture, changes, header);
    }
    QByteArray LibraryFile(const legacyfile::Library& library) {
        return legacyfile::LibraryFile(db(), library);
    }
    static QList<QByteArray> PresetRecord(const Stampy& preset) {
        return legacyfile::PresetRecord(preset);
    }
    QString WriteLegacyFile(const QByteArray& bytes) {
        return legacyfile::Write(home.path(), bytes);
    }

    // Goes through a real file and not through Read, so the reading from disk, the checks and the
    // writing are all exercised together.
    LegacyPrefsImport::Outcome Import(const QByteArray& bytes) {
        return LegacyPrefsImport::run(app, WriteLegacyFile(bytes));
    }

    // A column name cannot be bound as a parameter, so it is put into the statement as text; pass
    // literals only. StringValue counts its columns from 1.
    QString PrefsText(const char* column) {
        return db()
            .SQLSelect(QStringLiteral("select %1 from Prefs where Id =1").arg(column))
            ->StringValue(1);
    }

    // The custom sizes in memory, as "name widthxheight".
    static QStringList CustomSizes() {
        // The list keeps the order of the array, so comparing two of them also checks that new
        // sizes are appended and not mixed in.
        QStringList sizes;
        for (const auto& size : StampySizesModule::CustomSizesArray)
            sizes << QStringLiteral("%1 %2x%3")
                         .arg(size->TheName)
                         .arg(size->TheWidth)
                         .arg(size->TheHeight);
        return sizes;
    }

    // A preset with every kind of field set, and a picture in the data
    // folder for the export to carry.
    Stampy SamplePreset(const QString& name, bool withPicture) {
        Stampy preset;
        preset.StampyName = name;
        preset.TheText = QStringLiteral("<Counter>");
        preset.Counter = 41;
        preset.TextFont = QStringLiteral("Courier");
        preset.TextSize = 18;
        preset.PictureScale = 2.5;
        preset.FinalPicSize = QStringLiteral("Exhibit");
        preset.TextColor = QStringLiteral("&h00FF0000");
        if (withPicture) {
            // This leaves source.png in the data folder. A test that compares folder states must
            // call SamplePreset before it takes the first state, or the new file looks like a
            // change made by the import.
            const QString path = QDir(DataFolder()).filePath(QStringLiteral("source.png"));
            QFile file(path);
            // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not
            // compile in a function that returns a Stampy.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(legacyfile::Png(Qt::blue));
            // The file is flushed and closed at the end of this block, before the caller exports
            // the preset and needs its bytes.
            preset.PicturePath = path;
        }
        return preset;
    }
};

// ---- Files refused before anything changes ----

TEST_F(LegacyPrefsImportTest, RefusesFilesThatFailTheChecks) {
    const QByteArray png = legacyfile::Png(Qt::red);
    const QList<QByteArray> record = PresetRecord(SamplePreset("A", false));
    // A size record is three fields: the name in Base64, then width and height in points as plain
    // decimal text.
    const QList<QByteArray> size{"QQ==", "10", "20"};
    const int columns = PrefsColumns();
    QByteArray truncated = LibraryFile(Library().Records({record}));
    // Nothing but the last 40 bytes is missing, so the refusal comes from the length alone and not
    // from a wrong header, version or count.
    truncated.chop(40);
    // Most refused cases have an accepted neighbour that differs in one respect, such as 37
    // against 38 fields or N one above the column count against N equal to it. P is the index of
    // the last preset record, not their number: -1 stands for none, and P = 1 with one record is
    // refused because two would be needed. A negative S is read as no sizes, while a huge S must
    // be refused before it is used for any reading.
    const struct {
        const char* what;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"1.0 with 38 fields", PictureFile("1.0", 33, png), true},
        {"1.0 with 37 fields", PictureFile("1.0", 32, png), false},
        {"1.0.1 with 41 fields", PictureFile("1.0.1", 36, png), true},
        {"1.0.1 with the fields of 1.0", PictureFile("1.0.1", 33, png), false},
        {"header in capitals", PictureFile("1.0", 33, png, {}, "MARQUILLOPREF"), true},
        {"another header", PictureFile("1.0.1", 36, png, {}, "CorvellePref"), false},
        {"another version", PictureFile("1.2", 33, png), false},
        {"1.1", LibraryFile(Library().Records({record}).Sizes({size})), true},
        {"1.1 with P = -1", LibraryFile(Library()), true},
        {"1.1 with N = 0", LibraryFile(Library().N(0).Records({record})), false},
        {"1.1 with N above the columns", LibraryFile(Library().N(columns + 1).Records({record})),
         false},
        {"1.1 with N = the columns", LibraryFile(Library().N(columns).Records({record})), true},
        {"1.1 truncated", truncated, false},
        {"1.1 with P = 2147483647", LibraryFile(Library().Records({record}).P("2147483647")),
         false},
        {"1.1 with P = -2", LibraryFile(Library().P("-2")), false},
        {"1.1 with P = 1 and one record", LibraryFile(Library().Records({record}).P("1")), false},
        {"1.1 with a size of 0 points", LibraryFile(Library().Sizes({{"QQ==", "0", "20"}})), false},
        {"1.1 with a size above 14400 points",
         LibraryFile(Library().Sizes({{"QQ==", "10", "14401"}})), false},
        {"1.1 with S beyond the fields",
         LibraryFile(Library().Sizes({size}).S("9223372036854775807")), false},
        {"1.1 with S = -5: no sizes", LibraryFile(Library().S("-5")), true},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        // Read gets just the bytes and the column count, neither the program state nor the
        // database, so a refusal here cannot have touched either.
        const auto contents = LegacyPrefsImport::Read(c.bytes, columns);
        EXPECT_EQ(contents.has_value(), c.accepted) << c.what;
    }
}

TEST_F(LegacyPrefsImportTest, ARefusedFileChangesNothing) {
    const QList<QByteArray> record = PresetRecord(SamplePreset("A", false));
    QByteArray truncated = LibraryFile(Library().Records({record}));
    truncated.chop(40);
    const QByteArray hugeP = LibraryFile(Library().Records({record}).P("2147483647"));
    // Both states are taken once, before the first import, and compared after each file. A change
    // left by the first file would therefore also show up with the second.
    const QString dump = Dump();
    const auto folder = FolderState(DataFolder());
    for (const QByteArray& bytes : {truncated, hugeP}) {
        // The list grows from one import to the next; without clearing, the second comparison with
        // a single message would fail.
        messages().clear();
        EXPECT_EQ(Import(bytes), LegacyPrefsImport::Outcome::Refused);
        EXPECT_EQ(messages(), QStringList{Strings::ImportPrefFileError()});
        EXPECT_EQ(Dump(), dump);
        EXPECT_EQ(FolderState(DataFolder()), folder);
    }
    // A file that cannot be read is refused the same way.
    messages().clear();
    // No file of this name was written, so the failure lies in opening it and not in its contents.
    EXPECT_EQ(LegacyPrefsImport::run(app, QDir(home.path()).filePath("missing.txt")),
              LegacyPrefsImport::Outcome::Refused);
    EXPECT_EQ(messages(), QStringList{Strings::ImportPrefFileError()});
}

// ---- Versions with a stamp picture ----

TEST_F(LegacyPrefsImportTest, Version10WritesItsColumnsAndItsStampPicture) {
    // These versions carry no preset library, so the number of stored presets must be the same
    // afterwards.
    const qint64 presets = Count("Stamps");
    const QString lastCheck = PrefsText("LastDayCheck");
    // At this point the value exists in memory alone. An import that simply reloaded the row would
    // lose it, which the check for 150 further down would show.
    app.Pref_DocDPI = 150; // set in this run, not in the file
    // The keys are column numbers: 2 is TextFont, 3 TextSize, 6 TheText, 10 PicturePath and 26
    // LastDayCheck. The two empty values must be treated differently: the text becomes empty, the
    // date keeps what is stored.
    const QByteArray file = PictureFile("1.0", 33, legacyfile::Png(Qt::red, 32),
                                        {{2, "Courier"},
                                         {3, "14"},
                                         {5, "&h0000FF00"},
                                         {6, ""},
                                         {10, "/elsewhere/pic.png"},
                                         {26, ""}});
    ASSERT_EQ(Import(file), LegacyPrefsImport::Outcome::Imported);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    EXPECT_EQ(PrefsText("TextFont"), "Courier");
    EXPECT_EQ(PrefsText("TextSize"), "14");
    EXPECT_EQ(PrefsText("TheText"), "");
    EXPECT_EQ(PrefsText("LastDayCheck"), lastCheck); // an empty date keeps the stored one
    const QString picture = QDir(DataFolder()).filePath(Strings::kRoudStampName());
    // The path given in the file, /elsewhere/pic.png, must not survive: the picture carried by the
    // file is saved in the data folder and the column points there instead.
    EXPECT_EQ(PrefsText("PicturePath"), picture);
    EXPECT_EQ(app.Pref_PicturePath, picture);
    EXPECT_EQ(app.Pref_TextFont, "Courier");
    EXPECT_EQ(app.Pref_TextSize, 14);
    EXPECT_EQ(app.Pref_DocDPI, 150);
    // The side of 32 is the one given to Png above, so the picture was written at its own size and
    // not scaled.
    EXPECT_EQ(QImage(picture).size(), QSize(32, 32));
    EXPECT_EQ(QImage(picture).pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(Count("Stamps"), presets);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(DataFolder()).entryList({"*.png.*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(LegacyPrefsImportTest, APictureFieldThatIsNoPictureWritesNoFile) {
    // The picture field of these versions holds the raw bytes of the image, so even a valid PNG
    // counts as no picture once it is in Base64. The import still succeeds; just the picture is
    // left out.
    const QByteArray notPictures[] = {QByteArray(), legacyfile::Png(Qt::red).toBase64(), "garbage"};
    for (const QByteArray& field : notPictures) {
        // All three imports run on the same state. A given date is written exactly as the file has
        // it, in contrast to the empty one of the previous test.
        ASSERT_EQ(Import(PictureFile("1.0.1", 36, field, {{26, "2019-03-04 05:06:07"}})),
                  LegacyPrefsImport::Outcome::Imported);
        EXPECT_FALSE(QFile::exists(QDir(DataFolder()).filePath(Strings::kRoudStampName())));
        EXPECT_EQ(PrefsText("PicturePath"), "");
        EXPECT_EQ(app.Pref_PicturePath, "");
        EXPECT_EQ(PrefsText("LastDayCheck"), "2019-03-04 05:06:07");
    }
}

// ---- Version "1.1" ----

TEST_F(LegacyPrefsImportTest, Version11ReplacesTheLibraryAndAddsTheSizes) {
    // Stored before the import so that the file can repeat the same name and measures, which shows
    // that the import does not merge equal sizes.
    StampySizesModule::CreateCustomSize("Exhibit", 100, 40);
    ASSERT_TRUE(StampySizesModule::SaveCustomSize(app));
    // This record carries the blue picture written by SamplePreset. The next has no picture data
    // but a path that leads nowhere, and the third has picture data that cannot be read.
    QList<QByteArray> withPicture = PresetRecord(SamplePreset("First", true));
    QList<QByteArray> plain = PresetRecord(SamplePreset("Second", false));
    // The old program's lenient reading: foreign characters in Base64 are
    // skipped, an empty Boolean is True, numbers are what a field begins with.
    plain[1] = "U2Vj*b25k\r\nLW9sZA==";                     // "Second-old"
    plain[2] = "";                                          // BKColorOn
    plain[18] = "FALSE";                                    // TextBold
    plain[24] = "12.7";                                     // TextSize
    // The same text "12.7" goes into a whole-number field and a decimal one: TextSize must come
    // out as 12, PictureScale as 12.7.
    plain[16] = "12.7";                                     // PictureScale
    plain[4] = "abc";                                       // Counter
    plain[15] = QByteArray("/nowhere/logo.png").toBase64(); // PicturePath, kept
    QList<QByteArray> broken = PresetRecord(SamplePreset("Third", false));
    broken[33] = "12";
    // Valid Base64, but the decoded bytes are no image. The preset must still be imported, with an
    // empty path and without a picture file.
    broken[34] = QByteArray("not a picture at all").toBase64();
    // The column value Times differs on purpose from the Courier of the presets, so the checks
    // below can tell which of the two reached the row and which reached memory.
    const QByteArray file = LibraryFile(Library()
                                            .Records({withPicture, plain, broken})
                                            .Sizes({{QByteArray("Exhibit").toBase64(), "100", "40"},
                                                    {QByteArray("Wide").toBase64(), "300", "20"}})
                                            .Changes({{2, "Times"}}));
    app.Pref_DocDPI = 150; // set in this run; its column is not in the file
    const QStringList sizesBefore = CustomSizes();
    ASSERT_EQ(Import(file), LegacyPrefsImport::Outcome::Imported);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();

    const auto& library = StampyModule::TheStampies;
    // Three and not more: the file's presets replace the earlier library. The check is an ASSERT
    // because the lines below index into the vector.
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(Count("Stamps"), 3);
    EXPECT_EQ(library[0]->StampyName, "First");
    EXPECT_EQ(library[0]->Counter, 41);
    EXPECT_EQ(library[0]->PictureScale, 2.5);
    const QString picture = QDir(DataFolder()).filePath(library[0]->StampyPicName());
    // The path to source.png in the exporting preset is replaced by a file named after the
    // imported preset.
    EXPECT_EQ(library[0]->PicturePath, picture);
    EXPECT_EQ(QImage(picture).pixelColor(1, 1), QColor(Qt::blue));
    // The picture is kept twice, as a file in the data folder and as a row in the database, and
    // both must hold the same blue image.
    EXPECT_EQ(DB::LoadStampPicFromDB(app, library[0]->ID).pixelColor(1, 1), QColor(Qt::blue));

    EXPECT_EQ(library[1]->StampyName, "Second-old");
    EXPECT_TRUE(library[1]->BKColorOn);
    EXPECT_FALSE(library[1]->TextBold);
    EXPECT_EQ(library[1]->TextSize, 12);
    EXPECT_EQ(library[1]->PictureScale, 12.7);
    EXPECT_EQ(library[1]->Counter, 0);
    // A reference to a file that does not exist is kept as text; it neither fails the import nor
    // stores a picture.
    EXPECT_EQ(library[1]->PicturePath, "/nowhere/logo.png");
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, library[1]->ID).isNull());

    EXPECT_EQ(library[2]->PicturePath, QString());
    EXPECT_FALSE(QFile::exists(QDir(DataFolder()).filePath(library[2]->StampyPicName())));

    // The first preset is current, whatever the file's column said.
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, library[0]);
    EXPECT_EQ(app.Pref_StampyToUseID, library[0]->ID);
    EXPECT_EQ(app.Pref_TextFont, "Courier"); // the current preset's, over the file's column
    EXPECT_EQ(PrefsText("TextFont"), "Times");
    // The file does not reach this column, so 150 can only have come from memory: the running
    // state was saved into the row as well.
    EXPECT_EQ(PrefsText("DocDPI"), "150");

    // The sizes come after the stored ones, a repeated name too.
    const QStringList sizes = CustomSizes();
    // List equality checks the order too: the stored sizes first, then the file's in their own
    // order. Exhibit 100x40 was there once before and is now there twice.
    EXPECT_EQ(sizes, sizesBefore + QStringList({"Exhibit 100x40", "Wide 300x20"}));
    EXPECT_EQ(sizesBefore.count("Exhibit 100x40"), 1);
    EXPECT_EQ(Count("CustomSize"), sizes.size());
}

TEST_F(LegacyPrefsImportTest, AFileWithoutPresetsLeavesNoPresetCurrent) {
    // With no records P is -1, which is a valid file that empties the library. It is not refused,
    // and the former presets do not stay.
    ASSERT_EQ(Import(LibraryFile(Library())), LegacyPrefsImport::Outcome::Imported);
    EXPECT_EQ(Count("Stamps"), 0);
    EXPECT_TRUE(StampyModule::TheStampies.empty());
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, nullptr);
    // Zero stands for no preset, so the preference cannot go on pointing at the id of a deleted
    // one.
    EXPECT_EQ(app.Pref_StampyToUseID, 0);
}

TEST_F(LegacyPrefsImportTest, APictureReferenceIsReadOnlyFromABoundedRegularFile) {
    const QString fifo = QDir(home.path()).filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // The import has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString real = QDir(home.path()).filePath(QStringLiteral("real.png"));
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(legacyfile::Png(Qt::green));
    }
    QList<QList<QByteArray>> records;
    for (const QString& reference : {fifo, real, QStringLiteral("Marquillo")}) {
        // The sample has no picture of its own, so whatever ends up stored for these presets can
        // only come from the reference in field 15.
        QList<QByteArray> record = PresetRecord(SamplePreset("R", false));
        record[15] = reference.toUtf8().toBase64();
        records << record;
    }
    // A pipe would block the import for ever if it were opened.
    ASSERT_EQ(Import(LibraryFile(Library().Records(records))),
              LegacyPrefsImport::Outcome::Imported);
    const auto& library = StampyModule::TheStampies;
    ASSERT_EQ(library.size(), 3u);
    // The pipe is passed over without failing the import: its preset is there, just without a
    // picture.
    EXPECT_TRUE(DB::LoadStampPicFromDB(app, library[0]->ID).isNull());
    EXPECT_EQ(DB::LoadStampPicFromDB(app, library[1]->ID).pixelColor(1, 1), QColor(Qt::green));
    EXPECT_FALSE(DB::LoadStampPicFromDB(app, library[2]->ID).isNull()); // the built-in picture
}

TEST_F(LegacyPrefsImportTest, AFailureAfterThePreferencesRollsEverythingBack) {
    // Storing the sizes fails: by then the preferences row, the preset, its
    // stored picture and its picture file (under a temporary name) are
    // written.
    ASSERT_TRUE(db().SQLExecute("create trigger refuse before insert on CustomSize "
                                "begin select raise(abort, 'injected failure'); end"));
    // Taken after the trigger is created, so the trigger belongs to the state that must come back.
    const QString dump = Dump();
    // A database rollback does not restore objects in memory, so the size list and the current
    // preset are noted here and checked separately.
    const size_t sizes = StampySizesModule::CustomSizesArray.size();
    const auto current = StampyModule_Shared::TheCurrentStamp;
    const QByteArray file = LibraryFile(Library()
                                            .Records({PresetRecord(SamplePreset("First", true))})
                                            .Sizes({{QByteArray("Wide").toBase64(), "300", "20"}})
                                            .Changes({{2, "Times"}}));
    const auto folder = FolderState(DataFolder()); // with the record's source picture
    // Failed and not Refused: the file passed the checks and the error came while writing.
    EXPECT_EQ(Import(file), LegacyPrefsImport::Outcome::Failed);
    EXPECT_EQ(messages().size(), 1);
    // The user sees the database's own text, which also proves that the trigger caused the failure
    // and not something earlier.
    EXPECT_TRUE(messages().value(0).contains("injected failure"));
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(FolderState(DataFolder()), folder);
    EXPECT_EQ(StampySizesModule::CustomSizesArray.size(), sizes);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, current);
    EXPECT_FALSE(db().InTransaction());
}

} // namespace
