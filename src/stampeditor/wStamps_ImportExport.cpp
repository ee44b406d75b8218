// Moving one preset between installations through a preset file: export,
// import, and the older import that refreshes the editor in place.

#include "stampeditor/wStamps.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "platform/Folders.h"
#include "platform/WriteTarget.h"
#include "stampeditor/StampEditorHooks.h"

#include <QComboBox>
#include <QTableWidget>

namespace {

QString ExportRefused() {
    return L10n::Text("wStamps", "kExportRefused",
                      "This stamp cannot be exported: a colour or font name holds the "
                      "character \"%\".");
}

QString CannotWrite(const QString& path) {
    return L10n::Text("wStamps", "kExportNotWritten", "The file \"%1\" could not be written.")
        .arg(path);
}

} // namespace

// The record is made at the click; the file is written whole or not at all.
void wStamps::BExport_Action() {
    if (!Current())
        return;
    const QString text = StampyModule::ExportFileText(*Current());
    if (text.isEmpty()) {
        app_.ShowMessage(ExportRefused());
        return;
    }
    const std::optional<QString> path =
        StampEditorHooks::SavePresetFile()(this, QStringLiteral("ExportStampy.txt"));
    if (!path)
        return;
    platform::TargetFile file(*path);
    // The file is the user's choice: never one of the program's own.
    file.replaceOnly(platform::Replaceable(false, std::nullopt, platform::DataFolderPathOnly()));
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        app_.ShowMessage(CannotWrite(*path));
}

// The file is read and checked whole before anything is saved or stored; a
// refused file leaves the library and the editor as they were. The editor
// saves everything as its closing would, and then shows the imported preset,
// last in the list and current.
void wStamps::BImport_Action() {
    const std::optional<QString> path = StampEditorHooks::OpenPresetFile()(this);
    if (!path)
        return;
    const std::optional<QStringList> record = StampyModule::ReadPresetFile(app_.messages(), *path);
    if (!record)
        return;
    SaveEverything();
    if (!StampyModule::ImportOneStampy(app_, *record))
        return;
    ShouldDraw = false;
    RefreshLBStamps = false;
    LoadCustomSizePM(PMPicSize);
    LoadStampiesToLB();
    qint64 index = 0;
    for (size_t i = 0; i < StampyModule::TheStampies.size(); ++i)
        if (StampyModule::TheStampies[i] == StampyModule_Shared::TheCurrentStamp)
            index = qint64(i);
    MakeCurrent(index);
    LbStamp->clearSelection();
    LbStamp->selectRow(int(index));
    RefreshLBStamps = true;
    StampyToInterface();
    ShouldDraw = true;
    DrawCanvas();
}

// The older road: the same reader and the same checks, the preferences kept
// as they are in memory, the editor refreshed in place from them.
bool wStamps::BOldImport_Action() {
    const std::optional<QString> path = StampEditorHooks::OpenPresetFile()(this);
    if (!path)
        return false;
    const std::optional<QStringList> record = StampyModule::ReadPresetFile(app_.messages(), *path);
    if (!record || !StampyModule::ImportOneStampy(app_, *record))
        return false;
    PrefLoad();
    RefreshLBStamps = false;
    LoadStampiesToLB();
    LoadCustomSizePM(PMPicSize);
    const qint64 index =
        std::max<qint64>(0, StampyModule_Shared::GetStampyToUse(app_.Pref_StampyToUseID));
    MakeCurrent(index);
    RefreshLBStamps = true;
    TheCurrentStampInd = -1;
    LbStamp->clearSelection();
    LbStamp->selectRow(int(index));
    return true;
}
