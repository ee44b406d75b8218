#pragma once

// What the update tests share: hooks that record instead of acting, the
// base address in the environment for the test's length, and a fake
// installation root marked as the user's own.

#include "ScopedEnv.h"
#include "common/UpdateServer.h"
#include "platform/sql/SqlDatabase.h"
#include "update/UpdateHooks.h"
#include "update/WUpdate2.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace updatetest {

using testsupport::ScopedEnv;

struct RecordingHooks {
    QStringList log;
    QStringList events; // "start <program>", "quit"
    int dateSets = 0;
    bool startSucceeds = true;
    QString applicationDir;
    std::unique_ptr<platform::SqlDatabase> db;

    RecordingHooks() {
        UpdateHooks::Hooks& hooks = UpdateHooks::Current();
        hooks = {};
        hooks.WriteLog = [this](const QString& line) { log << line; };
        hooks.SetLastDayCheck = [this](const QDateTime&) { ++dateSets; };
        hooks.ShortVersion = [] { return QStringLiteral("2.1.2"); };
        hooks.NetworkUp = [](const QString&) { return true; };
        hooks.UpdaterDB = [this]() -> std::unique_ptr<platform::SqlDatabase>& { return db; };
        hooks.ApplicationDir = [this] { return applicationDir; };
        hooks.StartDetached = [this](const QString& program) {
            events << QStringLiteral("start ") + program;
            return startSucceeds;
        };
        hooks.Quit = [this] { events << QStringLiteral("quit"); };
    }
    ~RecordingHooks() {
        UpdateHooks::Current() = {};
        if (WUpdate2* window = WUpdate2::existing())
            delete window;
    }
};

// <scratch>/Marquillo with bin/marquillo-updater and the mark at `version`.
inline QString MakeInstallRoot(const QTemporaryDir& scratch,
                               const QString& version = QStringLiteral("2.1.2")) {
    const QString root = QDir(scratch.path()).filePath(QStringLiteral("Marquillo"));
    QDir().mkpath(root + QStringLiteral("/bin"));
    QDir().mkpath(root + QStringLiteral("/share/marquillo"));
    QFile updater(root + QStringLiteral("/bin/marquillo-updater"));
    updater.open(QIODevice::WriteOnly);
    updater.write("#!/bin/sh\nexit 0\n");
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile mark(UpdateServer::InstallMarkPath(root));
    mark.open(QIODevice::WriteOnly);
    mark.write(QStringLiteral(R"({"product":"marquillo","version":"%1","platform":"linux-x86_64"})")
                   .arg(version)
                   .toUtf8());
    return root;
}

// Data and cache folders of the test's own (tests run side by side).
struct PrivateFolders {
    QTemporaryDir folder;
    ScopedEnv data{"XDG_DATA_HOME", folder.filePath(QStringLiteral("data"))};
    ScopedEnv cache{"XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache"))};
};

} // namespace updatetest
