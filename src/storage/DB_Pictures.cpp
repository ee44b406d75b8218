// The store of the presets' pictures: table ThePics, one PNG per preset, keyed
// by the preset's ID in StampId. Each operation is atomic and reports a
// failure as a negative code, never as success.

#include "storage/DB.h"

#include "common/PictureResources.h"
#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QFileInfo>
#include <QImageReader>

namespace DB {

namespace {

void ShowDatabaseMessage(const ProgramState& state) {
    state.ShowMessage(state.ZRDB->ErrorMessage());
}

// A built-in picture with an alpha channel; null when the resource is missing.
QImage BuiltIn(const QImage& resource) {
    if (resource.isNull() || resource.hasAlphaChannel())
        return resource;
    return resource.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

qint64 SaveStampPicInDb(ProgramState& state, qint64 stampId, const QImage& picture) {
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    auto rows = db.SQLSelect(QStringLiteral("select * from ThePics where StampId = ?"), {stampId});
    if (db.Error()) {
        ShowDatabaseMessage(state);
        return kPictureSelectFailed;
    }
    if (rows->RowCount() < 1) {
        platform::DatabaseRecord record;
        record.PictureColumn(QStringLiteral("ThePicString"), picture);
        record.IntegerColumn(QStringLiteral("StampId"), stampId);
        if (!db.InsertRecord(QStringLiteral("ThePics"), record) || !transaction.Commit()) {
            ShowDatabaseMessage(state);
            return kPictureInsertFailed;
        }
        return 0;
    }
    // Presets are saved whole at every quit, each with the picture of its
    // file: a picture stored as it is now is neither encoded nor written
    // again.
    if (rows->PictureValue(QStringLiteral("ThePicString")) == picture)
        return 0;
    rows->Edit();
    rows->SetPicture(QStringLiteral("ThePicString"), picture);
    if (!rows->Update() || !transaction.Commit()) {
        ShowDatabaseMessage(state);
        return kPictureUpdateFailed;
    }
    return 0;
}

QImage LoadStampPicFromDB(const ProgramState& state, qint64 stampId) {
    platform::SqlDatabase& db = *state.ZRDB;
    auto rows = db.SQLSelect(QStringLiteral("select * from ThePics where StampId = ?"), {stampId});
    if (db.Error()) {
        ShowDatabaseMessage(state);
        return QImage();
    }
    return rows->PictureValue(QStringLiteral("ThePicString"));
}

bool DeleteStampPicFromDB(ProgramState& state, qint64 stampId) {
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    if (!db.SQLExecute(QStringLiteral("delete from ThePics where StampId = ?"), {stampId}) ||
        !transaction.Commit()) {
        ShowDatabaseMessage(state);
        return false;
    }
    return true;
}

QString DBErrors(qint64 code) {
    switch (code) {
    case kPictureUpdateFailed:
        return QStringLiteral("Unable to Update StampPic in DB");
    case kPictureInsertFailed:
        return QStringLiteral("Unable to Insert StampPic in DB");
    case kPictureSelectFailed:
        return QStringLiteral("Unable to Select StampPic in DB");
    default:
        return QString();
    }
}

bool IsBuiltInPictureName(const QString& reference) {
    for (const char* name : {"Marquillo", "VeltraneStamp", "ORLIVE"}) {
        if (reference.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QImage LoadThePicFromStamp(const QString& reference) {
    if (reference.compare(QLatin1String("Marquillo"), Qt::CaseInsensitive) == 0)
        return BuiltIn(Pictures::MarquilloStamp());
    if (reference.compare(QLatin1String("VeltraneStamp"), Qt::CaseInsensitive) == 0)
        return BuiltIn(Pictures::VeltraneStampStamp());
    if (reference.compare(QLatin1String("ORLIVE"), Qt::CaseInsensitive) == 0)
        return BuiltIn(Pictures::ORLIVEStamp());
    const QFileInfo file(reference);
    if (!file.isAbsolute() || !file.isFile())
        return QImage();
    QImageReader reader(file.absoluteFilePath());
    return reader.read();
}

} // namespace DB
