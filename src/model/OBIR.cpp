#include "model/OBIR.h"

#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"

#include "common/ProgramState.h"
#include "platform/Folders.h"

#include <QDir>
#include <QSet>

namespace OBIR {

namespace {

// The extensions of the text file type; other entries of the folder are
// passed over without a message.
bool IsTextFile(const QFileInfo& entry) {
    static const QSet<QString> extensions = {
        QStringLiteral("asc"),  QStringLiteral("ascii"), QStringLiteral("bas"),
        QStringLiteral("c"),    QStringLiteral("class"), QStringLiteral("cp"),
        QStringLiteral("cpp"),  QStringLiteral("h"),     QStringLiteral("hp"),
        QStringLiteral("hpp"),  QStringLiteral("i3"),    QStringLiteral("java"),
        QStringLiteral("m2"),   QStringLiteral("m3"),    QStringLiteral("mak"),
        QStringLiteral("text"), QStringLiteral("txt")};
    return entry.isFile() && extensions.contains(entry.suffix().toLower());
}

// The preset name a record carries (field 1, Base64), or nothing.
QString RecordName(const QStringList& record) {
    if (record.size() < 2)
        return QString();
    QByteArray data = record.at(1).toLatin1();
    data.replace("\r", "").replace("\n", "");
    return QString::fromUtf8(QByteArray::fromBase64(data));
}

bool InLibrary(const QString& name) {
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset->StampyName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString StampiesFolder() {
    return QDir(platform::ResourcesFolder()).filePath(QStringLiteral("Stampies"));
}

int ImportStampies(ProgramState& state, const QString& folder) {
    qint64 nextOrder =
        StampyModule::TheStampies.empty() ? 0 : StampyModule::TheStampies.back()->OrdreTri + 1;
    int added = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!IsTextFile(entry))
            continue;
        const std::optional<QStringList> record =
            StampyModule::ReadPresetFile(state.messages(), entry.absoluteFilePath());
        if (!record || InLibrary(RecordName(*record)))
            continue;
        Stampy preset;
        preset.OrdreTri = nextOrder;
        if (!preset.ImportStampyFromString(state, *record))
            continue;
        ++nextOrder;
        ++added;
        StampyModule_Shared::LoadAllStampiesFromTable(state);
    }
    return added;
}

} // namespace OBIR
