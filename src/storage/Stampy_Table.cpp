// A preset as a row of table Stamps: insert, update, read, find by Id.
//
// Every write is one transaction (a savepoint inside a caller's transaction):
// the row and its stored picture are written together or not at all, and no
// transaction is left open behind an operation. Values are bound, never
// pasted into the statement.

#include "model/Stampy.h"
#include "model/StampyModule.h"

#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#include "storage/StampyCounter.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// Which member goes to which column, and how, is the field table's
// (model/StampyFields.h); these read a column into a member of its type.
void ReadColumn(const platform::RowSet& rows, const char* column, qint64& out) {
    out = rows.IntegerValue(QLatin1String(column));
}
void ReadColumn(const platform::RowSet& rows, const char* column, double& out) {
    out = rows.DoubleValue(QLatin1String(column));
}
void ReadColumn(const platform::RowSet& rows, const char* column, bool& out) {
    out = rows.BooleanValue(QLatin1String(column));
}
void ReadColumn(const platform::RowSet& rows, const char* column, QString& out) {
    out = DB_Shared::SQLGetStringFieldValue(rows.StringValue(QLatin1String(column)));
}

void ShowDatabaseMessage(ProgramState& state) {
    state.ShowMessage(state.ZRDB->ErrorMessage());
}

// Selects the preset's row; null (after the message) when the selection
// fails or finds no row, so that nothing is written for a preset that is not
// there.
std::unique_ptr<platform::RowSet> SelectRow(ProgramState& state, qint64 id) {
    platform::SqlDatabase& db = *state.ZRDB;
    auto rows = db.SQLSelect(QStringLiteral("select * from Stamps where Id = ?"), {id});
    if (db.Error()) {
        ShowDatabaseMessage(state);
        return nullptr;
    }
    if (rows->RowCount() < 1) {
        state.ShowMessage(QStringLiteral("The stamp preset %1 is not in the database.").arg(id));
        return nullptr;
    }
    return rows;
}

// The picture of a file that the preset names by its absolute path; null
// for anything else (a built-in picture name, a missing file).
QImage PictureOfFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return QImage();
    QImageReader reader(path);
    return reader.read();
}

} // namespace

qint64 Stampy::InsertRow(ProgramState& state) {
    platform::DatabaseRecord record;
#define MQ_INSERT_Stored(column, member) record.Column(QStringLiteral(column), member);
#define MQ_INSERT_Key(column, member)
#define MQ_INSERT_Order(column, member)
#define MQ_INSERT_NoColumn(column, member)
#define MQ_INSERT_FIELD(member, type, column, role, position, form, pref)                          \
    MQ_INSERT_##role(column, member)
    MQ_STAMPY_FIELDS(MQ_INSERT_FIELD)
#undef MQ_INSERT_FIELD
#undef MQ_INSERT_NoColumn
#undef MQ_INSERT_Order
#undef MQ_INSERT_Key
#undef MQ_INSERT_Stored
    if (!state.ZRDB->InsertRecord(QStringLiteral("Stamps"), record)) {
        ShowDatabaseMessage(state);
        return StampyModule::kInsertFailed;
    }
    return state.ZRDB->LastRowID();
}

qint64 Stampy::AddNewStampyToStampTable(ProgramState& state) {
    platform::SqlTransaction transaction(*state.ZRDB);
    const qint64 id = InsertRow(state);
    if (id < 0)
        return id;
    if (!transaction.Commit()) {
        ShowDatabaseMessage(state);
        return StampyModule::kInsertFailed;
    }
    ID = id;
    StoredCounter = Counter;
    return ID;
}

qint64 Stampy::SaveToStampTable(ProgramState& state, bool skipNewPicture) {
    if (ID != 0)
        return UpdateRow(state);
    platform::SqlTransaction transaction(*state.ZRDB);
    const qint64 id = InsertRow(state);
    if (id < 0)
        return id;
    qint64 result = 0;
    if (!skipNewPicture && !PicturePath.isEmpty()) {
        const QImage picture = DB::LoadThePicFromStamp(PicturePath);
        if (!picture.isNull())
            result = DB::SaveStampPicInDb(state, id, picture);
    }
    if (result != 0)
        return result;
    if (!transaction.Commit()) {
        ShowDatabaseMessage(state);
        return StampyModule::kInsertFailed;
    }
    ID = id;
    StoredCounter = Counter;
    return 0;
}

qint64 Stampy::UpdateRow(ProgramState& state) {
    platform::SqlTransaction transaction(*state.ZRDB);
    auto rows = SelectRow(state, ID);
    if (!rows)
        return StampyModule::kSelectFailed;
    // A counter that another run moved past ours stays: writing ours over it
    // would hand out its numbers again.
    const qint64 counter = StampyCounter::FirstNumber(
        Counter, StoredCounter, rows->IntegerValue(QStringLiteral("Counter")));
    rows->Edit();
#define MQ_UPDATE_Stored(column, member) rows->SetValue(QStringLiteral(column), member);
#define MQ_UPDATE_Key(column, member)
#define MQ_UPDATE_Order(column, member)                                                            \
    if (rows->HasField(QStringLiteral(column)))                                                    \
        rows->SetValue(QStringLiteral(column), member);
#define MQ_UPDATE_NoColumn(column, member)
#define MQ_UPDATE_FIELD(member, type, column, role, position, form, pref)                          \
    MQ_UPDATE_##role(column, member)
    MQ_STAMPY_FIELDS(MQ_UPDATE_FIELD)
#undef MQ_UPDATE_FIELD
#undef MQ_UPDATE_NoColumn
#undef MQ_UPDATE_Order
#undef MQ_UPDATE_Key
#undef MQ_UPDATE_Stored
    rows->SetValue(QStringLiteral("Counter"), counter);
    if (!rows->Update()) {
        ShowDatabaseMessage(state);
        return StampyModule::kUpdateFailed;
    }
    // An update stores the picture of a file only; the stored picture of a
    // built-in picture name stays as it is.
    qint64 result = 0;
    if (!PicturePath.isEmpty()) {
        const QImage picture = PictureOfFile(PicturePath);
        if (!picture.isNull())
            result = DB::SaveStampPicInDb(state, ID, picture);
    }
    if (result != 0)
        return result;
    if (!transaction.Commit()) {
        ShowDatabaseMessage(state);
        return StampyModule::kUpdateFailed;
    }
    Counter = counter;
    StoredCounter = counter;
    return 0;
}

void Stampy::LoadOneStampFromTable(const platform::RowSet& rows) {
#define MQ_READ_Stored(column, member) ReadColumn(rows, column, member);
#define MQ_READ_Key(column, member) ReadColumn(rows, column, member);
#define MQ_READ_Order(column, member)                                                              \
    if (rows.HasField(QStringLiteral(column)))                                                     \
        ReadColumn(rows, column, member);
#define MQ_READ_NoColumn(column, member)
#define MQ_READ_FIELD(member, type, column, role, position, form, pref)                            \
    MQ_READ_##role(column, member)
    MQ_STAMPY_FIELDS(MQ_READ_FIELD)
#undef MQ_READ_FIELD
#undef MQ_READ_NoColumn
#undef MQ_READ_Order
#undef MQ_READ_Key
#undef MQ_READ_Stored
    StoredCounter = Counter;
    // A reference shorter than a file name or picture name is no reference.
    if (PicturePath.size() < 4)
        PicturePath.clear();
}

qint64 Stampy::SearchFromStampTable(ProgramState& state, qint64 id) {
    auto rows = SelectRow(state, id);
    if (!rows)
        return StampyModule::kSelectFailed;
    LoadOneStampFromTable(*rows);
    return 0;
}
