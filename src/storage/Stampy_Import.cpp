// Storing a preset read from an export record: its row, its stored picture,
// its picture file and its custom size. Either all of it is stored or
// nothing: no row, no stored picture, no file. The record itself is read and
// checked by the model (StampyRecord::Parse).

#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyRecord.h"
#include "model/StampySizesModule.h"

#include "common/CounterRange.h"
#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString TextTooLong(const QString& name, qsizetype length) {
    return L10n::Text("Stampy", "kTextTooLong",
                      "The stamp \"%1\" cannot be imported: its text holds %2 characters, more "
                      "than the %3 a stamp can show.")
        .arg(name)
        .arg(length)
        .arg(Stampy::kMaxTextLength);
}

} // namespace

bool Stampy::ImportStampyFromString(ProgramState& state, const QStringList& fields,
                                    const std::function<void(Stampy&)>& adjust) {
    const std::optional<StampyRecord::Imported> record = StampyRecord::Parse(fields);
    if (!record) {
        state.ShowMessage(Strings::ImportPrefFileError());
        return false;
    }
    if (!CounterRange::Holds(record->values.Counter)) {
        state.ShowMessage(CounterRange::Refused(QString::number(record->values.Counter)));
        return false;
    }
    if (record->values.TheText.size() > kMaxTextLength) {
        state.ShowMessage(TextTooLong(record->values.StampyName, record->values.TheText.size()));
        return false;
    }
    const qint64 order = OrdreTri;
    *this = record->values;
    OrdreTri = order;
    if (adjust)
        adjust(*this);
    // The picture reference of another machine means nothing here; a
    // built-in picture name does.
    PicturePath =
        DB::IsBuiltInPictureName(record->pictureReference) ? record->pictureReference : QString();

    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction transaction(db);
    QString pictureFile;
    auto fail = [&] {
        if (!pictureFile.isEmpty())
            QFile::remove(pictureFile);
        ID = 0;
        return false;
    };
    if (AddNewStampyToStampTable(state) < 0)
        return fail();

    // The stored row keeps the reference read from the record unless a
    // later write replaces it.
    PicturePath.clear();
    if (!record->picture.isNull()) {
        if (DB::SaveStampPicInDb(state, ID, record->picture) != 0)
            return fail();
        const QString path = QDir(DB_Shared::DataFolderPath()).filePath(StampyPicName());
        if (!StampyModule::WritePictureFile(record->picture, path)) {
            state.ShowMessage(Strings::ImportPrefFileError());
            return fail();
        }
        pictureFile = path;
        PicturePath = QFileInfo(path).absoluteFilePath();
        const qint64 result = SaveToStampTable(state, false);
        if (result != 0) {
            state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Pb importing Stampy : ") +
                                           QString::number(result));
            return fail();
        }
    }

    bool addSize = false;
    if (record->hasSize) {
        const QString local = StampyRecord::LocalSizeName(record->sizeWidth, record->sizeHeight);
        addSize = local.isEmpty();
        if (!addSize)
            FinalPicSize = local;
        if (SaveToStampTable(state, false) != 0)
            return fail();
    }
    // A size the record brings is stored with the preset: kept in memory
    // only, it would be gone at the next start while the preset still names
    // it.
    auto& sizes = StampySizesModule::CustomSizesArray;
    const size_t sizesBefore = sizes.size();
    auto failWithoutSize = [&] {
        sizes.resize(sizesBefore);
        return fail();
    };
    if (addSize) {
        StampySizesModule::CreateCustomSize(record->sizeName, record->sizeWidth,
                                            record->sizeHeight);
        if (!StampySizesModule::SaveCustomSize(state))
            return failWithoutSize();
    }
    // The preset's place in the library goes in with the record.
    if (!db.SQLExecute(QStringLiteral("update Stamps set TheOrder = ? where Id = ?"),
                       {OrdreTri, ID}) ||
        !transaction.Commit()) {
        state.ShowMessage(db.ErrorMessage());
        return failWithoutSize();
    }
    return true;
}
