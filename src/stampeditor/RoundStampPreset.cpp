/*
 * Makes a seal the current preset in a fixed order: insert the record, store the picture under the
 * new ID, reload the list, then set the picture path on the reloaded object. The ID from the
 * insert ties the steps together, and only a failed insert stops the work early.
 */
#include "stampeditor/RoundStampPreset.h"

#include "common/ProgramState.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "platform/Folders.h"
#include "platform/WriteTarget.h"
#include "stampeditor/RoundStampModule.h"
#include "storage/DB.h"

#include <QDir>

namespace RoundStampPreset {
namespace {

void StorePictureInDb(ProgramState& state, qint64 id, const QImage& seal) {
    // A code for which DBErrors has no text is passed over without a message.
    const qint64 code = DB::SaveStampPicInDb(state, id, seal);
    if (code != 0 && !DB::DBErrors(code).isEmpty())
        state.ShowMessage(DB::DBErrors(code));
}

// The picture file of the preset, written; empty when there is no data
// folder or the file could not be written (reported).
QString WritePictureFile(ProgramState& state, qint64 id, const QImage& seal) {
    const QString folder = platform::DataFolder();
    if (folder.isEmpty())
        return {};
    // This Stampy serves only to build the file name from the ID; it is not saved.
    Stampy named;
    named.ID = id;
    const QString path = QDir(folder).filePath(named.StampyPicName());
    if (WritePng(seal, path))
        return path;
    state.ShowMessage(RoundStampModule::kPictureNotSaved() + QLatin1Char(' ') + path);
    return {};
}

} // namespace

bool WritePng(const QImage& picture, const QString& path) {
    platform::TargetFile file(path);
    // The chain stops at the first failure, so commit is reached only after the whole picture has
    // been encoded.
    return !picture.isNull() && file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") &&
           file.commit();
}

qint64 MakePreset(ProgramState& state, const QImage& seal) {
    const qint64 id = StampyModule::CreateRoundStampy(state);
    if (id <= 0) {
        state.ShowMessage(RoundStampModule::kStampNotCreated());
        // An ID of 0 is no error code by itself, so kInsertFailed is returned in its place.
        return id < 0 ? id : StampyModule::kInsertFailed;
    }
    StorePictureInDb(state, id, seal);
    const QString path = WritePictureFile(state, id, seal);
    state.Pref_StampyToUseID = id;
    StampyModule_Shared::LoadAllStampiesFromTable(state);
    // Looked up after the reload, because the index points into TheStampies.
    const qint64 index = StampyModule_Shared::GetStampyToUse(id);
    // The record exists even if the list does not hold it, so its ID is still returned, without a
    // picture path being set.
    if (index < 0)
        return id;
    Stampy& preset = *StampyModule::TheStampies.at(size_t(index));
    if (!path.isEmpty()) {
        preset.PicturePath = path;
        preset.SaveToStampTable(state, false);
    }
    StampyModule::ComputeTheCurrentStampy(state, index);
    return id;
}

} // namespace RoundStampPreset
