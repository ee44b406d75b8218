// Preset files: the header check shared by both importers, the file the
// export writes, and the import of one file chosen by the user.

#include "model/StampyModule.h"

#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include "common/MessageSink.h"
#include "common/ProgramState.h"
#include "common/RecordFile.h"
#include "common/Strings.h"
#include "common/UT.h"

namespace StampyModule {

// Fields 0 and 1 are the header and are dropped, so index 0 of the result is the preset's first
// field. Two header fields with nothing after them give an empty list, not a refusal;
// StampyRecord::Parse is what checks the field count.
std::optional<QStringList> CheckPresetFile(const QByteArray& bytes) {
    const QList<QByteArray> fields = RecordFile::split(bytes);
    if (fields.size() < 2)
        return std::nullopt;
    if (fields.at(0).compare(kPresetFileMagic, Qt::CaseInsensitive) != 0 ||
        fields.at(1).compare(kPresetFileVersion, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringList record;
    for (qsizetype i = 2; i < fields.size(); ++i)
        record << QString::fromUtf8(fields.at(i));
    return record;
}

std::optional<QStringList> ReadPresetFile(MessageSink& messages, const QString& path) {
    std::optional<QStringList> record;
    if (const auto bytes = UT::ReadWholeFile(path, kMaxPresetFileBytes))
        record = CheckPresetFile(*bytes);
    // An unreadable file and a refused header both leave the optional empty and share this one
    // message.
    if (!record)
        messages.ShowMessage(Strings::ImportPrefFileError());
    return record;
}

QString ExportFileText(const Stampy& preset) {
    const QString record = preset.ExportOneStampy();
    if (record.isEmpty())
        return QString();
    // The record already ends with its own "%%%", so none is added after it.
    return QString::fromLatin1(kPresetFileMagic) + QStringLiteral("%%%") +
           QString::fromLatin1(kPresetFileVersion) + QStringLiteral("%%%") + record;
}

std::optional<qint64> ImportOneStampy(ProgramState& state, const QStringList& record) {
    auto preset = std::make_shared<Stampy>();
    // One past the last preset's order: after a last value of 7 the new preset gets 8.
    preset->OrdreTri = TheStampies.empty() ? 0 : TheStampies.back()->OrdreTri + 1;
    if (!preset->ImportStampyFromString(state, record))
        return std::nullopt;
    const qint64 id = preset->ID;
    StampySizesModule::SaveCustomSize(state);
    // The reload below replaces the library's objects by the stored rows, so edits held only in
    // memory must be written first.
    SaveAllStampiesToTable(state);
    // Set before the reload, because a reload with a current preset chooses again by this ID.
    state.Pref_StampyToUseID = id;
    StampyModule_Shared::LoadAllStampiesFromTable(state);
    const qint64 index = StampyModule_Shared::GetStampyToUse(id);
    if (index >= 0)
        ComputeTheCurrentStampy(state, index);
    return id;
}

} // namespace StampyModule
