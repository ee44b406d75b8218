#include "core/AppServices.h"

#include "core/AppPrefs.h"
#include "platform/Folders.h"

#include <QDir>

// The database and preset modules are built alongside; until a module is in
// the tree its services answer as if it had nothing to give.
#if __has_include("storage/DB.h")
#include "storage/DB.h"
#include "storage/DB_Shared.h"
#define MQ_HAVE_STORAGE 1
#endif
#if __has_include("model/StampyModule_Shared.h")
#include "model/OBIR.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#define MQ_HAVE_MODEL 1
#endif
#if __has_include("common/SoundUtil.h")
#include "common/SoundUtil.h"
#define MQ_HAVE_SOUNDS 1
#endif
#include "platform/sql/SqlDatabase.h"

namespace AppServices {

namespace {

[[maybe_unused]] bool Connected() {
    const AppPrefs& app = CurrentApp();
    return app.ZRDB && app.ZRDB->IsConnected();
}

} // namespace

bool OpenOrCreateDatabase() {
#ifdef MQ_HAVE_STORAGE
    switch (DB_Shared::OpenZRDataBase()) {
    case DB_Shared::OpenResult::Opened:
        return Connected();
    case DB_Shared::OpenResult::Missing:
        return DB::DefineDatabase() && Connected();
    case DB_Shared::OpenResult::Failed:
        return false; // the file is left as it is
    }
    return false;
#else
    return true;
#endif
}

bool UpgradeDatabase() {
#ifdef MQ_HAVE_STORAGE
    return DB::UpdateAll() && Connected();
#else
    return true;
#endif
}

bool DefineSubFolders() {
    AppPrefs& app = CurrentApp();
#ifdef MQ_HAVE_STORAGE
    if (!DB::DefineSubFolders()) {
        return false;
    }
#else
    const QString data = platform::DataFolder();
    app.BkFolder = QDir(data).filePath(QStringLiteral("Bk"));
    app.TempFolder = QDir(app.BkFolder).filePath(QStringLiteral("Temp"));
    if (data.isEmpty() || !platform::MakePrivateFolder(app.TempFolder)) {
        return false;
    }
#endif
    return !app.TempFolder.isEmpty() && QDir(app.TempFolder).exists();
}

void LoadSizes() {
#ifdef MQ_HAVE_MODEL
    StampySizesModule::BuiltInSize_Load();
    StampySizesModule::LoadCustomSize();
#endif
}

void InitSounds() {
#ifdef MQ_HAVE_SOUNDS
    SoundUtil::InitTabSound();
#endif
}

void LoadPresets() {
#ifdef MQ_HAVE_MODEL
    StampyModule_Shared::LoadAllStampiesFromTable();
#endif
}

int FindPreset(qint64 id) {
#ifdef MQ_HAVE_MODEL
    return static_cast<int>(StampyModule_Shared::GetStampyToUse(id));
#else
    Q_UNUSED(id);
    return -1;
#endif
}

void MakePresetCurrent(int index) {
#ifdef MQ_HAVE_MODEL
    if (index < 0) {
        StampyModule::SelectDefaultStampy();
    } else {
        StampyModule::ComputeTheCurrentStampy(index);
    }
#else
    Q_UNUSED(index);
#endif
}

std::optional<qint64> CurrentPresetId() {
#ifdef MQ_HAVE_MODEL
    if (const auto& current = StampyModule_Shared::TheCurrentStamp) {
        return current->ID;
    }
#endif
    return std::nullopt;
}

void SetCurrentPresetCounter(qint64 counter) {
#ifdef MQ_HAVE_MODEL
    if (const auto& current = StampyModule_Shared::TheCurrentStamp) {
        current->Counter = counter;
    }
#else
    Q_UNUSED(counter);
#endif
}

void ImportShippedPresets() {
#ifdef MQ_HAVE_MODEL
    OBIR::ImportStampies();
#endif
}

void SaveAllPresets() {
#ifdef MQ_HAVE_MODEL
    StampyModule::SaveAllStampiesToTable();
#endif
}

void LoadPicForStamps() {}

} // namespace AppServices
