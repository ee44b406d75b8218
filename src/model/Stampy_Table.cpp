// A preset as a row of table Stamps: insert, update, read, find by Id.
//
// Every write is one transaction (a savepoint inside a caller's transaction):
// the row and its stored picture are written together or not at all, and no
// transaction is left open behind an operation. Values are bound, never
// pasted into the statement.

#include "model/Stampy.h"
#include "model/StampyModule.h"

#include "core/AppPrefs.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QFileInfo>
#include <QImageReader>

// The 31 preset columns, in the order in which they are written and read.
// Id and TheOrder are handled apart.
#define MQ_STAMPS_COLUMNS(X)                                                                       \
    X("Counter", Counter, Integer)                                                                 \
    X("CounterPrefix", CounterPrefix, Text)                                                        \
    X("CounterSuffix", CounterSuffix, Text)                                                        \
    X("IncrementAuto", CounterAutoIncrement, Boolean)                                              \
    X("StampyName", StampyName, Text)                                                              \
    X("TextFont", TextFont, Text)                                                                  \
    X("TextSize", TextSize, Integer)                                                               \
    X("TextAlignement", TextAlignement, Integer)                                                   \
    X("TextColor", TextColor, Text)                                                                \
    X("TheText", TheText, Text)                                                                    \
    X("DateSetting", DateSetting, Integer)                                                         \
    X("TimeSetting", TimeSetting, Integer)                                                         \
    X("PicturePath", PicturePath, Text)                                                            \
    X("PictureScale", PictureScale, Double)                                                        \
    X("PictureBk", PictureBk, Boolean)                                                             \
    X("PicBKColor", PicBKColor, Text)                                                              \
    X("PicAlignement", PicAlignement, Integer)                                                     \
    X("BKColorOn", BKColorOn, Boolean)                                                             \
    X("TextBold", TextBold, Boolean)                                                               \
    X("TextItalic", TextItalic, Boolean)                                                           \
    X("TextUnderLine", TextUnderLine, Boolean)                                                     \
    X("PicBorder", PicBorder, Boolean)                                                             \
    X("PicBorderColor", PicBorderColor, Text)                                                      \
    X("FinalPicSize", FinalPicSize, Text)                                                          \
    X("TransparentPic", TransparentPic, Boolean)                                                   \
    X("TextDiagonal", TextDiagonal, Boolean)                                                       \
    X("TextDiagonalAutoAdjust", TextDiagonalAutoAdjust, Boolean)                                   \
    X("DocListParPage", DocListParPage, Boolean)                                                   \
    X("DocListPositionInd", DocListPositionInd, Integer)                                           \
    X("DocListX", DocListX, Integer)                                                               \
    X("DocListY", DocListY, Integer)

namespace {

platform::SqlDatabase& Database() {
    return *CurrentApp().ZRDB;
}

void ShowDatabaseMessage() {
    CurrentApp().ShowMessage(Database().ErrorMessage());
}

QString ReadText(const platform::RowSet& rows, const char* column) {
    return DB_Shared::SQLGetStringFieldValue(rows.StringValue(QLatin1String(column)));
}

// Selects the preset's row; null (after the message) when the selection
// fails or finds no row, so that nothing is written for a preset that is not
// there.
std::unique_ptr<platform::RowSet> SelectRow(qint64 id) {
    auto rows = Database().SQLSelect(QStringLiteral("select * from Stamps where Id = ?"), {id});
    if (Database().Error()) {
        ShowDatabaseMessage();
        return nullptr;
    }
    if (rows->RowCount() < 1) {
        CurrentApp().ShowMessage(
            QStringLiteral("The stamp preset %1 is not in the database.").arg(id));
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

qint64 Stampy::InsertRow() {
    platform::DatabaseRecord record;
#define MQ_WRITE_COLUMN(column, member, kind) record.Column(QStringLiteral(column), member);
    MQ_STAMPS_COLUMNS(MQ_WRITE_COLUMN)
#undef MQ_WRITE_COLUMN
    if (!Database().InsertRecord(QStringLiteral("Stamps"), record)) {
        ShowDatabaseMessage();
        return StampyModule::kInsertFailed;
    }
    return Database().LastRowID();
}

qint64 Stampy::AddNewStampyToStampTable() {
    platform::SqlTransaction transaction(Database());
    const qint64 id = InsertRow();
    if (id < 0)
        return id;
    if (!transaction.Commit()) {
        ShowDatabaseMessage();
        return StampyModule::kInsertFailed;
    }
    ID = id;
    return ID;
}

qint64 Stampy::SaveToStampTable(bool skipNewPicture) {
    if (ID != 0)
        return UpdateRow();
    platform::SqlTransaction transaction(Database());
    const qint64 id = InsertRow();
    if (id < 0)
        return id;
    qint64 result = 0;
    if (!skipNewPicture && !PicturePath.isEmpty()) {
        const QImage picture = DB::LoadThePicFromStamp(PicturePath);
        if (!picture.isNull())
            result = DB::SaveStampPicInDb(id, picture);
    }
    if (result != 0)
        return result;
    if (!transaction.Commit()) {
        ShowDatabaseMessage();
        return StampyModule::kInsertFailed;
    }
    ID = id;
    return 0;
}

qint64 Stampy::UpdateRow() {
    platform::SqlTransaction transaction(Database());
    auto rows = SelectRow(ID);
    if (!rows)
        return StampyModule::kSelectFailed;
    rows->Edit();
#define MQ_SET_FIELD(column, member, kind) rows->SetValue(QStringLiteral(column), member);
    MQ_STAMPS_COLUMNS(MQ_SET_FIELD)
#undef MQ_SET_FIELD
    if (rows->HasField(QStringLiteral("TheOrder")))
        rows->SetValue(QStringLiteral("TheOrder"), OrdreTri);
    if (!rows->Update()) {
        ShowDatabaseMessage();
        return StampyModule::kUpdateFailed;
    }
    // An update stores the picture of a file only; the stored picture of a
    // built-in picture name stays as it is.
    qint64 result = 0;
    if (!PicturePath.isEmpty()) {
        const QImage picture = PictureOfFile(PicturePath);
        if (!picture.isNull())
            result = DB::SaveStampPicInDb(ID, picture);
    }
    if (result != 0)
        return result;
    if (!transaction.Commit()) {
        ShowDatabaseMessage();
        return StampyModule::kUpdateFailed;
    }
    return 0;
}

void Stampy::LoadOneStampFromTable(const platform::RowSet& rows) {
    ID = rows.IntegerValue(QStringLiteral("Id"));
#define MQ_READ_Integer(column, member) member = rows.IntegerValue(QStringLiteral(column));
#define MQ_READ_Double(column, member) member = rows.DoubleValue(QStringLiteral(column));
#define MQ_READ_Boolean(column, member) member = rows.BooleanValue(QStringLiteral(column));
#define MQ_READ_Text(column, member) member = ReadText(rows, column);
#define MQ_READ_COLUMN(column, member, kind) MQ_READ_##kind(column, member)
    MQ_STAMPS_COLUMNS(MQ_READ_COLUMN)
#undef MQ_READ_COLUMN
#undef MQ_READ_Text
#undef MQ_READ_Boolean
#undef MQ_READ_Double
#undef MQ_READ_Integer
    // A reference shorter than a file name or picture name is no reference.
    if (PicturePath.size() < 4)
        PicturePath.clear();
    if (rows.HasField(QStringLiteral("TheOrder")))
        OrdreTri = rows.IntegerValue(QStringLiteral("TheOrder"));
}

qint64 Stampy::SearchFromStampTable(qint64 id) {
    auto rows = SelectRow(id);
    if (!rows)
        return StampyModule::kSelectFailed;
    LoadOneStampFromTable(*rows);
    return 0;
}
