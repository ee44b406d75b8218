// The database of a settings import, before it takes the data folder's
// place: the start-up's own steps tried on a copy of it, and the counters
// that must not go back.

#include "storage/SettingsTransfer.h"

#include "common/MessageSink.h"
#include "common/ProgramState.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Prefs.h"
#include "storage/DB_Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace SettingsTransfer {

namespace {

// The messages of a trial: kept to say why it failed, never shown.
class KeptMessages final : public MessageSink {
public:
    void ShowMessage(const QString& text) override { texts << text; }
    QStringList texts;
};

Counters ReadCounters(platform::SqlDatabase& db) {
    Counters counters;
    // A database older than the presets' table has no counter to keep.
    if (!db.HasTable(QStringLiteral("Stamps")))
        return counters;
    auto rows = db.SQLSelect(QStringLiteral("select Id, Counter from Stamps"));
    for (; !db.Error() && !rows->AfterLastRow(); rows->MoveNext())
        counters[rows->IntegerValue(1)] = rows->IntegerValue(2);
    return counters;
}

} // namespace

std::optional<QString> WhyNoStart(const QString& path, const QByteArray& key) {
    QTemporaryDir work;
    if (!work.isValid())
        return work.errorString();
    const QString copy = QDir(work.path()).filePath(QFileInfo(path).fileName());
    if (!QFile::copy(path, copy))
        return QStringLiteral("The database could not be copied for its check.");
    KeptMessages messages;
    ProgramState trial;
    trial.SetMessageSink(&messages);
    const auto failed = [&](const char* step) {
        const QString why = !messages.texts.isEmpty() ? messages.texts.join(QLatin1Char('\n'))
                            : trial.ZRDB              ? trial.ZRDB->ErrorMessage()
                                                      : QString();
        return QLatin1String(step) + QStringLiteral(": ") + why;
    };
    if (DB_Shared::OpenDatabaseFile(trial, copy, key) != DB_Shared::OpenResult::Opened)
        return failed("open");
    if (!trial.ZRDB->CheckIntegrity())
        return failed("integrity");
    if (!DB::UpdateAll(trial))
        return failed("upgrade");
    // Start-up would go on with the default preferences, and lose the
    // file's without a word.
    if (!DB::Pref_DBToApp(trial))
        return failed("preferences");
    if (!StampyModule_Shared::ReadAllStampiesFromTable(trial))
        return failed("presets");
    if (!StampySizesModule::ReadCustomSizes(trial))
        return failed("sizes");
    return std::nullopt;
}

Counters StoredCounters(const QString& path, const QByteArray& key) {
    platform::SqlDatabase db;
    if (!db.Connect(path, key))
        return {};
    return ReadCounters(db);
}

std::optional<int> RaiseCounters(const QString& path, const QByteArray& key,
                                 const Counters& floors) {
    platform::SqlDatabase db;
    if (!db.Connect(path, key))
        return std::nullopt;
    Counters raised;
    for (const auto& [id, counter] : ReadCounters(db)) {
        const auto floor = floors.find(id);
        if (floor != floors.end() && floor->second > counter)
            raised[id] = floor->second;
    }
    if (db.Error())
        return std::nullopt;
    // Nothing to raise: the file's database stays byte for byte as it came.
    if (raised.empty())
        return 0;
    platform::SqlTransaction transaction(db);
    for (const auto& [id, counter] : raised) {
        if (!db.SQLExecute(QStringLiteral("update Stamps set Counter = ? where Id = ?"),
                           {counter, id}))
            return std::nullopt;
    }
    if (!transaction.Commit())
        return std::nullopt;
    return static_cast<int>(raised.size());
}

} // namespace SettingsTransfer
