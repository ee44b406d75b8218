/*
 * Replaces an installation with a signed release archive. Install runs Prepare, which verifies the
 * archive, lists it, unpacks it into a staging folder beside the root and checks the result; only
 * then does it take the instance lock and call Swap. Two paths carry the state between steps:
 * staging_ names the unpacked folder and previous_ the place of the old version. The cleanup
 * methods read both, and give up the old version only when the root holds the announced version or
 * a later one. RecoverAtStart repairs what an interrupted run left behind.
 */
#include "updater/UpdateInstaller.h"

#include "common/UpdateServer.h"
#include "common/Version.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/PrivateFolder.h"
#include "platform/QuitSignals.h"
#include "platform/RenameWhereFree.h"
#include "platform/crypto/Ed25519.h"
#include "updater/UpdateKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace updater {

namespace {

// As many links as the system itself follows on one path.
constexpr int kMaxLinkHops = 40;

// The prefix is also how a later run finds the folders that an interrupted one left, so both uses
// have to share it.
const QString& StagingPrefix() {
    static const QString prefix = QStringLiteral(".Marquillo-staging-");
    return prefix;
}

// Names the old version while the root is being replaced by two renames; PutBackPreviousCopy
// searches for it.
const QString& PreviousPrefix() {
    static const QString prefix = QStringLiteral(".Marquillo-previous-");
    return prefix;
}

// Looks at a link itself, not its target. After false, errno tells a missing entry from one that
// cannot be looked at, which PutBackPreviousCopy depends on.
bool LStat(const QString& path, struct stat* info) {
    return ::lstat(QFile::encodeName(path).constData(), info) == 0;
}

// Gives the user read, write and search permission on the folder at `path`
// and on every folder below it that the user owns, links not followed: a
// folder that a release made read-only keeps its entries otherwise. Every
// folder is looked at with lstat before it is changed or entered.
void OpenUpFolders(const QString& path) {
    struct stat info {};
    if (!LStat(path, &info) || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    // Has to come before the listing, since a folder without read or search permission would hide
    // its entries. The other bits are kept: 0555 becomes 0755.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(QFile::encodeName(path).constData(), (info.st_mode & 07777) | S_IRWXU);
    const QDir folder(path);
    // The listing includes links that point at folders; the lstat at the top of the nested call
    // turns them away.
    for (const QString& name :
         folder.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        OpenUpFolders(folder.filePath(name));
}

// Removes a folder tree that the updater made: never an empty or relative
// path (QDir("") is the working directory), never through a link.
bool RemoveMadeFolder(const QString& path) {
    // False here means that nothing was touched, whereas false from the removal below can leave
    // part of the tree.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    struct stat info {};
    if (!LStat(path, &info) || !S_ISDIR(info.st_mode))
        return false;
    OpenUpFolders(path);
    return QDir(path).removeRecursively();
}

// The marked previous copies of the user's own beside `root`.
QStringList MarkedPreviousCopies(const QString& root, const QString& prefix) {
    QStringList copies;
    const QDir parent(QFileInfo(root).absolutePath());
    for (const QString& name : parent.entryList({prefix + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const QString path = parent.filePath(name);
        // Only a folder that the check gives back unchanged is accepted; any other answer leaves
        // it out of the list.
        if (UpdateServer::CheckedInstallRoot(path) == path)
            copies << path;
    }
    return copies;
}

// The raw text of a link (not what it points at).
QString LinkText(const QString& path) {
    char buffer[4096];
    // readlink writes no terminating zero, so the returned length bounds the text. A failure gives
    // an empty string, which Resolve refuses.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
}

// Follows `text` from the folder `at` (its components below `top`) one
// component at a time, as the system resolves a path, links included.
// False as soon as a step leaves the top, meets an absolute link, leads to
// nothing, or goes through too many links; `at` is then where it ended.
bool Resolve(const QString& top, QStringList& at, const QString& text, int& hops) {
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // An empty list stands for the top, so one more step up would leave it. For a link in
            // lib, "../share/x" goes from [lib] to [], [share] and [share, x], while "../../x"
            // fails at its second "..".
            if (at.isEmpty())
                return false;
            at.removeLast();
            continue;
        }
        at.append(part);
        const QString path = top + QLatin1Char('/') + at.join(QLatin1Char('/'));
        struct stat info {};
        if (!LStat(path, &info))
            return false;
        if (S_ISLNK(info.st_mode)) {
            // The count is shared by all nested calls, so two links that point at each other end
            // here: the 40th hop passes and the 41st is refused.
            if (++hops > kMaxLinkHops)
                return false;
            // A link's text is relative to the folder that holds the link, so the link's own name
            // goes first. The nested call leaves the list at the target, and the remaining parts
            // go on from there.
            at.removeLast();
            if (!Resolve(top, at, LinkText(path), hops))
                return false;
        }
    }
    return true;
}

// Whether the link at `path` leads, at every step, to an entry inside `top`.
bool LinkLeadsInside(const QString& top, const QString& path) {
    // A link directly in the top gives ".", which must become the empty list and not a component.
    const QString folder = QDir(top).relativeFilePath(QFileInfo(path).path());
    QStringList at;
    if (folder != QLatin1String("."))
        at = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int hops = 0;
    return Resolve(top, at, LinkText(path), hops);
}

// Only folders it can enter, regular files and links that stay inside,
// within the bounds; `bad` says what is not.
bool PlainTree(const QString& top, const UpdateInstaller::Limits& bounds, QString* bad) {
    qint64 entries = 1; // the top itself
    qint64 bytes = 0;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The iterator does not follow links, so a link is judged as an entry and its target is not
    // walked through it.
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        bool plain = LStat(path, &info);
        if (plain && S_ISLNK(info.st_mode) && !LinkLeadsInside(top, path)) {
            *bad = QStringLiteral("the archive holds a link that does not lead inside it: ") + path;
            return false;
        }
        // A folder that cannot be read would hide its contents from this walk, so it is refused
        // and not passed over.
        if (plain && S_ISDIR(info.st_mode))
            plain = ::access(QFile::encodeName(path).constData(), R_OK | X_OK) == 0;
        else if (plain && S_ISREG(info.st_mode))
            bytes += info.st_size;
        else if (plain && !S_ISLNK(info.st_mode))
            plain = false;
        if (!plain) {
            *bad = QStringLiteral("the archive holds an entry of another kind: ") + path;
            return false;
        }
        // The top is counted from the start: with a bound of 10 entries, nine below the top pass
        // and the tenth is refused.
        if (++entries > bounds.entries || bytes > bounds.bytes) {
            *bad = QStringLiteral("the archive unpacks beyond the bounds");
            return false;
        }
    }
    return true;
}

struct TarResult {
    int code = -1; // tar's exit code; -1 when it did not end by itself
    QByteArray errors;
};

// Runs tar with `arguments`, `input` on its standard input. `line` sees each
// line it writes; when it returns false, tar is stopped at once.
TarResult RunTar(const QStringList& arguments, const QByteArray& input,
                 const std::function<bool(const QByteArray&)>& line = {}) {
    QProcess tar;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the listing and the error texts the same whatever the user's language, as CheckListing
    // picks the listing apart by position.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    tar.setProcessEnvironment(environment);
    // A child inherits the blocked signals of its parent, so this has to be arranged before the
    // start.
    platform::UnblockQuitSignalsInChild(tar);
    tar.start(QStringLiteral("tar"), arguments);
    if (!tar.waitForStarted())
        return {-1, tar.errorString().toLocal8Bit()};
    // QProcess buffers the input and sends it while the loop below waits. The channel closes once
    // the buffer is written, which gives tar its end of input.
    tar.write(input);
    tar.closeWriteChannel();
    bool stopped = false;
    const auto drain = [&] {
        while (!stopped && tar.canReadLine())
            stopped = line && !line(tar.readLine());
    };
    // The wait has no time limit and returns false when tar ends, which finishes the loop.
    for (bool more = true; more && !stopped;) {
        more = tar.waitForReadyRead(-1);
        drain();
    }
    if (stopped)
        tar.kill();
    // Also needed after a kill, so that the process has ended before its object goes. The drain
    // after it takes lines that arrived with the end, and does nothing if the run was stopped.
    tar.waitForFinished(-1);
    drain();
    TarResult result;
    // A tar that was stopped here or ended by a signal keeps the code -1.
    if (!stopped && tar.exitStatus() == QProcess::NormalExit)
        result.code = tar.exitCode();
    result.errors = tar.readAllStandardError();
    return result;
}

} // namespace

// Empty file operations are filled in once here, so the steps can call them without a test.
UpdateInstaller::UpdateInstaller(QString root, QString newVersion, FileOps ops, Report report)
    : root_(std::move(root)), newVersion_(std::move(newVersion)),
      ops_(WithSystemDefaults(std::move(ops))), report_(std::move(report)) {}

// Leaves the folders on the disk: the staging folder goes through RemoveStaging, or at the next
// start through RecoverAtStart.
UpdateInstaller::~UpdateInstaller() = default;

// Returns the first reason to refuse the task, or an empty string when it may be run. `archive`
// may be null and is written only in the second case.
QString UpdateInstaller::TaskProblem(const Updater_DB::UpdateTask& task, QString* archive) {
    if (task.TaskID <= 0)
        return QStringLiteral("the task has no row id");
    const auto fields = UpdateServer::ParseVersionFile(task.TheTask);
    if (!fields)
        return QStringLiteral("the task text is not three fields");
    if (!UpdateServer::IsPlainFileName(fields->archive))
        return QStringLiteral("the archive is not a plain file name");
    // The task must name exactly the address this build uses; a build without one refuses every
    // task.
    if (UpdateServer::BaseUrl().isEmpty() || task.TheURL != UpdateServer::BaseUrl())
        return QStringLiteral("the task names another update server");
    const QString& root = task.PathToAppToUpdate;
    // The path must already be in its shortest form. With a trailing slash, as in "/opt/app/",
    // Parent would give "/opt/app" itself, and the staging folder would land inside the
    // installation.
    if (root.isEmpty() || !QDir::isAbsolutePath(root) || QDir::cleanPath(root) != root ||
        root == QLatin1String("/"))
        return QStringLiteral("the task names no installation of the user's own");
    if (archive)
        *archive = fields->archive;
    return {};
}

// Returns the folder that was asked to become the current one, with "/" as the fallback when the
// private folder cannot be made or entered.
QString UpdateInstaller::EnterPrivateWorkingFolder() {
    const QString folder = UpdateServer::CacheFolder();
    if (platform::MakeCheckedPrivateFolder(folder) && QDir::setCurrent(folder))
        return folder;
    QDir::setCurrent(QStringLiteral("/"));
    return QStringLiteral("/");
}

// Falls back to SystemLog, which itself falls back to standard error, so a line is not lost for
// want of a callback.
void UpdateInstaller::Log(const QString& text) const {
    if (report_.Log)
        report_.Log(text);
    else
        SystemLog(text);
}

void UpdateInstaller::SystemLog(const QString& text) const {
    if (report_.SystemLog)
        report_.SystemLog(text);
    else
        std::fprintf(stderr, "Corvelle Updater : %s\n", text.toLocal8Bit().constData());
}

// Without a callback the code and the text go to the system log as one line.
void UpdateInstaller::ToolError(int code, const QString& output) const {
    if (report_.ToolError)
        report_.ToolError(code, output);
    else
        SystemLog(QString::number(code) + QLatin1Char(' ') + output);
}

// The staging folder and the previous copy are made here because a rename works only within one
// file system.
QString UpdateInstaller::Parent() const {
    return QFileInfo(root_).absolutePath();
}

// The new version inside the staging folder, or empty while there is no staging folder.
QString UpdateInstaller::Tree() const {
    return staging_.isEmpty() ? QString() : QDir(staging_).filePath(Updater_DB::GetAppName());
}

// ---- At start ----

void UpdateInstaller::RecoverAtStart() {
    // Comes first because the check below needs an installation at the root, and after an
    // interrupted swap there may be one only once the copy is back.
    PutBackPreviousCopy();
    // Staging folders go only from beside an installation of the user's own.
    if (UpdateServer::CheckedInstallRoot(root_) == root_)
        RemoveLeftStaging();
}

void UpdateInstaller::PutBackPreviousCopy() {
    struct stat info {};
    // Only a root that is certainly missing is replaced; on any other error, such as a refused
    // permission, nothing is moved.
    if (LStat(root_, &info) || errno != ENOENT)
        return; // the installation is there (or cannot be looked at)
    QString best;
    std::vector<long> bestVersion;
    for (const QString& path : MarkedPreviousCopies(root_, PreviousPrefix())) {
        const auto mark = UpdateServer::ReadInstallMark(path);
        const auto version = mark ? Version::Parse(mark->version) : std::nullopt;
        // Copies without a readable version are passed over, and the highest version wins: of 3.1
        // and 3.2, 3.2 goes back.
        if (version && (best.isEmpty() || Version::Compare(*version, bestVersion) > 0)) {
            best = path;
            bestVersion = *version;
        }
    }
    if (best.isEmpty()) {
        SystemLog(QStringLiteral("the installation is missing and no previous copy is beside it"));
        return;
    }
    // If the rename fails, the copy stays under its own name, where the next start can find it
    // again.
    if (const int error = ops_.Rename(best, root_); error != 0) {
        ToolError(error, QStringLiteral("cannot put ") + best + QStringLiteral(" back in place: ") +
                             QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    Log(QStringLiteral("The previous version was put back in ") + root_);
}

void UpdateInstaller::RemoveLeftStaging() {
    const QDir parent(Parent());
    for (const QString& name : parent.entryList({StagingPrefix() + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        const QString path = parent.filePath(name);
        // The parent folder may be shared, so a folder of the same name pattern that belongs to
        // another user is left alone.
        if (!platform::OwnedByUser(path))
            continue;
        const bool removed = RemoveMadeFolder(path);
        SystemLog(Updater_DB::kDeleteFolder() + name + QStringLiteral(" : ") +
                  (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
    }
}

// Removes the copies of earlier runs as well. It does not look at the root itself, so the caller
// must first know that a good version is there, as RemovePreviousCopy does.
void UpdateInstaller::RemoveLeftPreviousCopies() {
    for (const QString& path : MarkedPreviousCopies(root_, PreviousPrefix())) {
        const bool removed = RemoveMadeFolder(path);
        SystemLog(Updater_DB::kDeleteFolder() + QFileInfo(path).fileName() + QStringLiteral(" : ") +
                  (removed ? QStringLiteral("ok") : QStringLiteral("-1")));
    }
}

// ---- The steps ----

ExitCode UpdateInstaller::Install(const QString& archivePath, const QByteArray& signature) {
    if (const ExitCode prepared = Prepare(archivePath, signature); prepared != ExitCode::Done)
        return prepared;
    // Taken only after the slow work, so the program has to be closed just for the swap. On a
    // timeout the staging folder remains for RemoveStaging; on success the lock is still held when
    // Install returns, until ReleaseInstanceLock.
    if (!TakeInstanceLock(LockWaitMs)) {
        Log(QStringLiteral("Marquillo is still running; the installation was left as it is."));
        return ExitCode::Lock;
    }
    return Swap();
}

// The archive is read once, and the same bytes are verified, listed and unpacked, so a change to
// the file after the read has no effect. The signature comes first: tar sees nothing that has not
// passed it.
ExitCode UpdateInstaller::Prepare(const QString& archivePath, const QByteArray& signature) {
    QByteArray archive = ReadArchive(archivePath);
    if (!VerifySignature(archive, signature)) {
        Log(Updater_DB::kErrorInstall());
        return ExitCode::Signature;
    }
    const ExitCode listed = CheckListing(archive);
    if (listed == ExitCode::Content) {
        Log(Updater_DB::kErrorInstall());
        return ExitCode::Content;
    }
    // A failed listing gets here before any staging folder exists, and RemoveStaging then does
    // nothing. After a failed unpacking it removes the partial tree.
    if (listed != ExitCode::Done || !Unpack(archive)) {
        RemoveStaging();
        QFile::remove(archivePath);
        return ExitCode::Extract;
    }
    // Frees the memory, as the remaining checks work on the unpacked tree.
    archive.clear();
    // On a refusal here staging_ stays set, and the folder waits for RemoveStaging.
    if (!CheckNewTree()) {
        Log(Updater_DB::kErrorInstall());
        return ExitCode::Content;
    }
    return ExitCode::Done;
}

// No path, a file over the size bound and a file that cannot be opened all give an empty array,
// which VerifySignature refuses.
QByteArray UpdateInstaller::ReadArchive(const QString& path) const {
    QFile file(path);
    if (path.isEmpty() || file.size() > UpdateServer::kArchiveMaxBytes ||
        !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The key's fingerprint is logged before the verdict, so the log names the key for a refused
// archive too.
bool UpdateInstaller::VerifySignature(const QByteArray& archive,
                                      const QByteArray& signature) const {
    const QByteArray key = TrustedUpdateKey();
    SystemLog(QStringLiteral("Trusted key ") + platform::Ed25519Fingerprint(key));
    return !archive.isEmpty() && platform::VerifyEd25519(key, archive, signature);
}

// Reads the table of contents before anything is written to the disk, and has tar stopped at the
// first entry that is refused.
ExitCode UpdateInstaller::CheckListing(const QByteArray& archive) {
    qint64 bytes = 0;
    qint64 entries = 0;
    bool otherKind = false;
    bool beyond = false;
    // GNU tar's long listing: kind and mode, owner/group, size, date, time,
    // name. A device shows "major,minor" where the size stands.
    const auto line = [&](const QByteArray& text) {
        // Runs of padding become single spaces, so "-rw-r--r-- 0/0 5120" puts the size in field 2.
        // Numeric owners keep field 1 free of spaces, which a user name could contain.
        const QList<QByteArray> fields = text.simplified().split(' ');
        bool isNumber = false;
        const qint64 size = fields.size() > 2 ? fields[2].toLongLong(&isNumber) : -1;
        // The first letter is the kind: "-" a file, "d" a folder, "l" a symbolic link, "h" a hard
        // link. A device fails on its size, a pipe on its letter. The letter is read only after a
        // size was found, so the line cannot be empty there.
        if (!isNumber || size < 0 || !QByteArrayLiteral("-dlh").contains(text.at(0))) {
            otherKind = true;
            return false;
        }
        bytes += size;
        ++entries;
        // The totals run over all lines so far; a total equal to its bound still passes.
        beyond = bytes > Bounds.bytes || entries > Bounds.entries;
        return !beyond;
    };
    const TarResult tar = RunTar({QStringLiteral("--list"), QStringLiteral("--verbose"),
                                  QStringLiteral("--numeric-owner"), QStringLiteral("--gzip"),
                                  QStringLiteral("--file=-")},
                                 archive, line);
    // The two refusals are tested before the exit code, because a tar stopped by the callback also
    // reports -1 and would pass for a failed extraction.
    if (otherKind) {
        SystemLog(QStringLiteral("the archive holds an entry other than files, folders and links"));
        return ExitCode::Content;
    }
    if (beyond) {
        SystemLog(QStringLiteral("the archive unpacks beyond %1 bytes or %2 entries")
                      .arg(Bounds.bytes)
                      .arg(Bounds.entries));
        return ExitCode::Content;
    }
    if (tar.code != 0) {
        ToolError(tar.code, QString::fromLocal8Bit(tar.errors));
        return ExitCode::Extract;
    }
    return ExitCode::Done;
}

bool UpdateInstaller::Unpack(const QByteArray& archive) {
    int error = 0;
    // Beside the root and not in a temporary folder, so that Swap can move the tree with a rename.
    staging_ = ops_.MakeTempFolder(Parent() + QLatin1Char('/') + StagingPrefix() +
                                       QStringLiteral("XXXXXX"),
                                   &error); // 0700
    if (staging_.isEmpty()) {
        ToolError(-1, QStringLiteral("cannot make a staging folder beside ") + root_ +
                          QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    // The files get the current user as owner and the usual permission mask, even when run as
    // root, where tar would otherwise restore what the archive records.
    const TarResult tar =
        RunTar({QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--file=-"),
                QStringLiteral("--directory=") + staging_, QStringLiteral("--no-same-owner"),
                QStringLiteral("--no-same-permissions")},
               archive);
    // Holds the installer between the end of tar and the look at its result; zero or less means no
    // wait.
    if (DelaySeconds > 0)
        QThread::sleep(static_cast<unsigned long>(DelaySeconds));
    // staging_ stays set on failure, so that Prepare can remove what was unpacked so far.
    if (tar.code != 0) {
        ToolError(tar.code, QString::fromLocal8Bit(tar.errors));
        return false;
    }
    Log(Updater_DB::kCdrAttached());
    return true;
}

bool UpdateInstaller::CheckNewTree() {
    const QString tree = Tree();
    struct stat info {};
    // Looked at without following links, so a link under the expected name does not count as the
    // folder.
    if (tree.isEmpty() || !LStat(tree, &info) || !S_ISDIR(info.st_mode)) {
        SystemLog(QStringLiteral("the archive holds no folder ") + Updater_DB::GetAppName());
        return false;
    }
    const auto mark = UpdateServer::ReadInstallMark(tree);
    const auto installed = UpdateServer::ReadInstallMark(root_);
    const auto announced = Version::Parse(newVersion_);
    const auto found = mark ? Version::Parse(mark->version) : std::nullopt;
    // The signature vouches for the archive but not for which release it is, so the version marked
    // inside must equal the one announced.
    if (!found || !announced || Version::Compare(*found, *announced) != 0) {
        SystemLog(QStringLiteral("the archive is not the announced version ") + newVersion_);
        return false;
    }
    // Refuses a correctly signed release that is the same as or older than the installed one, and
    // a root without a readable mark. The new tree's mark exists here, since the test above fails
    // without it.
    if (!installed || !Version::IsNewer(mark->version, installed->version)) {
        SystemLog(QStringLiteral("the archive is not newer than the installed version"));
        return false;
    }
    QString bad;
    // The listing gave kinds and sizes but not where links lead, so the tree itself is walked as
    // well.
    if (!PlainTree(tree, Bounds, &bad)) {
        SystemLog(bad);
        return false;
    }
    const QFileInfo program(QDir(tree).filePath(QStringLiteral("bin/marquillo")));
    // isFile follows links, hence the separate test for one. This is the file that Relaunch
    // starts.
    if (!program.isFile() || program.isSymLink() || !program.isExecutable()) {
        SystemLog(QStringLiteral("the archive holds no program bin/marquillo"));
        return false;
    }
    return true;
}

// Waits up to waitMs for the lock that a running program holds. On failure the lock object is
// dropped, so lock_ is set only while the lock is held; having no data folder counts as a failure.
bool UpdateInstaller::TakeInstanceLock(int waitMs) {
    const QString data = platform::DataFolder();
    lock_ = std::make_unique<platform::FileLock>();
    if (!data.isEmpty() &&
        lock_->Lock(platform::InstanceLockPath(data), platform::FileLock::Mode::Exclusive, waitMs))
        return true;
    lock_.reset();
    return false;
}

// Does nothing when no lock is held.
void UpdateInstaller::ReleaseInstanceLock() {
    lock_.reset();
}

// Needs a tree that Prepare accepted and the instance lock held.
ExitCode UpdateInstaller::Swap() {
    const QString tree = Tree();
    // One step where the file system has it: there is an installation at
    // the root at every moment, and the previous one ends in the staging
    // folder.
    const int exchanged = ops_.Exchange(tree, root_);
    if (exchanged == 0) {
        // After the exchange the same path names the old version. It now lies inside staging_,
        // which RemoveStaging has to notice before it deletes that folder.
        previous_ = tree;
        Log(Updater_DB::kCopyCallingApp());
        Log(Updater_DB::kAppCopyDone());
        return ExitCode::Done;
    }
    // Only an answer that the exchange is not available leads on to the two renames. Any other
    // error ends here, with the old version still at the root.
    if (!platform::RenameFlagRefused(exchanged)) {
        Log(Updater_DB::kErrorCopyingApp() + QString::number(exchanged));
        return ExitCode::Swap;
    }
    // Otherwise two renames; a run interrupted between them finds the
    // marked previous copy at its next start and puts it back.
    previous_ = Parent() + QLatin1Char('/') + PreviousPrefix() +
                QString::number(QCoreApplication::applicationPid());
    if (const int error = ops_.Rename(root_, previous_); error != 0) {
        Log(Updater_DB::kErrorCopyingApp() + QString::number(error));
        // Nothing was moved, so no previous copy may be on record for the cleanup.
        previous_.clear();
        return ExitCode::Swap;
    }
    Log(Updater_DB::kCopyCallingApp());
    // Between the two renames the root is empty. If this one fails, the exit code Swap says that
    // the old version is back, and RestoreFailed that the root is still missing and the copy waits
    // for the next start.
    if (const int error = ops_.Rename(tree, root_); error != 0) {
        Log(Updater_DB::kErrorCopyingNewApp() + QString::number(error));
        return RestorePrevious() ? ExitCode::Swap : ExitCode::RestoreFailed;
    }
    Log(Updater_DB::kAppCopyDone());
    return ExitCode::Done;
}

bool UpdateInstaller::RestorePrevious() {
    if (previous_.isEmpty() || !QFileInfo::exists(previous_) || ops_.Rename(previous_, root_) != 0)
        return false;
    // Cleared only after the rename worked; after a failure previous_ still names the copy.
    previous_.clear();
    return true;
}

// Reads the mark from the disk each time and does not rely on what Swap reported. A later version
// counts too: with 4.2 announced, 4.2 and 4.3 give true, 4.1 or an unreadable mark false.
bool UpdateInstaller::NewVersionInPlace() const {
    const auto mark = UpdateServer::ReadInstallMark(root_);
    const auto announced = Version::Parse(newVersion_);
    const auto installed = mark ? Version::Parse(mark->version) : std::nullopt;
    return installed && announced && Version::Compare(*installed, *announced) >= 0;
}

// False means that nothing was removed or that the removal did not complete, and also that there
// was no staging folder. staging_ is then kept, so the call can be repeated.
bool UpdateInstaller::RemoveStaging() {
    if (staging_.isEmpty())
        return false;
    // True after an exchange. The slash keeps a folder whose name merely begins with the staging
    // folder's name from matching.
    const bool holdsPrevious = previous_.startsWith(staging_ + QLatin1Char('/'));
    if (holdsPrevious && !NewVersionInPlace())
        return false; // it may hold the only copy left
    if (!RemoveMadeFolder(staging_))
        return false;
    // The previous copy went with the folder, so its path must not outlive it.
    if (holdsPrevious)
        previous_.clear();
    staging_.clear();
    return true;
}

void UpdateInstaller::RemovePreviousCopy() {
    // Until the new version is confirmed at the root, every previous copy is kept, those of
    // earlier runs included.
    if (!NewVersionInPlace())
        return;
    if (!previous_.isEmpty() && RemoveMadeFolder(previous_))
        previous_.clear();
    RemoveLeftPreviousCopies();
}

// The program is started detached, so it outlives the updater; the result says only whether it
// could be started.
bool UpdateInstaller::Relaunch() const {
    // The program itself, without arguments; never a folder handed to the
    // desktop's opener.
    return QProcess::startDetached(QDir(root_).filePath(QStringLiteral("bin/marquillo")), {});
}

} // namespace updater
