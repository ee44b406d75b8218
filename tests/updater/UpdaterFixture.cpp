/*
 * Builds a small world in a scratch folder for the updater tests: an installed 2.1.2, a folder to
 * be served, and the data and cache folders. PublishRelease copies the installed tree, marks it
 * with a new version, packs it and signs it, and AddTask writes the matching task into the
 * database. The remaining functions look at the result: the hash of the root, what lies beside it,
 * whether a task is pending and how often the program was started. They share the paths set in the
 * constructor and archiveName, which a test must change before it adds the task.
 */
#include "UpdaterFixture.h"

#include "UpdateFixtures.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/Updater_DB.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace updatertest {

namespace {

// Makes the missing parent folders and replaces an existing file, so PublishRelease can write over
// what it copied from the installed tree.
void Write(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// The content of install.json, which tells an installation and its version. For 2.1.3 it holds
// "version":"2.1.3", and the tests search for the quoted number.
QByteArray Mark(const QString& version) {
    return QStringLiteral(R"({"product":"marquillo","version":"%1","platform":"linux-x86_64"})")
        .arg(version)
        .toUtf8();
}

} // namespace

World::World() {
    const QDir dir(scratch.path());
    root = dir.filePath(QStringLiteral("opt/Marquillo"));
    served = dir.filePath(QStringLiteral("srv"));
    data = dir.filePath(QStringLiteral("data"));
    cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(ReleaseFolder());
    const QString starts = dir.filePath(QStringLiteral("starts.log"));
    // Stands in for the program: each start appends one line to starts.log, and Starts counts the
    // lines.
    Write(root + QStringLiteral("/bin/marquillo"),
          QStringLiteral("#!/bin/sh\necho start >> '%1'\n").arg(starts).toUtf8(), true);
    Write(root + QStringLiteral("/bin/marquillo-updater"), "updater", true);
    Write(root + QStringLiteral("/share/marquillo/install.json"), Mark(QStringLiteral("2.1.2")));
    Write(root + QStringLiteral("/share/marquillo/help.txt"), "help of 2.1.2");
    // The target is relative to the link's own folder, so the link still holds after the tree is
    // copied, packed or renamed.
    QFile::link(QStringLiteral("help.txt"), root + QStringLiteral("/share/marquillo/help-link"));
}

QString World::ReleaseFolder() const {
    return served + QStringLiteral("/CORVELLE_UPDATE");
}

QByteArray World::PublishRelease(const QString& version, const QString& keyPath, bool sign,
                                 const std::function<void(const QString&)>& shape) {
    const QString build = scratch.filePath(QStringLiteral("build-") + version);
    // A second release with the same version must not inherit files from the first build.
    QDir(build).removeRecursively();
    QDir().mkpath(build);
    // Copies the folder itself, so the tree becomes build/Marquillo, and -a keeps links and
    // permissions. This has to come before install.json and NEW are written over the copy.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), root, build});
    Write(build + QStringLiteral("/Marquillo/share/marquillo/install.json"), Mark(version));
    Write(build + QStringLiteral("/Marquillo/NEW"), "new in " + version.toUtf8());
    // Runs last before packing, so it sees the finished tree and may change anything in it.
    if (shape)
        shape(build + QStringLiteral("/Marquillo"));
    const QString archive = ArchivePath();
    QFile::remove(archive);
    QProcess::execute(QStringLiteral("tar"),
                      {QStringLiteral("--create"), QStringLiteral("--gzip"),
                       QStringLiteral("--sparse"), QStringLiteral("--file=") + archive,
                       QStringLiteral("--directory=") + build, QStringLiteral("Marquillo")});
    QFile file(archive);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Removed even when nothing will be signed; otherwise the signature of an earlier release
    // would lie beside the new archive.
    QFile::remove(archive + QStringLiteral(".sig"));
    if (sign) {
        const QString key = keyPath.isEmpty() ? testsupport::TestPrivateKeyPath() : keyPath;
        // Stored as base64 with a line end, which Signature trims and decodes again.
        Write(archive + QStringLiteral(".sig"),
              testsupport::SignEd25519(bytes, key).toBase64() + "\n");
    }
    return bytes;
}

QString World::ArchivePath() const {
    return ReleaseFolder() + QLatin1Char('/') + archiveName;
}

QByteArray World::Signature() const {
    QFile file(ArchivePath() + QStringLiteral(".sig"));
    // A missing file gives an empty signature, not an error.
    return file.open(QIODevice::ReadOnly) ? QByteArray::fromBase64(file.readAll().trimmed())
                                          : QByteArray();
}

QString World::TaskDatabase() const {
    return QDir(data).filePath(platform::BundleIdentifier() +
                               QStringLiteral("/CorvelleUpdater.db"));
}

bool World::AddTask(const QString& baseUrl, const QString& taskText, const QString& path) {
    std::unique_ptr<platform::SqlDatabase> db;
    QString error;
    // Opens the database if it is there and creates it otherwise. The creation is tried only after
    // the opening failed, so a second task goes into the same database.
    if (Updater_DB::UpdaterOpenDatabase(db, TaskDatabase()) != Updater_DB::OpenResult::Opened &&
        !Updater_DB::UpdaterDefineDatabase(db, &error, TaskDatabase()))
        return false;
    // The default text names 2.1.3 whatever was published. A release packed as 2.1.1 is thus
    // offered as a newer one, which one test depends on.
    const QString text = taskText.isEmpty()
                             ? QStringLiteral("2.1.3%") + archiveName + QStringLiteral("%x")
                             : taskText;
    return Updater_DB::UpdaterAddtask(*db, text, false, QImage(), baseUrl,
                                      path.isEmpty() ? root : path, &error) == 0;
}

bool World::TaskPending() const {
    std::unique_ptr<platform::SqlDatabase> db;
    QString error;
    // Does not create the database: without one there is no task, and asking must not change that.
    if (Updater_DB::UpdaterOpenDatabase(db, TaskDatabase()) != Updater_DB::OpenResult::Opened)
        return false;
    return Updater_DB::UpdaterReadTask(*db, &error).has_value();
}

QByteArray World::RootHash() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    // The iterator's order is not fixed, and the hash depends on the order in which the names are
    // added.
    entries.sort();
    for (const QString& path : entries) {
        const QFileInfo info(path);
        hash.addData(QDir(root).relativeFilePath(path).toUtf8());
        // Asked before isFile, which follows links and would hash the target's content in place of
        // where the link leads. Folders add their names alone, and permissions are not part of the
        // hash.
        if (info.isSymLink()) {
            hash.addData(info.symLinkTarget().toUtf8());
        } else if (info.isFile()) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            hash.addData(file.readAll());
        }
    }
    return hash.result().toHex();
}

QStringList World::BesideRoot() const {
    // Hidden is needed here, since the names of the staging folder and the previous copies begin
    // with a dot.
    QStringList names =
        QDir(QFileInfo(root).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("Marquillo"));
    return names;
}

int World::Starts() const {
    QFile file(scratch.filePath(QStringLiteral("starts.log")));
    // No log means that the program was not started yet, so a missing file counts as 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

QProcessEnvironment World::Environment(const QString& baseUrl) const {
    // Starts from the test's own environment, so a variable set with qputenv is passed on. The
    // entries below replace the user's folders with those of this world.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MARQUILLO_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("MARQUILLO_UPDATER_DELAY"), QStringLiteral("0"));
    env.insert(QStringLiteral("MARQUILLO_UPDATER_LOCK_WAIT"), QStringLiteral("2"));
    env.insert(QStringLiteral("MARQUILLO_UPDATER_LOW_SPEED_TIME"), QStringLiteral("2"));
    env.insert(QStringLiteral("MARQUILLO_UPDATE_BASE_URL"), baseUrl);
    return env;
}

} // namespace updatertest
