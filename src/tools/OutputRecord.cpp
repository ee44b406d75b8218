/*
 * Keeps, in one JSON file of the data folder, what identifies the files that runs wrote into each
 * output folder, so that a later clearing can tell them from everything else there. Add looks at
 * each written path on disk and merges it into the folder's list; Recorded reads that list back,
 * and StillAsWritten compares one entry with the disk as it is now. Each change reads the whole
 * record, replaces one folder's entry and writes everything back, so changes have to come one
 * after another.
 */
#include "tools/OutputRecord.h"

#include "platform/RegularFile.h"
#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace OutputRecord {

namespace {

// A record of many thousand files stays far below this.
constexpr qint64 kRecordLimit = 16 * 1024 * 1024;

const QString kFolders = QStringLiteral("folders");
const QString kFolder = QStringLiteral("folder");
const QString kFiles = QStringLiteral("files");

// The folder as the record names it: every link resolved.
QString Key(const QString& folder) {
    // Qt answers an empty canonical path for a folder that does not exist; the cleaned absolute
    // path then serves as the key.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// Numbers of 64 bits go as text: a JSON number holds 53 bits exactly.
QJsonObject ToJson(const WrittenFile& file) {
    return {{QStringLiteral("name"), file.name},
            {QStringLiteral("device"), QString::number(file.device)},
            {QStringLiteral("inode"), QString::number(file.inode)},
            {QStringLiteral("size"), QString::number(file.size)},
            {QStringLiteral("modified"), QString::number(file.modified)}};
}

std::optional<WrittenFile> FromJson(const QJsonObject& object) {
    // One flag per number: a failed conversion gives 0, which could not be told from a stored 0.
    bool ok[4] = {};
    WrittenFile file;
    file.name = object.value(QStringLiteral("name")).toString();
    file.device = object.value(QStringLiteral("device")).toString().toULongLong(&ok[0]);
    file.inode = object.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]);
    file.size = object.value(QStringLiteral("size")).toString().toLongLong(&ok[2]);
    file.modified = object.value(QStringLiteral("modified")).toString().toLongLong(&ok[3]);
    // Only a plain name of the folder itself: nothing outside it is ever
    // reached through the record.
    const bool plain = !file.name.isEmpty() && !file.name.contains(QLatin1Char('/')) &&
                       file.name != QLatin1String(".") && file.name != QLatin1String("..");
    if (!plain || !ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return file;
}

QJsonArray ReadFolders(const QString& dataFolder) {
    const platform::FileRead read = platform::ReadRegularFile(RecordFile(dataFolder), kRecordLimit);
    // A record that cannot be read counts as empty, and so does malformed JSON, as each missing
    // level yields an empty value. Files listed there are then no longer known as written by a
    // run, so clearing leaves them.
    if (!read.ok())
        return {};
    return QJsonDocument::fromJson(read.bytes).object().value(kFolders).toArray();
}

bool WriteFolders(const QString& dataFolder, const QJsonArray& folders, QString* error) {
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{kFolders, folders}}).toJson(QJsonDocument::Compact);
    platform::TargetFile file(RecordFile(dataFolder));
    // Without a data folder the record's path would be relative to the working folder, so the file
    // is not even opened. A short write skips the commit and is reported as a failure.
    if (!dataFolder.isEmpty() && file.open(QIODevice::WriteOnly) &&
        file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = dataFolder.isEmpty() ? QStringLiteral("no data folder") : file.errorString();
    return false;
}

} // namespace

QString RecordFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("OutputFolderFiles.json"));
}

std::optional<WrittenFile> Look(const QString& folder, const QString& name) {
    struct stat status = {};
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
    // lstat does not follow a link, so a link put in place of a written file is turned down here
    // instead of answering for its target.
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // The time is one count of nanoseconds: 5 s and 20 ns give 5000000020. The seconds are widened
    // to 64 bits before the multiplication.
    return WrittenFile{name, static_cast<quint64>(status.st_dev),
                       static_cast<quint64>(status.st_ino), static_cast<qint64>(status.st_size),
                       static_cast<qint64>(status.st_mtim.tv_sec) * 1000000000 +
                           static_cast<qint64>(status.st_mtim.tv_nsec)};
}

bool StillAsWritten(const QString& folder, const WrittenFile& recorded) {
    const std::optional<WrittenFile> now = Look(folder, recorded.name);
    return now && *now == recorded;
}

std::vector<WrittenFile> Recorded(const QString& dataFolder, const QString& folder) {
    const QString key = Key(folder);
    std::vector<WrittenFile> files;
    for (const QJsonValue& entry : ReadFolders(dataFolder)) {
        const QJsonObject object = entry.toObject();
        if (object.value(kFolder).toString() != key)
            continue;
        for (const QJsonValue& file : object.value(kFiles).toArray()) {
            if (const auto written = FromJson(file.toObject()))
                files.push_back(*written);
        }
    }
    return files;
}

bool Store(const QString& dataFolder, const QString& folder, const std::vector<WrittenFile>& files,
           QString* error) {
    const QString key = Key(folder);
    QJsonArray folders;
    for (const QJsonValue& entry : ReadFolders(dataFolder)) {
        // Other folders' entries are carried over untouched; this folder's is left out and
        // appended anew below, or disappears when no files remain.
        if (entry.toObject().value(kFolder).toString() != key)
            folders.append(entry);
    }
    if (!files.empty()) {
        QJsonArray list;
        for (const WrittenFile& file : files)
            list.append(ToJson(file));
        folders.append(QJsonObject{{kFolder, key}, {kFiles, list}});
    }
    return WriteFolders(dataFolder, folders, error);
}

bool Add(const QString& dataFolder, const QString& folder, const QStringList& written,
         QString* error) {
    const QString key = Key(folder);
    std::vector<WrittenFile> files = Recorded(dataFolder, folder);
    bool added = false;
    for (const QString& path : written) {
        const QFileInfo info(path);
        // Only files directly inside count: for the folder /out, /out/a.pdf passes, while
        // /out/sub/b.pdf has the key /out/sub and is skipped.
        if (Key(info.absolutePath()) != key)
            continue;
        const std::optional<WrittenFile> now = Look(key, info.fileName());
        if (!now)
            continue;
        // A file written again replaces its older entry, whose size or time may no longer match.
        std::erase_if(files, [&now](const WrittenFile& file) { return file.name == now->name; });
        files.push_back(*now);
        added = true;
    }
    // With nothing to add, the record is left unwritten and the call succeeds.
    return !added || Store(dataFolder, folder, files, error);
}

} // namespace OutputRecord
