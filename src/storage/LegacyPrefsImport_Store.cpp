// Storing a legacy preferences file that was read and checked whole: one
// transaction for the preferences row, the presets, their stored pictures
// and the custom sizes; picture files under temporary names until the
// commit; then the reload of the preferences and of the library.

#include "storage/LegacyPrefsImport.h"

#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include "common/CounterRange.h"
#include "common/L10n.h"
#include "common/PrefsTable.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "common/UT.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Prefs.h"
#include "storage/DB_Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace LegacyPrefsImport {

namespace {

QString kPictureNotWritten() {
    return L10n::Text("LegacyPrefsImport", "kPictureNotWritten",
                      "The picture file could not be written: ");
}

QString DataFolderFile(const QString& name) {
    return QFileInfo(QDir(DB_Shared::DataFolderPath()).filePath(name)).absoluteFilePath();
}

// Picture files written beside their final names, which they take only
// once the database has committed; until then (or when the import fails)
// the temporary files go when this goes.
class PendingFiles {
public:
    // Writes the picture as PNG (Qt's default compression; PNG is lossless
    // at every level) into a temporary file beside `target`. The target,
    // or empty after the message.
    QString Stage(ProgramState& state, const QImage& picture, const QString& target) {
        auto file = std::make_unique<QTemporaryFile>(target + QStringLiteral(".XXXXXX"));
        if (!file->open() || !picture.save(file.get(), "PNG") || !file->flush()) {
            state.ShowMessage(kPictureNotWritten() + target);
            return QString();
        }
        items_.push_back({std::move(file), target});
        return target;
    }

    // Renames every staged file over its target; the targets that failed.
    QStringList Place() {
        QStringList failed;
        for (Item& item : items_) {
            item.file->close();
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(item.file->fileName()).toStdString(),
                                    QFile::encodeName(item.target).toStdString(), error);
            if (error)
                failed << item.target;
            else
                item.file->setAutoRemove(false);
        }
        items_.clear();
        return failed;
    }

private:
    struct Item {
        std::unique_ptr<QTemporaryFile> file;
        QString target;
    };
    std::vector<Item> items_;
};

// Puts the custom sizes in memory back unless the import commits.
class SizesInMemory {
public:
    SizesInMemory() : saved_(StampySizesModule::CustomSizesArray) {}
    ~SizesInMemory() {
        if (!kept_)
            StampySizesModule::CustomSizesArray = saved_;
    }
    SizesInMemory(const SizesInMemory&) = delete;
    SizesInMemory& operator=(const SizesInMemory&) = delete;
    void Keep() { kept_ = true; }

private:
    std::vector<std::shared_ptr<CustomSize>> saved_;
    bool kept_ = false;
};

int PrefsColumnCount(platform::SqlDatabase& db) {
    return db.SQLSelect(QStringLiteral("PRAGMA table_info(Prefs)"))->RowCount();
}

int PositionOf(const char* property) {
    const PrefsTable::Entry* entry = PrefsTable::find(QLatin1String(property));
    return entry ? entry->position : 0;
}

// The columns the file carries, by position, its values bound. A date that
// does not read as one (an empty text included) keeps the stored date; in
// the versions with a stamp picture, the picture column takes the path of
// the picture written (empty when none).
bool WritePrefsRow(ProgramState& state, const Contents& contents, const QString& picturePath) {
    platform::SqlDatabase& db = *state.ZRDB;
    auto row = db.SQLSelect(QStringLiteral("select * from Prefs where Id =1"));
    if (db.Error() || row->RowCount() < 1) {
        state.ShowMessage(db.ErrorMessage());
        return false;
    }
    const int dateColumn = PositionOf("Pref_LastDayCheck");
    const int pictureColumn = PositionOf("Pref_PicturePath");
    row->Edit();
    bool written = true;
    for (qsizetype i = 0; written && i < contents.columns.size(); ++i) {
        const int position = int(i) + 2;
        const QString& text = contents.columns.at(i);
        if (position == dateColumn) {
            const QDateTime date = PrefsRow::DateFromText(text);
            if (date.isValid())
                written = row->SetValue(position, PrefsRow::DateColumn(date));
        } else if (position == pictureColumn && contents.version != Version::V1_1) {
            written = row->SetValue(position, picturePath);
        } else {
            written = row->SetValue(position, text);
        }
    }
    if (!written || !row->Update()) {
        state.ShowMessage(db.ErrorMessage());
        return false;
    }
    return true;
}

// A new row for the preset; its own picture becomes its picture file, and
// the stored picture is its own or else the one its reference names.
bool WritePreset(ProgramState& state, const Preset& preset, PendingFiles& files) {
    Stampy stampy = preset.record.values;
    if (!CounterRange::Holds(stampy.Counter)) {
        state.ShowMessage(CounterRange::Refused(QString::number(stampy.Counter)));
        return false;
    }
    stampy.ID = 0;
    stampy.PicturePath = preset.record.pictureReference;
    if (stampy.AddNewStampyToStampTable(state) < 0)
        return false;
    const QImage& own = preset.record.picture;
    if (!own.isNull()) {
        const QString path = files.Stage(state, own, DataFolderFile(stampy.StampyPicName()));
        if (path.isEmpty())
            return false;
        if (!state.ZRDB->SQLExecute(
                QStringLiteral("update Stamps set PicturePath = ? where Id = ?"),
                {path, stampy.ID})) {
            state.ShowMessage(state.ZRDB->ErrorMessage());
            return false;
        }
    }
    const QImage& stored = own.isNull() ? preset.referenced : own;
    return stored.isNull() || DB::SaveStampPicInDb(state, stampy.ID, stored) == 0;
}

// The file's library in place of the stored one; its sizes after the
// stored sizes, a name that exists already included.
bool WriteLibrary(ProgramState& state, const Contents& contents, PendingFiles& files) {
    if (!StampyModule_Shared::DeleteAllStampsFromTable(state))
        return false;
    for (const Preset& preset : contents.presets) {
        if (!WritePreset(state, preset, files))
            return false;
    }
    for (const Size& size : contents.sizes)
        StampySizesModule::CreateCustomSize(size.name, size.width, size.height);
    return contents.sizes.empty() || StampySizesModule::SaveCustomSize(state);
}

bool Store(ProgramState& state, const Contents& contents, PendingFiles& files) {
    platform::SqlDatabase& db = *state.ZRDB;
    platform::SqlTransaction all(db);
    if (!all.IsOpen()) {
        state.ShowMessage(db.ErrorMessage());
        return false;
    }
    // The preferences set since the start stay where the file says nothing.
    if (!DB::Pref_AppToDB(state))
        return false;
    QString picturePath;
    const QString pictureName = Strings::kRoudStampName();
    if (contents.version != Version::V1_1 && !contents.stampPicture.isNull() &&
        !pictureName.isEmpty()) {
        picturePath = files.Stage(state, contents.stampPicture, DataFolderFile(pictureName));
        if (picturePath.isEmpty())
            return false;
    }
    if (!WritePrefsRow(state, contents, picturePath))
        return false;
    SizesInMemory sizes;
    if (contents.version == Version::V1_1 && !WriteLibrary(state, contents, files))
        return false;
    if (!all.Commit()) {
        state.ShowMessage(db.ErrorMessage());
        return false;
    }
    sizes.Keep();
    return true;
}

// The preferences from the row; after a library, its first preset current.
void Reload(ProgramState& state, const Contents& contents) {
    DB::Pref_DBToApp(state);
    if (contents.version != Version::V1_1)
        return;
    // No preset of the replaced library stays current.
    StampyModule_Shared::TheCurrentStamp.reset();
    StampyModule_Shared::LoadAllStampiesFromTable(state);
    const auto& library = StampyModule::TheStampies;
    if (library.empty()) {
        state.Pref_StampyToUseID = 0;
        return;
    }
    const qint64 index = StampyModule_Shared::GetStampyToUse(library.front()->ID);
    StampyModule::ComputeTheCurrentStampy(state, std::max<qint64>(index, 0));
}

} // namespace

Outcome run(ProgramState& state, const QString& path, const Hooks& hooks) {
    if (!state.ZRDB || !state.ZRDB->IsConnected()) {
        state.ShowMessage(Strings::ImportPrefFileError());
        return Outcome::Failed;
    }
    const std::optional<QByteArray> bytes = UT::ReadWholeFile(path, kMaxFileBytes);
    const std::optional<Contents> contents =
        bytes ? Read(*bytes, PrefsColumnCount(*state.ZRDB)) : std::nullopt;
    if (!contents) {
        state.ShowMessage(Strings::ImportPrefFileError());
        return Outcome::Refused;
    }
    const bool library = contents->version == Version::V1_1;
    if (library && hooks.CloseStampEditor)
        hooks.CloseStampEditor();
    PendingFiles files;
    if (!Store(state, *contents, files))
        return Outcome::Failed;
    for (const QString& target : files.Place())
        state.ShowMessage(kPictureNotWritten() + target);
    Reload(state, *contents);
    if (library && hooks.ShowStampEditor)
        hooks.ShowStampEditor();
    return Outcome::Imported;
}

} // namespace LegacyPrefsImport
