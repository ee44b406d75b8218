/*
 * Makes presets of the in-memory library current and keeps the preferences and the stamp size in
 * step. A choice by ID falls back to the default choice, and both end in ComputeTheCurrentStampy.
 * The library and the current pointer share the same objects, so a change to the one must take the
 * other into account.
 */
#include "model/StampyModule.h"

#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include "common/CounterNotice.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/WriteTarget.h"

namespace StampyModule {

std::vector<std::shared_ptr<Stampy>> TheStampies;

bool WritePictureFile(const QImage& picture, const QString& path) {
    platform::TargetFile file(path);
    // The && chain reaches commit() only after open and save have both succeeded.
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG", 100) && file.commit();
}

void ComputeTheCurrentStampy(Prefs& prefs, qint64 index) {
    // at() throws for an index outside the library, -1 included, before any preference is touched.
    StampyModule_Shared::TheCurrentStamp = TheStampies.at(static_cast<size_t>(index));
    const Stampy& preset = *StampyModule_Shared::TheCurrentStamp;
    prefs.Pref_StampyToUseID = preset.ID;
    preset.CopyToAppPref(prefs);
    // The size name is read back from prefs, so this has to follow the copy.
    StampySizesModule::SetSizeFromName(prefs.Pref_FinalPicSize);
    // The counter fields show the new preset's next number.
    CounterNotice::Program().Tell();
}

bool SelectDefaultStampy(ProgramState& state) {
    if (TheStampies.empty()) {
        // A library is never left without a preset to stamp with.
        if (CreateDefaultStamp(state) < 0)
            return false;
        // With no current preset, the reload does not choose one itself and so does not lead back
        // into this function.
        StampyModule_Shared::TheCurrentStamp.reset();
        if (!StampyModule_Shared::LoadAllStampiesFromTable(state) || TheStampies.empty())
            return false;
    }
    const QString name = Strings::kRoundStampWithCounter();
    qint64 index = 0;
    for (size_t i = 0; i < TheStampies.size(); ++i) {
        if (TheStampies[i]->StampyName.compare(name, Qt::CaseInsensitive) == 0) {
            index = static_cast<qint64>(i);
            break;
        }
    }
    ComputeTheCurrentStampy(state, index);
    return true;
}

bool ReselectCurrentStampy(ProgramState& state) {
    const qint64 index = StampyModule_Shared::GetStampyToUse(state.Pref_StampyToUseID);
    if (index < 0)
        return SelectDefaultStampy(state);
    ComputeTheCurrentStampy(state, index);
    return true;
}

void ResetModuleState() {
    TheStampies.clear();
    // This pointer also owns its preset, which would otherwise outlive the cleared library.
    StampyModule_Shared::TheCurrentStamp.reset();
    StampySizesModule::CustomSizesArray.clear();
    StampySizesModule::BuiltInSize_Load();
    StampySizesModule::TamponWidth = 0;
    StampySizesModule::TamponHeight = 0;
}

} // namespace StampyModule
