// The library as the rows of table Stamps: loading it whole, emptying the
// table.

#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"

#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

namespace StampyModule_Shared {

std::optional<std::vector<std::shared_ptr<Stampy>>> ReadAllStampiesFromTable(ProgramState& state) {
    platform::SqlDatabase& db = *state.ZRDB;
    const std::optional<qint64> version = DB::GetCurrentVersion(db, state.messages());
    if (!version)
        return std::nullopt;
    // The order column exists from version 150 on; Id breaks ties so that
    // the order never depends on how the database happens to return rows.
    const QString query = *version > 140
                              ? QStringLiteral("select * from Stamps Order By TheOrder, Id")
                              : QStringLiteral("select * from Stamps Order By Id");
    auto rows = db.SQLSelect(query);
    if (db.Error()) {
        DB_Shared::DisplayDatabaseError(db, state.messages(), false);
        return std::nullopt;
    }
    std::vector<std::shared_ptr<Stampy>> presets;
    for (; !rows->AfterLastRow(); rows->MoveNext()) {
        auto preset = std::make_shared<Stampy>();
        preset->LoadOneStampFromTable(*rows);
        presets.push_back(std::move(preset));
    }
    return presets;
}

bool LoadAllStampiesFromTable(ProgramState& state) {
    StampyModule::TheStampies.clear();
    auto presets = ReadAllStampiesFromTable(state);
    if (!presets)
        return false;
    StampyModule::TheStampies = std::move(*presets);
    // The old current preset is no longer in the library: choose it again by
    // ID, so that changes to the current preset reach the library and its
    // next save.
    if (TheCurrentStamp)
        return StampyModule::ReselectCurrentStampy(state);
    return true;
}

bool DeleteAllStampsFromTable(ProgramState& state) {
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    if (!db.SQLExecute(QStringLiteral("delete from Stamps")) || !transaction.Commit()) {
        state.ShowMessage(db.ErrorMessage());
        return false;
    }
    return true;
}

} // namespace StampyModule_Shared
