#include "model/StampyModule.h"

#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include "common/Strings.h"
#include "core/AppPrefs.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace StampyModule {

std::vector<std::shared_ptr<Stampy>> TheStampies;

namespace {

platform::SqlDatabase& Database() {
    return *CurrentApp().ZRDB;
}

// "<Picture>", two line ends, "<Counter>" in the current language.
QString DefaultStampText() {
    return QLatin1Char('<') + Strings::kPicture() + QStringLiteral(">\n\n<") + Strings::kCounter() +
           QLatin1Char('>');
}

// The values the default preset and the round preset share.
void SetRoundStampValues(Stampy& preset) {
    preset.StampyName = Strings::kRoundStampWithCounter();
    preset.TheText = DefaultStampText();
    preset.Counter = 1;
    preset.CounterAutoIncrement = true;
    preset.TextFont = QStringLiteral("Helvetica");
    preset.TextSize = 16;
    preset.TextBold = true;
    preset.TextAlignement = 2;
    preset.DateSetting = 0;
    preset.TimeSetting = 0;
    preset.PictureBk = true;
    preset.PictureScale = 17.0;
    preset.PicAlignement = 2;
    preset.DocListParPage = true;
    preset.DocListPositionInd = 1;
    preset.DocListX = -20;
    preset.DocListY = 20;
}

// A file name made from a preset name: no folder separators.
QString FileNameFor(const QString& name) {
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    return fileName + QStringLiteral(".png");
}

} // namespace

bool WritePictureFile(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG", 100) && file.commit();
}

void ComputeTheCurrentStampy(qint64 index) {
    AppPrefs& app = CurrentApp();
    StampyModule_Shared::TheCurrentStamp = TheStampies.at(static_cast<size_t>(index));
    const Stampy& preset = *StampyModule_Shared::TheCurrentStamp;
    app.Pref_StampyToUseID = preset.ID;
    preset.CopyToAppPref();
    StampySizesModule::SetSizeFromName(app.Pref_FinalPicSize);
    if (!preset.PicturePath.isEmpty())
        app.LoadPicForStamps();
}

bool SelectDefaultStampy() {
    if (TheStampies.empty()) {
        // A library is never left without a preset to stamp with.
        if (CreateDefaultStamp() < 0)
            return false;
        StampyModule_Shared::TheCurrentStamp.reset();
        if (!StampyModule_Shared::LoadAllStampiesFromTable() || TheStampies.empty())
            return false;
    }
    const QString name = Strings::kRoundStampWithCounter();
    qint64 index = 0;
    for (size_t i = 0; i < TheStampies.size(); ++i) {
        if (TheStampies[i]->StampyName.compare(name, Qt::CaseInsensitive) == 0) {
            index = static_cast<qint64>(i);
            break;
        }
    }
    ComputeTheCurrentStampy(index);
    return true;
}

bool ReselectCurrentStampy() {
    const qint64 index = StampyModule_Shared::GetStampyToUse(CurrentApp().Pref_StampyToUseID);
    if (index < 0)
        return SelectDefaultStampy();
    ComputeTheCurrentStampy(index);
    return true;
}

qint64 CreateDefaultStamp() {
    const QString name = Strings::kRoundStampWithCounter();
    const QImage picture = DB::LoadThePicFromStamp(QStringLiteral("Marquillo"));
    Stampy preset;
    const QString path = QDir(DB_Shared::DataFolderPath()).filePath(FileNameFor(name));
    bool wroteFile = false;
    if (!picture.isNull()) {
        wroteFile = WritePictureFile(picture, path);
        if (wroteFile)
            preset.PicturePath = QFileInfo(path).absoluteFilePath();
    }
    SetRoundStampValues(preset);
    preset.TextColor = QStringLiteral("&h00FF0000");
    preset.FinalPicSize = QStringLiteral("100 * 100");
    preset.OrdreTri = 4;

    platform::SqlTransaction transaction(Database());
    qint64 result = preset.AddNewStampyToStampTable();
    if (result > 0 && !preset.PicturePath.isEmpty())
        result = DB::SaveStampPicInDb(preset.ID, picture);
    if (result >= 0)
        result = preset.SaveToStampTable(false);
    if (result == 0 && !transaction.Commit()) {
        CurrentApp().ShowMessage(Database().ErrorMessage());
        result = kInsertFailed;
    }
    if (result != 0) {
        if (wroteFile)
            QFile::remove(path);
        return result;
    }
    return preset.ID;
}

qint64 CreateRoundStampy() {
    Stampy preset;
    SetRoundStampValues(preset);
    StampySizesModule::BuiltInSize_Load();
    preset.FinalPicSize = StampySizesModule::BuiltInSizeArray.value(0);
    preset.OrdreTri = 0;
    return preset.AddNewStampyToStampTable();
}

// Every preset is tried, so that one failure does not lose the changes of
// the presets after it.
qint64 SaveAllStampiesToTable() {
    qint64 first = 0;
    for (const auto& preset : TheStampies) {
        const qint64 result = preset->SaveToStampTable(false);
        if (result != 0 && first == 0)
            first = result;
    }
    return first;
}

qint64 DeleteStampFromTable(const QString& id) {
    bool isNumber = false;
    const qint64 rowId = id.toLongLong(&isNumber);
    if (!isNumber) {
        CurrentApp().ShowMessage(QStringLiteral("\"%1\" is not a stamp preset number.").arg(id));
        return kSelectFailed;
    }
    platform::SqlDatabase& db = Database();
    platform::SqlTransaction transaction(db);
    auto rows = db.SQLSelect(QStringLiteral("select * from Stamps where Id = ?"), {rowId});
    if (db.Error()) {
        CurrentApp().ShowMessage(db.ErrorMessage());
        return kSelectFailed;
    }
    if (rows->RowCount() < 1) {
        CurrentApp().ShowMessage(
            QStringLiteral("The stamp preset %1 is not in the database.").arg(rowId));
        return kSelectFailed;
    }
    if (!rows->DeleteRecord() || !transaction.Commit()) {
        CurrentApp().ShowMessage(db.ErrorMessage());
        return kDeleteFailed;
    }
    return 0;
}

} // namespace StampyModule
