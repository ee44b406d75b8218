// The upgrade chain: older databases reach the current schema with their
// contents kept, and a step that fails leaves nothing of itself behind.

#include "StorageFixture.h"
#include "storage/SettingsTransfer.h"

#include <QFileInfo>

namespace {

using Step = bool (*)(ProgramState&);

// The steps in order with their numbers, to build databases of older
// versions the way older programs left them.
const std::pair<qint64, Step> kSteps[] = {
    {81, DB::Update081},  {90, DB::Update090},  {91, DB::Update091},  {95, DB::Update095},
    {98, DB::Update098},  {102, DB::Update102}, {110, DB::Update110}, {120, DB::Update120},
    {140, DB::Update140}, {150, DB::Update150}, {160, DB::Update160}, {170, DB::Update170},
    {180, DB::Update180}, {190, DB::Update190}, {195, DB::Update195}, {210, DB::Update210},
    {220, DB::Update220}, {230, DB::Update230}, {240, DB::Update240}, {300, DB::Update300},
    {310, DB::Update310}, {400, DB::Update400}, {450, DB::Update450}};

class UpgradeTest : public StorageFixture {
protected:
    // A new database brought to `version` only.
    void BuildAtVersion(qint64 version) {
        ASSERT_TRUE(DB::DefineDatabase(app));
        for (const auto& [number, step] : kSteps) {
            if (number > version)
                break;
            ASSERT_TRUE(step(app)) << number;
        }
        ASSERT_EQ(*DB::GetCurrentVersion(db(), app.sink), version);
    }

    // The schema of every table, without the rows.
    QString Schema() {
        QString text;
        auto tables = db().SQLSelect(
            QStringLiteral("select sql from sqlite_master where type='table' order by name"));
        for (; !tables->AfterLastRow(); tables->MoveNext())
            text += tables->StringValue(1) + QLatin1Char('\n');
        return text;
    }

    QString CurrentSchema() {
        StartNew();
        const QString schema = Schema();
        CloseRun();
        QFile::remove(DatabaseFile());
        return schema;
    }

    void InsertPreset(const QString& name, const QString& picturePath) {
        ASSERT_TRUE(db().SQLExecute(
            QStringLiteral("insert into Stamps (StampyName, PicturePath, FinalPicSize) values "
                           "(?, ?, 'A4')"),
            {name, picturePath}));
    }
};

TEST_F(UpgradeTest, OlderVersionsReachTheCurrentSchema) {
    const QString current = CurrentSchema();
    for (qint64 version : {0, 120, 190}) {
        SCOPED_TRACE(version);
        BuildAtVersion(version);
        CloseRun();
        messages().clear();
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
            << messages().join('\n').toStdString();
        EXPECT_EQ(*DB::GetCurrentVersion(db(), app.sink), DB::kCurrentVersion);
        EXPECT_EQ(Schema(), current);
        EXPECT_TRUE(DatabaseMessages().isEmpty());
        CloseRun();
        QFile::remove(DatabaseFile());
    }
}

// A database at 120 with presets: their pictures are stored again by preset
// (a built-in picture name resolves, a missing file does not), the presets
// are numbered in Id order, and a preference the user set stays.
TEST_F(UpgradeTest, From120KeepsPresetsAndPreferences) {
    BuildAtVersion(120);
    InsertPreset(QStringLiteral("Seal"), QStringLiteral("ORLIVE"));
    InsertPreset(QStringLiteral("Lost"), QStringLiteral("/nowhere/lost.png"));
    InsertPreset(QStringLiteral("Plain"), QString());
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("update Prefs set DocListX = 33")));
    CloseRun();

    ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
        << messages().join('\n').toStdString();
    auto pictures = db().SQLSelect(QStringLiteral("select StampId from ThePics order by StampId"));
    QList<qint64> owners;
    for (; !pictures->AfterLastRow(); pictures->MoveNext())
        owners << pictures->IntegerValue(1);
    // Preset 1 (ORLIVE) and the default preset made by step 170 (Id 4).
    EXPECT_EQ(owners, (QList<qint64>{1, 4}));
    auto order = db().SQLSelect(QStringLiteral("select Id, TheOrder from Stamps order by Id"));
    QList<qint64> orders;
    for (; !order->AfterLastRow(); order->MoveNext())
        orders << (order->IsNull(2) ? -1 : order->IntegerValue(2));
    EXPECT_EQ(orders, (QList<qint64>{0, 1, 2, 4, -1}));
    auto prefs = db().SQLSelect(QStringLiteral("select DocListX from Prefs"));
    EXPECT_EQ(prefs->IntegerValue(1), 33);
}

TEST_F(UpgradeTest, From190KeepsTheStoredPreferences) {
    BuildAtVersion(190);
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("update Prefs set PrefixDocName = 'Exhibit ', "
                                               "ThumbNailSliderValue = 90")));
    CloseRun();
    ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready);
    auto prefs = db().SQLSelect(QStringLiteral("select * from Prefs"));
    EXPECT_EQ(prefs->StringValue(QStringLiteral("PrefixDocName")), QStringLiteral("Exhibit "));
    EXPECT_EQ(prefs->IntegerValue(QStringLiteral("ThumbNailSliderValue")), 90);
    EXPECT_EQ(prefs->IntegerValue(QStringLiteral("DocDPI")), 200);
    EXPECT_EQ(Count(QStringLiteral("Stamps")), 2);
}

// A step whose version cannot be recorded (here a trigger refuses it) is
// rolled back whole: its columns are not added, its version not recorded,
// no transaction stays open and the start fails.
TEST_F(UpgradeTest, FailingStepIsRolledBackAndNotRecorded) {
    struct Case {
        qint64 version;      // where the database stands
        const char* table;   // where the failure is injected
        qint64 prefsColumns; // Prefs columns expected afterwards
    };
    const Case cases[] = {{0, "Version", 24}, {160, "CustomSize", 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        BuildAtVersion(c.version);
        ASSERT_TRUE(db().SQLExecute(
            QStringLiteral("create trigger injected before %1 on %2 begin select "
                           "raise(abort, 'injected failure'); end")
                .arg(QLatin1String(c.table) == QLatin1String("Version") ? "update" : "insert",
                     QLatin1String(c.table))));
        const qint64 stampsBefore = c.version >= 102 ? Count(QStringLiteral("Stamps")) : qint64(-1);
        CloseRun();
        messages().clear();

        EXPECT_EQ(DB::StartDatabase(app), DB::StartResult::UpgradeFailed);
        EXPECT_TRUE(messages().join('\n').contains(QStringLiteral("injected failure")));
        EXPECT_FALSE(db().InTransaction());
        EXPECT_EQ(*DB::GetCurrentVersion(db(), app.sink), c.version);
        EXPECT_EQ(ColumnNames(QStringLiteral("Prefs")).size(), c.prefsColumns);
        if (stampsBefore >= 0) {
            EXPECT_EQ(Count(QStringLiteral("Stamps")), stampsBefore);
        }
        CloseRun();
        QFile::remove(DatabaseFile());
    }
}

TEST_F(UpgradeTest, StepsAtOrAboveTheirNumberDoNothing) {
    BuildAtVersion(95);
    const QStringList columns = ColumnNames(QStringLiteral("Prefs"));
    EXPECT_TRUE(DB::Update095(app));
    EXPECT_TRUE(DB::Update081(app));
    EXPECT_EQ(ColumnNames(QStringLiteral("Prefs")), columns);
    EXPECT_TRUE(DB::Update098(app));
    EXPECT_EQ(ColumnNames(QStringLiteral("Prefs")).size(), columns.size() + 3);
    EXPECT_EQ(*DB::GetCurrentVersion(db(), app.sink), 98);
}

// The default preset that step 170 added to the libraries it upgraded is the
// one an empty library receives now: the same value in every column the step
// writes (NULL and empty told apart), the same picture file and stored
// picture, at the same place.
TEST_F(UpgradeTest, Step170AddsThePresetThatAnEmptyLibraryReceives) {
    const auto row = [this](const QString& where) {
        auto rows = db().SQLSelect(
            QStringLiteral("select Counter, CounterPrefix, CounterSuffix, IncrementAuto, "
                           "StampyName, TextFont, TextSize, TextAlignement, TextColor, TheText, "
                           "DateSetting, TimeSetting, PicturePath, PictureScale, PictureBk, "
                           "PicBKColor, PicAlignement, BKColorOn, TextBold, TextItalic, "
                           "TextUnderLine, PicBorder, PicBorderColor, FinalPicSize, "
                           "TransparentPic, TextDiagonal, TextDiagonalAutoAdjust, DocListParPage, "
                           "DocListPositionInd, DocListX, DocListY, TheOrder, Id from Stamps ") +
            where);
        EXPECT_EQ(rows->RowCount(), 1);
        QVariantList values;
        for (int i = 1; i < rows->FieldCount(); ++i)
            values << rows->Value(i);
        const QImage picture = DB::LoadStampPicFromDB(app, rows->IntegerValue(rows->FieldCount()));
        return std::pair{values, picture};
    };
    BuildAtVersion(170);
    const auto [upgraded, upgradedPicture] = row(QStringLiteral("where TheOrder = 4"));
    CloseRun();
    QFile::remove(DatabaseFile());

    StartNew();
    const qint64 id = StampyModule::CreateDefaultStamp(app);
    ASSERT_GT(id, 0);
    const auto [made, madePicture] = row(QStringLiteral("where Id = %1").arg(id));
    EXPECT_EQ(made, upgraded);
    EXPECT_FALSE(upgradedPicture.isNull());
    EXPECT_EQ(madePicture, upgradedPicture);
    EXPECT_EQ(upgraded.value(4).toString(), QStringLiteral("Round Stamp with counter"));
    EXPECT_TRUE(QFile::exists(upgraded.value(12).toString()));
}

// A database at the current version receives nothing from the steps, not
// even a new reading of the preset library.
TEST_F(UpgradeTest, CurrentDatabaseIsLeftAloneByEveryStep) {
    StartNew();
    auto marker = std::make_shared<Stampy>();
    marker->StampyName = QStringLiteral("in memory only");
    StampyModule::TheStampies = {marker};
    // A library that could not be read as it stands.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("alter table Stamps rename to Gone")));
    ASSERT_TRUE(db().SQLExecute(
        QStringLiteral("create table Stamps (Id integer primary key, StampyName varchar)")));
    messages().clear();
    EXPECT_TRUE(DB::UpdateAll(app));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    ASSERT_EQ(StampyModule::TheStampies.size(), 1u);
    EXPECT_EQ(StampyModule::TheStampies.front(), marker);
    EXPECT_EQ(*DB::GetCurrentVersion(db(), app.sink), 450);
}

// An older database that a settings import tries before it takes the data
// folder's place: the upgrade runs on a copy, so the database tried stays as
// it came and the data folder gains nothing (the default preset's picture
// file is written beside the copy), while the next start, on the database in
// place, writes that file into the data folder.
TEST_F(UpgradeTest, AnOlderDatabaseTriedForAnImportChangesNothing) {
    BuildAtVersion(160);
    CloseRun();
    QTemporaryDir staged;
    const QString tried = QDir(staged.path()).filePath("Marquillo.db");
    ASSERT_TRUE(QFile::rename(DatabaseFile(), tried));
    const auto dataFolder = FolderState(DataFolder());
    const auto stagedFolder = FolderState(staged.path());

    EXPECT_EQ(SettingsTransfer::WhyNoStart(tried, DB_Shared::DatabaseKey()), std::nullopt);
    EXPECT_EQ(FolderState(DataFolder()), dataFolder);
    EXPECT_EQ(FolderState(staged.path()), stagedFolder);

    ASSERT_TRUE(QFile::rename(tried, DatabaseFile()));
    StartNew();
    EXPECT_EQ(QDir(DataFolder()).entryList({"*.png"}).size(), 1);
}

} // namespace
