#include "model/OBIR.h"

#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QSet>

#include <optional>
#include <vector>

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

// The shipped presets are written with the English tag words, but tags are
// read in the words of the interface language: a shipped preset gets its tags
// in that language as it is imported, so that it prints its counter, date,
// time and picture whatever language the program speaks. A user's own
// presets are imported as they were written.
QString WithInterfaceTags(QString text) {
    const struct {
        const char* english;
        QString local;
    } tags[] = {{"Counter", Strings::kCounter()},
                {"Date", Strings::kDate()},
                {"Time", Strings::kTime()},
                {"Picture", Strings::kPicture()}};
    for (const auto& tag : tags) {
        text.replace(QLatin1Char('<') + QLatin1String(tag.english) + QLatin1Char('>'),
                     QLatin1Char('<') + tag.local + QLatin1Char('>'), Qt::CaseInsensitive);
    }
    return text;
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

namespace {

// How long an import waits for another start that adds the same presets.
constexpr int kLockWaitMs = 60000;

// The shipped presets of `folder` whose names the library lacks.
std::vector<QStringList> MissingPresets(ProgramState& state, const QString& folder) {
    std::vector<QStringList> missing;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!IsTextFile(entry))
            continue;
        std::optional<QStringList> record =
            StampyModule::ReadPresetFile(state.messages(), entry.absoluteFilePath());
        if (record && !InLibrary(RecordName(*record)))
            missing.push_back(std::move(*record));
    }
    return missing;
}

// The place after the library as this start knows it.
qint64 NextOrder() {
    return StampyModule::TheStampies.empty() ? 0 : StampyModule::TheStampies.back()->OrdreTri + 1;
}

// Adds the presets whose names the library still lacks, from `nextOrder` on.
int AddPresets(ProgramState& state, const std::vector<QStringList>& records, qint64 nextOrder) {
    int added = 0;
    for (const QStringList& record : records) {
        if (InLibrary(RecordName(record)))
            continue;
        Stampy preset;
        preset.OrdreTri = nextOrder;
        const auto localTags = [](Stampy& values) {
            values.TheText = WithInterfaceTags(values.TheText);
        };
        if (!preset.ImportStampyFromString(state, record, localTags))
            continue;
        ++nextOrder;
        ++added;
        StampyModule_Shared::LoadAllStampiesFromTable(state);
    }
    return added;
}

} // namespace

int ImportStampies(ProgramState& state, const QString& folder) {
    const std::vector<QStringList> missing = MissingPresets(state, folder);
    if (missing.empty() || !state.ZRDB || !state.ZRDB->IsConnected())
        return 0;
    const qint64 nextOrder = NextOrder();
    // Starts at the same moment each find the shipped presets missing: one
    // at a time adds them, holding the database's lock, after reading the
    // library again, so that the library holds each once. That lock is not
    // the database's own: the others read and take their numbers meanwhile.
    platform::FileLock lock;
    if (!lock.Lock(platform::DatabaseLockPath(state.ZRDB->DatabaseFile()),
                   platform::FileLock::Mode::Exclusive, kLockWaitMs))
        return 0;
    StampyModule_Shared::LoadAllStampiesFromTable(state);
    // One transaction per preset, as each import makes: one for them all
    // would hold more than the database keeps in memory, and its pictures
    // would then lock out the others' reading until it ends.
    return AddPresets(state, missing, nextOrder);
}

} // namespace OBIR
