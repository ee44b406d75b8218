// The database of a settings import, before it takes the data folder's
// place: the start-up's own steps tried on a copy of it, and the counters
// that must not go back.

#include "storage/SettingsTransfer.h"

#include "common/CounterRange.h"
#include "common/MessageSink.h"
#include "common/ProgramState.h"
#include "model/StampyModule.h"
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

// The start-up's trial state over the database at `path`, its messages kept.
struct Trial {
    KeptMessages messages;
    ProgramState state;
    bool Open(const QString& path, const QByteArray& key) {
        state.SetMessageSink(&messages);
        return DB_Shared::OpenDatabaseFile(state, path, key) == DB_Shared::OpenResult::Opened;
    }
};

// The picture files that the steps wrote beside the staged database are
// named by their place once the staged folder is the data folder.
bool RecordPicturesUnder(platform::SqlDatabase& db, const QString& dataFolder) {
    const QString staged = QFileInfo(db.DatabaseFile()).absolutePath();
    std::map<QString, QString> moved;
    auto rows = db.SQLSelect(QStringLiteral("select PicturePath from Stamps"));
    for (; !db.Error() && !rows->AfterLastRow(); rows->MoveNext()) {
        const QFileInfo picture(rows->StringValue(1));
        if (!picture.filePath().isEmpty() && picture.absolutePath() == staged)
            moved[picture.filePath()] = QDir(dataFolder).filePath(picture.fileName());
    }
    if (db.Error())
        return false;
    for (const auto& [from, to] : moved) {
        if (!db.SQLExecute(
                QStringLiteral("update Stamps set PicturePath = ? where PicturePath = ?"),
                {to, from}))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> CounterBeyondRange(const QString& path, const QByteArray& key) {
    for (const auto& [id, counter] : StoredCounters(path, key)) {
        // A row may hold the counter that follows the last number.
        if (!CounterRange::RunFits(counter, 0))
            return CounterRange::Refused(QString::number(counter));
    }
    return std::nullopt;
}

bool PrepareForStart(const QString& path, const QByteArray& key, const QString& dataFolder) {
    Trial trial;
    if (!trial.Open(path, key) || !DB::UpdateAll(trial.state))
        return false;
    platform::SqlDatabase& db = *trial.state.ZRDB;
    auto rows = db.SQLSelect(QStringLiteral("select count(*) from Stamps"));
    if (db.Error())
        return false;
    // Start-up never goes on with an empty library: it makes this preset.
    if (rows->IntegerValue(1) == 0 && StampyModule::CreateDefaultStamp(trial.state) < 0)
        return false;
    return RecordPicturesUnder(db, dataFolder);
}

std::optional<QString> WhyNoStart(const QString& path, const QByteArray& key,
                                  const QString& workFolder) {
    std::optional<QTemporaryDir> temporary;
    if (workFolder.isEmpty()) {
        temporary.emplace();
        if (!temporary->isValid())
            return temporary->errorString();
    }
    const QString work = workFolder.isEmpty() ? temporary->path() : workFolder;
    const QString copy = QDir(work).filePath(QFileInfo(path).fileName());
    QFile::remove(copy);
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

HeldCounters::HeldCounters(const QString& path, const QByteArray& key) {
    if (!QFileInfo(path).isFile() || !db_.Connect(path, key))
        return;
    lock_.emplace(db_);
    if (!lock_->IsOpen()) {
        busy_ = true;
        error_ = db_.ErrorMessage();
        return;
    }
    counters_ = ReadCounters(db_);
}

void HeldCounters::Release() {
    lock_.reset(); // nothing was written: rolled back
    db_.Close();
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
