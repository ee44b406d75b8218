/*
 * Checks that an installation holds an updater, copies that program into an emptied private
 * folder, starts the copy and then asks the running program to quit. LaunchUpdater drives the
 * sequence and CopyToTemp does the folder, copy and start steps. Each step returns at its first
 * failure, after a message box, so the quit hook is reached only when the copy has started.
 */
#include "update/TheNewUpdater.h"

#include "common/L10n.h"
#include "common/UpdateServer.h"
#include "platform/PrivateFolder.h"
#include "storage/Updater_DB.h"
#include "update/UpdateHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace TheNewUpdater {

MQ_DEFINE_TEXT("TheNewUpdater", kCouldNotLaunchUpdater,
               "Could not launch Updater.\nPlease try again later.")
MQ_DEFINE_TEXT("TheNewUpdater", kNotSelfUpdating,
               "This copy of Marquillo was not installed in a folder of your own, so it cannot "
               "replace itself.\nPlease update it the way it was installed.")

namespace {

void WriteLog(const QString& line) {
    if (UpdateHooks::Current().WriteLog)
        UpdateHooks::Current().WriteLog(line);
}

// Returns false in every case, so a caller can show the message, log the cause and give up in one
// return statement.
bool CannotLaunch(const QString& logLine) {
    UpdateHooks::MsgBox(kCouldNotLaunchUpdater());
    WriteLog(logLine);
    return false;
}

// The work folder, emptied, private and the user's own; empty when it cannot
// be made so.
QString PrepareWorkFolder() {
    const QString work = UpdateServer::UpdaterCopyFolder();
    // The parent folder is checked before anything inside it is removed or made.
    if (!platform::MakeCheckedPrivateFolder(UpdateServer::CacheFolder()))
        return {};
    // This has to come before the emptying below, which would otherwise look through the link and
    // list the folder it points at.
    if (QFileInfo(work).isSymLink())
        QFile::remove(work); // the link goes, not what it points at
    // The explicit filters make hidden and system entries count as content too. A failed removal
    // is only logged; if an old updater is left behind, the copy step fails on it.
    const QDir dir(work);
    if (dir.exists() &&
        !dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // Links inside are removed, never followed.
        if (!QDir(work).removeRecursively())
            SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral("CorvelleUpdater : ") +
                            QString::number(-1));
    }
    QString why;
    if (!platform::MakeCheckedPrivateFolder(work, &why)) {
        SystemLogResult(why);
        return {};
    }
    return work;
}

} // namespace

void SystemLogResult(const QString& text) {
    WriteLog(QStringLiteral("Corvelle : ") + text);
}

bool LaunchUpdater(const QString& root) {
    WriteLog(QStringLiteral("Corvelle : Updating..."));
    // The three tests go from the outer folder inwards, so the log line tells the first level that
    // is missing.
    if (!QFileInfo(root).isDir())
        return CannotLaunch(QStringLiteral("Corvelle : Laucher/Contents not found"));
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    if (!QFileInfo(bin).isDir())
        return CannotLaunch(QStringLiteral("Corvelle : Laucher/Contents.Resources not found"));
    const QString updater = QDir(bin).filePath(QStringLiteral("marquillo-updater"));
    if (!QFileInfo(updater).isFile())
        return CannotLaunch(
            QStringLiteral("Corvelle : Laucher/Contents/Resources/Updater.app not found"));
    // No message here: CopyToTemp has already shown one for whichever step failed.
    if (!CopyToTemp(updater))
        return false;
    // Only now that the updater runs does the program make way for it.
    if (UpdateHooks::Current().Quit)
        UpdateHooks::Current().Quit();
    return true;
}

bool CopyToTemp(const QString& updater) {
    const QString work = PrepareWorkFolder();
    if (work.isEmpty() || !QFileInfo(updater).isFile()) {
        UpdateHooks::MsgBox(Updater_DB::kErrorInstall());
        return false;
    }
    const QString copy = QDir(work).filePath(QStringLiteral("marquillo-updater"));
    // QFile::copy does not overwrite an existing file, which is why the folder is emptied first.
    // The copy is then given owner-only rights, including the right to run.
    if (!QFile::copy(updater, copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return CannotLaunch(QStringLiteral("Corvelle : Updater copy failed"));
    const auto& start = UpdateHooks::Current().StartDetached;
    const bool started = start ? start(copy) : QProcess::startDetached(copy, {});
    if (!started)
        return CannotLaunch(QStringLiteral("Corvelle : Updater did not start"));
    return true;
}

} // namespace TheNewUpdater
