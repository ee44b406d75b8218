#include "core/AppServices.h"

#include "common/PicUtility.h"
#include "common/SoundUtil.h"
#include "core/AppPrefs.h"
#include "engine/Marquillo.h"
#include "model/OBIR.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QDir>

namespace AppServices {

namespace {

bool Connected() {
    const AppPrefs& app = CurrentApp();
    return app.ZRDB && app.ZRDB->IsConnected();
}

} // namespace

bool OpenOrCreateDatabase() {
    switch (DB_Shared::OpenZRDataBase()) {
    case DB_Shared::OpenResult::Opened:
        return Connected();
    case DB_Shared::OpenResult::Missing:
        return DB::DefineDatabase() && Connected();
    case DB_Shared::OpenResult::Failed:
        return false; // the file is left as it is
    }
    return false;
}

bool UpgradeDatabase() {
    return DB::UpdateAll() && Connected();
}

bool DefineSubFolders() {
    const AppPrefs& app = CurrentApp();
    return DB::DefineSubFolders() && !app.TempFolder.isEmpty() && QDir(app.TempFolder).exists();
}

void LoadSizes() {
    StampySizesModule::BuiltInSize_Load();
    StampySizesModule::LoadCustomSize();
}

void InitSounds() {
    SoundUtil::InitTabSound();
}

bool LoadPresets() {
    return StampyModule_Shared::LoadAllStampiesFromTable();
}

int FindPreset(qint64 id) {
    return static_cast<int>(StampyModule_Shared::GetStampyToUse(id));
}

bool MakePresetCurrent(int index) {
    if (index < 0) {
        return StampyModule::SelectDefaultStampy();
    }
    StampyModule::ComputeTheCurrentStampy(index);
    return true;
}

std::optional<qint64> CurrentPresetId() {
    if (const auto& current = StampyModule_Shared::TheCurrentStamp) {
        return current->ID;
    }
    return std::nullopt;
}

void SetCurrentPresetCounter(qint64 counter) {
    if (const auto& current = StampyModule_Shared::TheCurrentStamp) {
        current->Counter = counter;
    }
}

void ImportShippedPresets() {
    OBIR::ImportStampies();
}

void SaveAllPresets() {
    StampyModule::SaveAllStampiesToTable();
}

void LoadPicForStamps() {
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    if (!current || current->PicturePath.isEmpty()) {
        return;
    }
    Marquillo::ThePic = DB::LoadStampPicFromDB(current->ID);
    if (Marquillo::ThePic.isNull()) {
        // A preset whose stored picture is gone draws none, never the
        // previous preset's.
        Marquillo::ScaledThePic = QImage();
        Marquillo::ScaledThePicPalette = QImage();
        return;
    }
    const AppPrefs& app = CurrentApp();
    if (app.Pref_TransparentPic) {
        Marquillo::ThePic = PicUtility::SetFullTransparent(Marquillo::ThePic, 0);
    }
    Marquillo::ScaleThePic(app);
    Marquillo::ScaleThePicPalette(app);
}

} // namespace AppServices
