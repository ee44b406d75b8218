#include "core/AppServices.h"

#include "common/PicUtility.h"
#include "common/SoundUtil.h"
#include "core/AppPrefs.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "model/OBIR.h"
#include "model/Stampy.h"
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

// The model makes a preset current and leaves its picture to the caller:
// after every service that may have changed the current preset, the
// engine's picture slots follow it, as they must before anything is stamped.
bool ThenLoadPicture(bool madeCurrent) {
    if (madeCurrent) {
        LoadPicForStamps();
    }
    return madeCurrent;
}

} // namespace

bool OpenOrCreateDatabase() {
    // A file that cannot be read is left as it is.
    return DB::OpenOrCreateDatabase(CurrentApp()) == DB::StartResult::Ready && Connected();
}

bool UpgradeDatabase() {
    return DB::UpdateAll(CurrentApp()) && Connected();
}

bool DefineSubFolders() {
    AppPrefs& app = CurrentApp();
    return DB::DefineSubFolders(app) && !app.TempFolder.isEmpty() && QDir(app.TempFolder).exists();
}

void LoadSizes() {
    StampySizesModule::BuiltInSize_Load();
    StampySizesModule::LoadCustomSize(CurrentApp());
}

void InitSounds() {
    SoundUtil::InitTabSound();
}

bool LoadPresets() {
    // A current preset is chosen again when the library is read anew.
    const bool hadCurrent = StampyModule_Shared::TheCurrentStamp != nullptr;
    const bool loaded = StampyModule_Shared::LoadAllStampiesFromTable(CurrentApp());
    ThenLoadPicture(loaded && hadCurrent);
    return loaded;
}

int FindPreset(qint64 id) {
    return static_cast<int>(StampyModule_Shared::GetStampyToUse(id));
}

bool MakePresetCurrent(int index) {
    if (index < 0) {
        return ThenLoadPicture(StampyModule::SelectDefaultStampy(CurrentApp()));
    }
    StampyModule::ComputeTheCurrentStampy(CurrentApp(), index);
    return ThenLoadPicture(true);
}

std::optional<qint64> CurrentPresetId() {
    if (const auto& current = StampyModule_Shared::TheCurrentStamp) {
        return current->ID;
    }
    return std::nullopt;
}

void SetCurrentPresetCounter(qint64 counter) {
    DocumentStamping::SetUsersCounter(CurrentApp(), StampyModule_Shared::TheCurrentStamp.get(),
                                      counter);
}

bool StoreCurrentPresetCounter() {
    AppPrefs& state = CurrentApp();
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    if (!current)
        return true;
    QString why;
    if (DocumentStamping::StoreUsersCounter(state, *current, why))
        return true;
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : unable to store the counter : ") +
                                   why);
    return false;
}

void ImportShippedPresets() {
    const bool hadCurrent = StampyModule_Shared::TheCurrentStamp != nullptr;
    // Each added preset reads the library again, which chooses the current
    // preset again.
    ThenLoadPicture(OBIR::ImportStampies(CurrentApp()) > 0 && hadCurrent);
}

void SaveAllPresets() {
    StampyModule::SaveAllStampiesToTable(CurrentApp());
}

void LoadPicForStamps() {
    const auto& current = StampyModule_Shared::TheCurrentStamp;
    if (!current || current->PicturePath.isEmpty()) {
        return;
    }
    Marquillo::ThePic = DB::LoadStampPicFromDB(CurrentApp(), current->ID);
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
