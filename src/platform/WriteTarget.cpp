#include "platform/WriteTarget.h"

#include "platform/ProgramDatabase.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Links followed to find the file a name leads to, as the system allows.
constexpr int kMaxLinks = 40;

// What a target's name leads to, with its folder held open.
struct Resolved {
    std::unique_ptr<Descriptor> folder;
    QByteArray name;
    int error = 0; // errno when the folder cannot be opened
    FileRefusal refusal = FileRefusal::None;
    std::optional<struct stat> status; // none: nothing there
};

// A path cut before its last name; trailing slashes dropped.
struct LastName {
    QByteArray folder;
    QByteArray name;
};

LastName SplitLastName(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

bool NamesAFolder(const QByteArray& name) {
    return name.isEmpty() || name == "/" || name == "." || name == "..";
}

// The text of the link `name` in `folder`; empty (with errno) when unreadable.
QByteArray LinkText(int folder, const QByteArray& name) {
    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, name.constData(), text.data(), text.size());
    if (length <= 0 || length >= text.size()) {
        if (length >= 0)
            errno = ENAMETOOLONG;
        return {};
    }
    text.truncate(length);
    return text;
}

// A file marked read-only, or one this user may not write: the mode is
// looked at too, since the system lets the superuser write any file.
bool IsReadOnly(int folder, const QByteArray& name, const struct stat& status) {
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EPERM);
}

void Judge(Resolved& resolved, const struct stat& status) {
    if (S_ISDIR(status.st_mode))
        resolved.refusal = FileRefusal::Folder;
    else if (!S_ISREG(status.st_mode)) // a link here was put here since it was followed
        resolved.refusal = FileRefusal::NotRegular;
    else if (IsReadOnly(resolved.folder->get(), resolved.name, status))
        resolved.refusal = FileRefusal::ReadOnly;
    resolved.status = status;
}

// `path` followed as the system follows it: the folder before each last name
// opened by the system (from the folder of the link whose text it is), and
// the last name looked at in that folder, followed while it is a link.
Resolved Resolve(const QString& path) {
    Resolved resolved;
    QByteArray at = QFile::encodeName(path);
    if (at.isEmpty()) {
        resolved.error = ENOENT;
        return resolved;
    }
    auto from = std::make_unique<Descriptor>(AT_FDCWD);
    for (int links = 0;; ++links) {
        const LastName last = SplitLastName(at);
        if (NamesAFolder(last.name)) {
            resolved.refusal = FileRefusal::Folder;
            return resolved;
        }
        resolved.folder = std::make_unique<Descriptor>(
            ::openat(from->get(), last.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        resolved.name = last.name;
        if (resolved.folder->get() < 0) {
            resolved.error = errno;
            return resolved;
        }
        struct stat status = {};
        if (::fstatat(resolved.folder->get(), last.name.constData(), &status,
                      AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                resolved.error = errno;
            return resolved;
        }
        if (!S_ISLNK(status.st_mode)) {
            Judge(resolved, status);
            return resolved;
        }
        if (links == kMaxLinks) {
            resolved.error = ELOOP;
            return resolved;
        }
        at = LinkText(resolved.folder->get(), last.name);
        if (at.isEmpty()) {
            resolved.error = errno;
            return resolved;
        }
        // A relative text is read from the link's own folder.
        from = std::move(resolved.folder);
    }
}

FileIdentity IdentityOfFolder(int folder) {
    struct stat status = {};
    return folder >= 0 && ::fstat(folder, &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

// Whether the folder held as `folder` is `programFolder` or lies inside it,
// told by the identities of the real folders up to the root, and by what
// they hold: a folder that holds the program's database under its name is
// the program folder by another road (a FUSE view, a network share), or a
// copy of it, which is judged as the folder itself.
bool LiesIn(int folder, const QString& programFolder) {
    if (programFolder.isEmpty())
        return false;
    const Descriptor program(
        ::open(QFile::encodeName(programFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (program.get() < 0)
        return false;
    const FileIdentity wanted = IdentityOfFolder(program.get());
    auto at = std::make_unique<Descriptor>(::openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    FileIdentity seen = IdentityOfFolder(at->get());
    for (int depth = 0; at->get() >= 0 && depth < 4096; ++depth) {
        if (seen == wanted || HoldsProgramDatabase(at->get(), programFolder))
            return true;
        auto parent = std::make_unique<Descriptor>(
            ::openat(at->get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const FileIdentity above = IdentityOfFolder(parent->get());
        if (parent->get() < 0 || above == seen) // the root
            return false;
        at = std::move(parent);
        seen = above;
    }
    return false;
}

Resolved Resolve(const QString& path, const Replaceable& replaceable) {
    Resolved resolved = Resolve(path);
    if (resolved.error != 0 || !resolved.folder || resolved.folder->get() < 0)
        return resolved;
    if (InProgramFolder(resolved.folder->get(), replaceable) ||
        (resolved.status && S_ISREG(resolved.status->st_mode) &&
         IsProgramDatabase(resolved.folder->get(), resolved.name.constData(),
                           replaceable.programFolder)))
        resolved.refusal = FileRefusal::ProgramFile;
    return resolved;
}

// The real path of the folder held as `folder`; empty when unknown.
QByteArray FolderPath(int folder) {
    QByteArray path(PATH_MAX, '\0');
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t length = ::readlink(self.constData(), path.data(), path.size());
    if (length <= 0 || length >= path.size())
        return {};
    path.truncate(length);
    return path;
}

std::optional<FileIdentity> FoundIdentity(const Resolved& resolved) {
    if (!resolved.status)
        return std::nullopt;
    return IdentityOf(*resolved.status);
}

QString RefusalWords(const Resolved& resolved) {
    if (resolved.error != 0)
        return SystemWords(resolved.error);
    return FileRefusalText(resolved.refusal);
}

mode_t ModeOf(QFileDevice::Permissions permissions) {
    static constexpr std::pair<QFileDevice::Permission, mode_t> kBits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t mode = 0;
    for (const auto& [permission, bit] : kBits)
        mode |= permissions.testFlag(permission) ? bit : 0;
    return mode;
}

// A file system without unnamed files.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A new file of a free temporary name in `folder`, its name in `name` and
// its identity in `ours`, told to the quit signals (its entry in `onQuit`)
// as it is made, so that no quit comes between the two; -1 (with errno)
// when none could be made.
int NewNamedFile(int folder, mode_t mode, QByteArray* name, FileIdentity* ours, int* onQuit) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        *name = HiddenName(".part");
        int error = 0;
        {
            const QuitHeld held;
            const int fd =
                ::openat(folder, name->constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                struct stat made = {};
                ::fstat(fd, &made);
                *ours = IdentityOf(made);
                *onQuit = RemoveOnQuit(folder, name->constData(), *ours);
                return fd;
            }
            error = errno;
        }
        if (error != EEXIST) {
            name->clear();
            errno = error;
            return -1;
        }
    }
    name->clear();
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file `fd` the name `name` in `folder`; never replaces.
int LinkUnnamed(int fd, int folder, const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

} // namespace

QHash<QString, FileIdentity> FolderFiles(const QString& folder) {
    return EntriesOf(folder, NodeAtName::RegularFile);
}

FileRefusal WriteTargetRefusal(const QString& path) {
    return Resolve(path).refusal;
}

FileRefusal WriteTargetRefusal(const QString& path, const Replaceable& replaceable) {
    return Resolve(path, replaceable).refusal;
}

QString WriteTargetPath(const QString& path) {
    const Resolved resolved = Resolve(path);
    const QByteArray folder = resolved.folder && resolved.folder->get() >= 0
                                  ? FolderPath(resolved.folder->get())
                                  : QByteArray();
    if (folder.isEmpty())
        return QFileInfo(path).absoluteFilePath();
    return QFile::decodeName(folder == "/" ? folder + resolved.name : folder + '/' + resolved.name);
}

TargetFile::TargetFile(const QString& path, QObject* parent) : QIODevice(parent), path_(path) {}

TargetFile::~TargetFile() {
    cancelWriting();
    if (folder_ >= 0)
        ::close(folder_);
}

bool TargetFile::fail(const QString& why) {
    failed_ = true;
    setErrorString(why);
    return false;
}

bool TargetFile::open(OpenMode mode) {
    if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly))
        return fail(SystemWords(EINVAL));
    Resolved target = Resolve(path_, replaceable_);
    if (target.error != 0 || target.refusal != FileRefusal::None)
        return fail(RefusalWords(target));
    if (folder_ >= 0) // an earlier open that failed
        ::close(folder_);
    folder_ = target.folder->release();
    name_ = target.name;
    found_ = FoundIdentity(target);
    // Made as any new file is (0666 less the umask), and unnamed until it is
    // complete: a run killed meanwhile leaves nothing beside the target.
    const bool unnamedRefused = RefusedForTests().unnamedFiles;
    descriptor_ =
        unnamedRefused ? -1 : ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && !unnamedRefused && !NoUnnamedFiles(errno))
        return fail(SystemWords(errno));
    if (descriptor_ >= 0) {
        struct stat made = {};
        ::fstat(descriptor_, &made);
        ours_ = IdentityOf(made);
    } else {
        // A quit signal meanwhile takes the named file with it.
        descriptor_ = NewNamedFile(folder_, 0666, &temporary_, &ours_, &removedOnQuit_);
        if (descriptor_ < 0)
            return fail(SystemWords(errno));
    }
    if (target.status)
        ::fchmod(descriptor_, target.status->st_mode & 07777);
    failed_ = false;
    return QIODevice::open(mode | Unbuffered);
}

bool TargetFile::seek(qint64 position) {
    return descriptor_ >= 0 && QIODevice::seek(position) &&
           ::lseek(descriptor_, static_cast<off_t>(position), SEEK_SET) == position;
}

qint64 TargetFile::size() const {
    struct stat status = {};
    return descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

bool TargetFile::setPermissions(QFileDevice::Permissions permissions) {
    return descriptor_ >= 0 && ::fchmod(descriptor_, ModeOf(permissions)) == 0;
}

bool TargetFile::flush() {
    return descriptor_ >= 0 && !failed_;
}

qint64 TargetFile::readData(char*, qint64) {
    return -1;
}

qint64 TargetFile::writeData(const char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(descriptor_, data + done, static_cast<size_t>(length - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : ENOSPC;
            fail(SystemWords(error));
            errno = error; // for the caller's own words
            return -1;
        }
        done += wrote;
    }
    return done;
}

void TargetFile::removeTemporary() {
    if (!temporary_.isEmpty())
        ::unlinkat(folder_, temporary_.constData(), 0);
    temporary_.clear();
    ForgetOnQuit(std::exchange(removedOnQuit_, -1));
}

bool TargetFile::commit() {
    if (descriptor_ < 0 || failed_) {
        cancelWriting();
        return failed_ ? false : fail(SystemWords(EBADF));
    }
    if (::fsync(descriptor_) != 0) {
        const int error = errno;
        cancelWriting();
        return fail(SystemWords(error));
    }
    if (InProgramFolder(folder_, replaceable_) ||
        IsProgramDatabase(folder_, name_.constData(), replaceable_.programFolder)) {
        cancelWriting();
        return fail(FileRefusalText(FileRefusal::ProgramFile));
    }
    const std::optional<FileIdentity> expected = replaceable_.fixed ? replaceable_.file : found_;
    if (temporary_.isEmpty()) {
        // An unnamed file takes a free target's name directly (a link never
        // replaces), else a hidden name for the exchange.
        if (!expected)
            return nameUnnamed(name_);
        if (!nameUnnamed(HiddenName(".part")))
            return false;
    }
    ::close(descriptor_);
    descriptor_ = -1;
    QIODevice::close();
    // From here on, a quit undoes the replace as far as it went: the new file
    // removed, or (once exchanged) the file it took out.
    ForgetOnQuit(std::exchange(removedOnQuit_, RemoveOnQuit(folder_, temporary_.constData(), ours_,
                                                            name_.constData(), expected)));
    Placement placement(EntryKind::File, folder_, temporary_, name_, expected);
    placement.beforeNaming = beforeNaming_;
    placement.afterNaming = afterNaming_;
    const PlaceResult placed = Place(placement);
    if (!placed.placed()) {
        if (placed.leaveFrom) // not ours: what another program put at the target
            temporary_.clear();
        removeTemporary();
        return fail(PlaceResultText(placed));
    }
    temporary_.clear();
    ForgetOnQuit(std::exchange(removedOnQuit_, -1));
    return true;
}

bool TargetFile::nameUnnamed(const QByteArray& name) {
    const bool isTarget = name == name_;
    // Told before it has the name, so that no quit can leave it: only the
    // file of this identity is ever removed.
    const int onQuit = isTarget ? -1 : RemoveOnQuit(folder_, name.constData(), ours_);
    const int error = LinkUnnamed(descriptor_, folder_, name);
    if (error != 0) {
        ForgetOnQuit(onQuit);
        const QString why = error == EEXIST && isTarget
                                ? StandingText(EntryKind::File, NodeAt(folder_, name.constData()))
                                : SystemWords(error);
        cancelWriting();
        return fail(why);
    }
    if (isTarget) {
        ::close(descriptor_);
        descriptor_ = -1;
        QIODevice::close();
    } else {
        temporary_ = name;
        removedOnQuit_ = onQuit;
    }
    return true;
}

void TargetFile::cancelWriting() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    removeTemporary();
    if (isOpen())
        QIODevice::close();
}

int OpenFolderOf(const QString& path, QByteArray* name) {
    const LastName last = SplitLastName(QFile::encodeName(path));
    *name = last.name;
    if (NamesAFolder(last.name)) {
        errno = EISDIR;
        return -1;
    }
    return ::openat(AT_FDCWD, last.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

RunFolder::RunFolder(const QString& folder, const QString& programFolder)
    : folder_(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
      identity_(IdentityOfFolder(folder_.get())),
      inProgramFolder_(folder_.get() >= 0 && LiesIn(folder_.get(), programFolder)) {}

bool RunFolder::isThis(int folder) const {
    return folder_.get() >= 0 && IdentityOfFolder(folder) == identity_;
}

bool InProgramFolder(int folder, const Replaceable& replaceable) {
    if (replaceable.programFolder.isEmpty())
        return false;
    if (replaceable.runFolder && replaceable.runFolder->isThis(folder))
        return replaceable.runFolder->inProgramFolder();
    return LiesIn(folder, replaceable.programFolder);
}

QString PlaceFile(const QString& file, const QString& target, const Replaceable& replaceable) {
    const Resolved resolved = Resolve(target, replaceable);
    if (resolved.error != 0 || resolved.refusal != FileRefusal::None)
        return RefusalWords(resolved);
    Placement placement;
    placement.fromFolder = AT_FDCWD;
    placement.from = QFile::encodeName(file);
    placement.folder = resolved.folder->get();
    placement.name = resolved.name;
    placement.expected = replaceable.fixed ? replaceable.file : FoundIdentity(resolved);
    return PlaceResultText(Place(placement));
}

} // namespace platform
