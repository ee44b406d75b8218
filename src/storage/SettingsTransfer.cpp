#include "storage/SettingsTransfer.h"

#include "common/PrefsTable.h"
#include "common/RecordFile.h"
#include "common/UT.h"
#include "platform/FolderSwap.h"
#include "platform/SwapStage.h"
#include "platform/WriteTarget.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace SettingsTransfer {

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray Header() {
    return QByteArray(kProductWord) + RecordFile::kSeparator + kFormatVersion +
           RecordFile::kSeparator;
}

void AppendEntry(QByteArray& out, const QByteArray& name, const QByteArray& content) {
    out += name;
    out += RecordFile::kSeparator;
    out += content;
    out += RecordFile::kSeparator;
}

bool IsPlainName(const QByteArray& name) {
    if (name.isEmpty() || name.size() > kMaxNameBytes || name.contains('/') ||
        name.contains('\0') || name == "." || name == "..")
        return false;
    // The working folders that start-up makes must stay free for it.
    if (name == "Bk" || name == "Temp")
        return false;
    // The name must be the same file name once decoded.
    return QString::fromUtf8(name).toUtf8() == name;
}

bool WritePrivateFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kPrivateFile))
        return false;
    const bool written = file.write(content) == content.size();
    file.close();
    return written && file.error() == QFileDevice::NoError &&
           QFile::setPermissions(path, kPrivateFile);
}

} // namespace

Export Build(const QString& folder, const QString& databaseName,
             const QString& databaseReplacement) {
    Export result;
    result.bytes = Header();
    // Links are skipped (a link must not pull a file from elsewhere into an
    // export), and so are folders.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (name.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0 ||
            info.isSymLink() || !info.isFile())
            continue;
        const bool replaced = !databaseReplacement.isEmpty() && name == databaseName;
        QFile file(replaced ? databaseReplacement : info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            result.unreadable << name;
            continue;
        }
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            result.unreadable << name;
            continue;
        }
        const QByteArray encoded = name.toUtf8();
        if (!RecordFile::SurvivesSplit(encoded) || !RecordFile::SurvivesSplit(content)) {
            result.leftOut << name;
            continue;
        }
        AppendEntry(result.bytes, encoded, content);
        result.exported << name;
    }
    return result;
}

namespace {

// Writes the database open in `db` into the new file `copy` with `key`:
// every page written and encrypted afresh under a salt of the copy's own.
// The source's salt stays out of the copy, so that another rebuild of the
// same database gives other bytes from its first one on.
bool ExportInto(platform::SqlDatabase& db, const QString& copy, const QByteArray& key) {
    QFile::remove(copy);
    // The file is made private before a page is written into it; the
    // connection attaches an empty file, never creates one.
    if (!WritePrivateFile(copy, {}))
        return false;
    if (!db.SQLExecute(QStringLiteral("ATTACH DATABASE ? AS rebuilt KEY ?"), {copy, key}))
        return false;
    db.SQLSelect(QStringLiteral("SELECT sqlcipher_export('rebuilt')"));
    const bool exported = !db.Error();
    return db.SQLExecute(QStringLiteral("DETACH DATABASE rebuilt")) && exported;
}

} // namespace

QString RebuiltCopy(const QString& databasePath, const QString& workFolder, const QByteArray& key,
                    bool withoutPassword) {
    const QString copy = QDir(workFolder).filePath(QFileInfo(databasePath).fileName());
    // The database's bytes as they are, changed here before they are
    // written out: the database itself never changes.
    const QString source = copy + QStringLiteral(".source");
    QFile::remove(source);
    if (!QFile::copy(databasePath, source) || !QFile::setPermissions(source, kPrivateFile))
        return QString();
    platform::SqlDatabase db;
    const PrefsTable::Entry* pass = PrefsTable::find(QStringLiteral("Pref_FTPPass"));
    bool cleaned = db.Connect(source, key);
    if (cleaned && withoutPassword && pass &&
        db.HasColumn(QStringLiteral("Prefs"), QLatin1String(pass->column))) {
        cleaned =
            db.SQLExecute(QStringLiteral("UPDATE Prefs SET ") +
                              platform::SqlDatabase::QuoteIdentifier(QLatin1String(pass->column)) +
                              QStringLiteral(" = ?"),
                          {QString()});
    }
    // Only the rows go over: no freed page of the source, and so no old
    // value, reaches the copy.
    cleaned = cleaned && ExportInto(db, copy, key);
    db.Close();
    QFile::remove(source);
    if (!cleaned) {
        QFile::remove(copy);
        return QString();
    }
    return copy;
}

QString CopyWithoutPassword(const QString& databasePath, const QString& workFolder,
                            const QByteArray& key) {
    return RebuiltCopy(databasePath, workFolder, key, true);
}

bool CanBeCarried(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && RecordFile::SurvivesSplit(file.readAll());
}

QString CopyThatCanBeCarried(const std::function<QString()>& makeCopy, int attempts) {
    QString copy;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        copy = makeCopy();
        if (copy.isEmpty() || CanBeCarried(copy))
            return copy;
    }
    return copy;
}

std::optional<QString> Write(const QString& target, const QByteArray& bytes,
                             const QString& programFolder) {
    platform::TargetFile file(target);
    platform::Replaceable replaceable;
    replaceable.programFolder = programFolder;
    file.replaceOnly(replaceable);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(kPrivateFile);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QByteArray> ReadImportFile(const QString& path) {
    return UT::ReadWholeFile(path, kMaxImportBytes);
}

std::optional<std::vector<Entry>> Check(const QByteArray& bytes) {
    const QList<QByteArray> pieces = RecordFile::split(bytes);
    if (pieces.size() < 3)
        return std::nullopt;
    if (pieces.at(0).compare(kProductWord, Qt::CaseInsensitive) != 0 ||
        pieces.at(1).compare(kFormatVersion, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Between the header and the last piece (empty in a file written by the
    // export), names and contents pair up.
    const qsizetype pairs = pieces.size() - 3;
    if (pairs % 2 != 0)
        return std::nullopt;
    std::vector<Entry> entries;
    for (qsizetype i = 2; i + 1 < pieces.size(); i += 2) {
        if (!IsPlainName(pieces.at(i)))
            return std::nullopt;
        entries.push_back({pieces.at(i), pieces.at(i + 1)});
    }
    return entries;
}

ImportResult Replace(const QString& dataFolder, const std::vector<Entry>& entries,
                     const QString& databaseName, const QByteArray& key, const Counters& running,
                     const platform::FolderMoves& moves) {
    const QString location = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    // A data folder that is a link: the swap happens in the link's target,
    // where the user keeps the settings, and the link stays as it is; the
    // entries of the old folder that the file does not hold go back into it.
    const bool linked = QFileInfo(location).isSymLink();
    const QString folder = platform::LinkTarget(location);
    // A stage of our own (0700) beside the data folder: no link planted
    // inside it can redirect a write, the swap stays on one file system, and
    // a kill at any step leaves it for the next start to finish.
    platform::SwapStage stage(folder, linked);
    if (!stage.IsValid())
        return {Outcome::Failed, stage.ErrorString()};
    const QString staged = stage.Staged();
    for (const Entry& entry : entries) {
        const QString path = QDir(staged).filePath(QString::fromUtf8(entry.name));
        if (QFileInfo(path).absolutePath() != QFileInfo(staged).absoluteFilePath() ||
            !WritePrivateFile(path, entry.content))
            return {Outcome::Failed, QString::fromUtf8(entry.name)};
    }
    const QString database = QDir(staged).filePath(databaseName);
    if (!QFileInfo(database).isFile())
        return {Outcome::Refused, QStringLiteral("The file holds no database.")};
    if (const std::optional<QString> why = WhyNoStart(database, key, stage.Work()))
        return {Outcome::Refused, *why};
    if (const std::optional<QString> why = CounterBeyondRange(database, key))
        return {Outcome::Refused, *why, 0, true};
    // The database as the next start will see it, its own presets made, so
    // that the counters below are kept on the presets that start shows.
    const Counters asItCame = StoredCounters(database, key);
    if (!PrepareForStart(database, key, location))
        return {Outcome::Failed, databaseName};
    // Numbers printed here stay printed: each preset that both databases
    // hold goes on from the higher counter; a preset that the start makes
    // goes on after every number given here. No run takes a number from the
    // data folder's database between this reading and the exchange.
    HeldCounters held(QDir(folder).filePath(databaseName), key);
    if (held.Busy())
        return {Outcome::Failed, held.Error()};
    Counters floors = held.Stored();
    for (const auto& [id, counter] : running)
        floors[id] = std::max(floors[id], counter);
    qint64 highest = 0;
    for (const auto& [id, counter] : floors)
        highest = std::max(highest, counter);
    for (const auto& [id, counter] : StoredCounters(database, key)) {
        if (!asItCame.contains(id))
            floors[id] = std::max(floors[id], highest);
    }
    const std::optional<int> raised = RaiseCounters(database, key, floors);
    if (!raised)
        return {Outcome::Failed, databaseName};
    if (stage.Exchange(moves).error != 0)
        return {Outcome::Failed, folder};
    held.Release();
    // The old folder goes, never through a link; one whose entries could not
    // all move back stays in the stage, so that nothing of the user's is lost.
    stage.Finish(moves);
    return {Outcome::Replaced, {}, *raised};
}

} // namespace SettingsTransfer
