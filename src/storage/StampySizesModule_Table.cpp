// The custom sizes as the rows of table CustomSize.

#include "model/StampySizesModule.h"

#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

namespace StampySizesModule {

// Leaves CustomSizesArray alone, so WhyNoStart can run it on a trial state. An empty table gives
// an empty list; nullopt means a failed query.
std::optional<std::vector<std::shared_ptr<CustomSize>>> ReadCustomSizes(ProgramState& state) {
    platform::SqlDatabase& db = *state.ZRDB;
    // Ordered by Id so that the list comes back in the order it was saved.
    auto rows = db.SQLSelect(QStringLiteral("select * from CustomSize order by Id"));
    if (db.Error()) {
        state.ShowMessage(db.ErrorMessage());
        return std::nullopt;
    }
    std::vector<std::shared_ptr<CustomSize>> sizes;
    // Columns count from 1 in table order, because the query selects *: moving a column would
    // change what is read here.
    for (; !rows->AfterLastRow(); rows->MoveNext())
        sizes.push_back(std::make_shared<CustomSize>(rows->StringValue(2), rows->IntegerValue(3),
                                                     rows->IntegerValue(4)));
    return sizes;
}

bool LoadCustomSize(ProgramState& state) {
    // Emptied before the read, so a failed load leaves no sizes rather than the old ones.
    CustomSizesArray.clear();
    auto sizes = ReadCustomSizes(state);
    if (!sizes)
        return false;
    CustomSizesArray = std::move(*sizes);
    return true;
}

bool SaveCustomSize(ProgramState& state) {
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    // Deletion and inserts share one transaction: if an insert fails, leaving without Commit rolls
    // back and the old rows stay.
    bool ok = transaction.IsOpen() && db.SQLExecute(QStringLiteral("delete from CustomSize"));
    for (size_t i = 0; ok && i < CustomSizesArray.size(); ++i) {
        const CustomSize& size = *CustomSizesArray[i];
        // Ids are given afresh from the list position, so three sizes get 1, 2 and 3, the order
        // ReadCustomSizes sorts by.
        ok = db.SQLExecute(QStringLiteral("insert into CustomSize (Id, TheName, TheWidth, "
                                          "TheHeight) values (?, ?, ?, ?)"),
                           {qint64(i + 1), size.TheName, size.TheWidth, size.TheHeight});
    }
    if (ok)
        ok = transaction.Commit();
    if (!ok)
        state.ShowMessage(db.ErrorMessage());
    return ok;
}

} // namespace StampySizesModule
