// The install stage: signature first, then the unpacking of the same bytes
// into a private staging folder beside the installation, the check of the
// new tree, the instance lock, the swap by renames, the clean-up, the task
// marked done and the relaunch.

#include "common/UpdateServer.h"
#include "common/Version.h"
#include "controls/AlertModule.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/crypto/Ed25519.h"
#include "storage/Updater_DB.h"
#include "updater/DownloadThread.h"
#include "updater/UpdateKey.h"
#include "updater/UpdaterApp.h"
#include "updater/wUpdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTextEdit>

#include <cstdlib>
#include <unistd.h>

namespace updater {

namespace {

QString ParentOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The raw text of a link (not what it points at).
QString LinkText(const QString& path) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
}

// Only folders, regular files, and links that stay inside the tree.
bool OnlyPlainEntries(const QString& top, QString* bad) {
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        bool plain = info.isSymLink() ? false : (info.isDir() || info.isFile());
        if (info.isSymLink()) {
            const QString text = LinkText(path);
            const QString target = QDir::cleanPath(info.absolutePath() + QLatin1Char('/') + text);
            plain = !text.isEmpty() && !text.startsWith(QLatin1Char('/')) &&
                    (target == top || target.startsWith(top + QLatin1Char('/')));
        }
        if (!plain) {
            *bad = path;
            return false;
        }
    }
    return true;
}

int LockWaitMs() {
    const int seconds = qEnvironmentVariableIsSet("MARQUILLO_UPDATER_LOCK_WAIT")
                            ? qEnvironmentVariableIntValue("MARQUILLO_UPDATER_LOCK_WAIT")
                            : 60;
    return seconds * 1000;
}

} // namespace

void wUpdater::Run2() {
    progressBar1_->hide();
    progressBar2_->show();
    progressBar2_->repaint();
    STMessageUpdate(Updater_DB::kExtractUpdate());
    UpdaterErrCode = 0;
    QByteArray archive;
    QFile file(DmgPath);
    if (file.size() <= UpdateServer::kArchiveMaxBytes && file.open(QIODevice::ReadOnly))
        archive = file.readAll();
    file.close();
    if (!VerifySignature(archive)) {
        LogResult(Updater_DB::kErrorInstall());
        Fail(ExitCode::Signature);
        TheEnd();
        return;
    }
    if (!Step1_Extract(archive)) {
        MsgBox(Updater_DB::kErrorExtracting());
        QDir(StagingFolder).removeRecursively();
        app_.Quit(ExitCode::Extract);
        return;
    }
    archive.clear();
    if (!CheckNewTree()) {
        LogResult(Updater_DB::kErrorInstall());
        Fail(ExitCode::Content);
    } else if (!TakeInstanceLock()) {
        Fail(ExitCode::Lock);
    } else if (!Step3_CopyCallingApp()) {
        Fail(ExitCode::Swap);
    } else if (!Step4_CopyNewApp()) {
        Fail(ExitCode::Swap);
        if (!RestoreCallingApp()) {
            FailureCode = ExitCode::RestoreFailed;
            const QString kept =
                QStringLiteral("The previous version is kept in ") + WorkingDirectoryPreviousApp;
            LogResult(kept);
            MsgBox(kept);
        }
    }
    if (QDir(StagingFolder).removeRecursively())
        SystemLogResult(QStringLiteral("Detach .Cdr done"));
    TheEnd();
}

bool wUpdater::VerifySignature(const QByteArray& archive) {
    const QByteArray key = TrustedUpdateKey();
    SystemLogResult(QStringLiteral("Trusted key ") + platform::Ed25519Fingerprint(key));
    return !archive.isEmpty() && MyThread &&
           platform::VerifyEd25519(key, archive, MyThread->Signature);
}

bool wUpdater::Step1_Extract(const QByteArray& archive) {
    QByteArray pattern =
        QFile::encodeName(ParentOf(Root()) + QStringLiteral("/.Marquillo-staging-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        ShellError(-1, QStringLiteral("cannot make a staging folder beside ") + Root());
        return false;
    }
    StagingFolder = QFile::decodeName(pattern); // mkdtemp makes it 0700
    QProcess tar;
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--file=-"),
               QStringLiteral("--directory=") + StagingFolder, QStringLiteral("--no-same-owner"),
               QStringLiteral("--no-same-permissions")});
    if (!tar.waitForStarted()) {
        ShellError(-1, tar.errorString());
        return false;
    }
    tar.write(archive);
    tar.closeWriteChannel();
    tar.waitForFinished(-1);
    const int code = tar.exitStatus() == QProcess::NormalExit ? tar.exitCode() : -1;
    Pause();
    if (code != 0) {
        ShellError(
            code, QString::fromLocal8Bit(tar.readAllStandardError() + tar.readAllStandardOutput()));
        return false;
    }
    LogResult(Updater_DB::kCdrAttached());
    return true;
}

bool wUpdater::CheckNewTree() {
    const QString tree = QDir(StagingFolder).filePath(Updater_DB::GetAppName());
    const QFileInfo top(tree);
    if (!top.isDir() || top.isSymLink()) {
        SystemLogResult(QStringLiteral("the archive holds no folder ") + Updater_DB::GetAppName());
        return false;
    }
    const auto mark = UpdateServer::ReadInstallMark(tree);
    const auto installed = UpdateServer::ReadInstallMark(Root());
    const auto announced = Version::Parse(newVersion_);
    const auto found = mark ? Version::Parse(mark->version) : std::nullopt;
    if (!found || !announced || Version::Compare(*found, *announced) != 0) {
        SystemLogResult(QStringLiteral("the archive is not the announced version ") + newVersion_);
        return false;
    }
    if (!installed || !Version::IsNewer(mark->version, installed->version)) {
        SystemLogResult(QStringLiteral("the archive is not newer than the installed version"));
        return false;
    }
    QString bad;
    if (!OnlyPlainEntries(tree, &bad)) {
        SystemLogResult(QStringLiteral("the archive holds an entry of another kind: ") + bad);
        return false;
    }
    const QFileInfo program(QDir(tree).filePath(QStringLiteral("bin/marquillo")));
    if (!program.isFile() || program.isSymLink() || !program.isExecutable()) {
        SystemLogResult(QStringLiteral("the archive holds no program bin/marquillo"));
        return false;
    }
    return true;
}

bool wUpdater::TakeInstanceLock() {
    const QString data = platform::DataFolder();
    lock_ = std::make_unique<platform::FileLock>();
    if (!data.isEmpty() && lock_->Lock(platform::InstanceLockPath(data),
                                       platform::FileLock::Mode::Exclusive, LockWaitMs()))
        return true;
    lock_.reset();
    LogResult(QStringLiteral("Marquillo is still running; the installation was left as it is."));
    return false;
}

bool wUpdater::Step3_CopyCallingApp() {
    WorkingDirectoryPreviousApp = ParentOf(Root()) + QStringLiteral("/.Marquillo-previous-") +
                                  QString::number(QCoreApplication::applicationPid());
    if (const int error = Ops.Rename(Root(), WorkingDirectoryPreviousApp); error != 0) {
        LogResult(Updater_DB::kErrorCopyingApp() + QString::number(error));
        WorkingDirectoryPreviousApp.clear();
        return false;
    }
    LogResult(Updater_DB::kCopyCallingApp());
    return true;
}

bool wUpdater::Step4_CopyNewApp() {
    const QString tree = QDir(StagingFolder).filePath(Updater_DB::GetAppName());
    if (const int error = Ops.Rename(tree, Root()); error != 0) {
        LogResult(Updater_DB::kErrorCopyingNewApp() + QString::number(error));
        return false;
    }
    LogResult(Updater_DB::kAppCopyDone());
    return true;
}

bool wUpdater::RestoreCallingApp() {
    if (WorkingDirectoryPreviousApp.isEmpty() || !QFileInfo::exists(WorkingDirectoryPreviousApp))
        return false;
    return Ops.Rename(WorkingDirectoryPreviousApp, Root()) == 0;
}

void wUpdater::ShellError(int exitCode, const QString& output) {
    SystemLogResult(QString::number(exitCode));
    SystemLogResult(output);
    tfResult_->setPlainText(
        tfResult_->toPlainText() + QStringLiteral("Corvelle Updater : Shell Error ") +
        QString::number(exitCode) + QLatin1Char(' ') + output + QLatin1Char('\n'));
}

int wUpdater::EndingMessage() {
    const int answer =
        AlertModule::Alert(AlertModule::Question, Updater_DB::kInstallDoneRelauch(), QString(),
                           Updater_DB::kRelaunch(), Updater_DB::kCancel(), QString(), this);
    if (answer == AlertModule::kActionButton)
        return 1;
    return answer == AlertModule::kCancelButton ? -1 : 0;
}

void wUpdater::WorkingDirectoryClean() {
    if (!StagingFolder.isEmpty() && QFileInfo::exists(StagingFolder)) {
        const bool removed = QDir(StagingFolder).removeRecursively();
        SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral(" Image : ") +
                        (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
    }
    const bool removed = WorkingDirectory.isEmpty() || QDir(WorkingDirectory).removeRecursively();
    // The previous copy goes only once the installation holds the new
    // version; otherwise it may be the only copy left.
    const auto mark = UpdateServer::ReadInstallMark(Root());
    const bool newInPlace = UpdaterErrCode == 0 && mark && !newVersion_.isEmpty() &&
                            Version::Parse(mark->version) == Version::Parse(newVersion_);
    if (!WorkingDirectoryPreviousApp.isEmpty() && newInPlace)
        QDir(WorkingDirectoryPreviousApp).removeRecursively();
    SystemLogResult(Updater_DB::kDeleteFolder() + QStringLiteral("CorvelleUpdate : ") +
                    (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
}

void wUpdater::TheEnd() {
    if (UpdaterErrCode == 0) {
        STMessageUpdate(Updater_DB::kUpdateInstalled());
        LogResult(Updater_DB::kUpdateInstalled());
    }
    progressBar2_->hide();
    progressBar2_->repaint();
    LogResult(Updater_DB::kCleaningWorkingDirectory());
    WorkingDirectoryClean();
    lock_.reset(); // Marquillo may start again
    if (UpdaterErrCode != 0) {
        MsgBox(Updater_DB::kUpdaterError());
        SystemLogResult(Updater_DB::kQuit());
        app_.Quit(FailureCode == ExitCode::Done ? ExitCode::Swap : FailureCode);
        return;
    }
    Updater_DB::WriteTaskDone(*app_.UpdaterDB, app_.MyTask->TaskID);
    if (EndingMessage() == 1) {
        Relaunch();
        Pause();
    }
    SystemLogResult(Updater_DB::kQuit());
    app_.Quit(ExitCode::Done);
}

void wUpdater::Relaunch() {
    // The program itself, without arguments; never a folder handed to the
    // desktop's opener.
    QProcess::startDetached(QDir(Root()).filePath(QStringLiteral("bin/marquillo")), {});
}

} // namespace updater
