// The library's operations on table Stamps: the two built-in presets, the
// save of the whole library and the deletion of one row. Messages go to the
// state's sink; nothing is shown from here.

#include "model/StampyModule.h"
#include "model/StampySizesModule.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace StampyModule {

namespace {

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

qint64 CreateDefaultStamp(ProgramState& state) {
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

    platform::SqlTransaction transaction(*state.ZRDB);
    qint64 result = preset.AddNewStampyToStampTable(state);
    if (result > 0 && !preset.PicturePath.isEmpty())
        result = DB::SaveStampPicInDb(state, preset.ID, picture);
    if (result >= 0)
        result = preset.SaveToStampTable(state, false);
    if (result == 0 && !transaction.Commit()) {
        state.ShowMessage(state.ZRDB->ErrorMessage());
        result = kInsertFailed;
    }
    if (result != 0) {
        if (wroteFile)
            QFile::remove(path);
        return result;
    }
    return preset.ID;
}

qint64 CreateRoundStampy(ProgramState& state) {
    Stampy preset;
    SetRoundStampValues(preset);
    StampySizesModule::BuiltInSize_Load();
    preset.FinalPicSize = StampySizesModule::BuiltInSizeArray.value(0);
    preset.OrdreTri = 0;
    return preset.AddNewStampyToStampTable(state);
}

// Every preset is tried, so that one failure does not lose the changes of
// the presets after it. The saves are savepoints of one transaction: one
// commit (one write to disk) for the library rather than one per preset; a
// preset whose save fails has its own savepoint rolled back.
qint64 SaveAllStampiesToTable(ProgramState& state) {
    std::optional<platform::SqlTransaction> all;
    if (state.ZRDB)
        all.emplace(*state.ZRDB);
    qint64 first = 0;
    for (const auto& preset : TheStampies) {
        const qint64 result = preset->SaveToStampTable(state, false);
        if (result != 0 && first == 0)
            first = result;
    }
    if (all && all->IsOpen())
        all->Commit();
    return first;
}

qint64 DeleteStampFromTable(ProgramState& state, const QString& id) {
    bool isNumber = false;
    const qint64 rowId = id.toLongLong(&isNumber);
    if (!isNumber) {
        state.ShowMessage(QStringLiteral("\"%1\" is not a stamp preset number.").arg(id));
        return kSelectFailed;
    }
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    auto rows = db.SQLSelect(QStringLiteral("select * from Stamps where Id = ?"), {rowId});
    if (db.Error()) {
        state.ShowMessage(db.ErrorMessage());
        return kSelectFailed;
    }
    if (rows->RowCount() < 1) {
        state.ShowMessage(QStringLiteral("The stamp preset %1 is not in the database.").arg(rowId));
        return kSelectFailed;
    }
    if (!rows->DeleteRecord() || !transaction.Commit()) {
        state.ShowMessage(db.ErrorMessage());
        return kDeleteFailed;
    }
    return 0;
}

qint64 DeletePresetWithPicture(ProgramState& state, qint64 id) {
    if (id == 0)
        return 0; // never saved: nothing stored
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    if (!db.SQLExecute(QStringLiteral("delete from ThePics where StampId = ?"), {id}) ||
        !db.SQLExecute(QStringLiteral("delete from Stamps where Id = ?"), {id}) ||
        !transaction.Commit()) {
        state.ShowMessage(db.ErrorMessage());
        return kDeleteFailed;
    }
    return 0;
}

} // namespace StampyModule
