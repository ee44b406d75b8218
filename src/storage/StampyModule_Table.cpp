// The library's operations on table Stamps: the two built-in presets, the
// save of the whole library and the deletion of one row. Messages go to the
// state's sink; nothing is shown from here.

#include "model/StampyModule.h"
#include "model/StampySizesModule.h"

#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#include "storage/PresetDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace StampyModule {

qint64 CreateDefaultStamp(ProgramState& state) {
    const QImage picture = DB::LoadThePicFromStamp(QStringLiteral("Marquillo"));
    Stampy preset;
    // Beside the database: the data folder at start-up, and the staged
    // folder of a settings import that makes the preset its next start would.
    const QString path = QFileInfo(state.ZRDB->DatabaseFile())
                             .absoluteDir()
                             .filePath(PresetDefaults::PictureFileName());
    bool wroteFile = false;
    if (!picture.isNull()) {
        wroteFile = WritePictureFile(picture, path);
        if (wroteFile)
            preset.PicturePath = QFileInfo(path).absoluteFilePath();
    }
    PresetDefaults::SetDefaultPresetValues(preset);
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
    PresetDefaults::SetRoundStampValues(preset);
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
