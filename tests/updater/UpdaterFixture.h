#pragma once

// A world for the updater: an installation root at 2.1.2 whose bin/marquillo
// logs its starts, a signed 2.1.3 release that adds NEW, the folder a server
// serves, and a task database with the pending task. Everything lives in one
// scratch folder, with its own data and cache folders.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace updatertest {

struct World {
    QTemporaryDir scratch;
    QString root;   // <scratch>/opt/Marquillo
    QString served; // <scratch>/srv: its CORVELLE_UPDATE folder holds the release
    QString data;   // XDG_DATA_HOME
    QString cache;  // XDG_CACHE_HOME
    QString archiveName = QStringLiteral("Marquillo-2.1.3.tar.gz");

    World();
    // <served>/CORVELLE_UPDATE
    QString ReleaseFolder() const;
    // Writes a release of `version` (a copy of the root with NEW added, then
    // given its `shape`) as the archive, signed with `keyPath` (the test key
    // when empty), unless `sign` is false. The archive's bytes.
    QByteArray PublishRelease(const QString& version, const QString& keyPath = {}, bool sign = true,
                              const std::function<void(const QString& tree)>& shape = {});
    // The archive's path and its signature's raw bytes.
    QString ArchivePath() const;
    QByteArray Signature() const;
    // The task database at `data` with one pending task for `baseUrl`, for
    // the installation at `path` (the root when empty).
    bool AddTask(const QString& baseUrl, const QString& taskText = {}, const QString& path = {});
    // Whether the newest task is still pending.
    bool TaskPending() const;
    // A hash over every file of the root (names, contents, link texts).
    QByteArray RootHash() const;
    // The entries beside the root other than the root itself
    // (staging folders, previous copies).
    QStringList BesideRoot() const;
    // The lines bin/marquillo wrote, one per start.
    int Starts() const;
    QString TaskDatabase() const;
    QProcessEnvironment Environment(const QString& baseUrl) const;
};

} // namespace updatertest
