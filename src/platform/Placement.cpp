#include "platform/Placement.h"

#include "platform/QuitSignals.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::Placement", text);
}

// How many hidden names are tried before giving up: each is random, so only
// a folder full of our own names would use them up.
constexpr int kNameTries = 64;

NodeAtName NodeOf(mode_t mode) {
    if (S_ISDIR(mode))
        return NodeAtName::Folder;
    if (S_ISLNK(mode))
        return NodeAtName::Link;
    return S_ISREG(mode) ? NodeAtName::RegularFile : NodeAtName::Other;
}

NodeAtName NodeOfKind(EntryKind kind) {
    return kind == EntryKind::Folder ? NodeAtName::Folder : NodeAtName::RegularFile;
}

// Whether `name` holds the entry `expected`, of the gate's kind.
bool Is(int folder, const char* name, EntryKind kind, const FileIdentity& expected) {
    FileIdentity identity;
    return NodeAt(folder, name, &identity) == NodeOfKind(kind) && identity == expected;
}

PlaceResult Placed(EntryKind kind) {
    PlaceResult result;
    result.kind = kind;
    return result;
}

PlaceResult Failed(EntryKind kind, int error) {
    PlaceResult result = Placed(kind);
    result.failure = PlaceResult::Failure::System;
    result.error = error;
    return result;
}

PlaceResult StandingAt(EntryKind kind, int folder, const char* name) {
    PlaceResult result = Placed(kind);
    result.failure = PlaceResult::Failure::Standing;
    result.standing = NodeAt(folder, name);
    return result;
}

void Call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

// `from` renamed to `to` only while `to` is free.
PlaceResult PlaceWhereFree(EntryKind kind, int fromFolder, const char* from, int toFolder,
                           const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return Placed(kind);
    if (errno == EEXIST)
        return StandingAt(kind, toFolder, to);
    if (!RenameFlagRefused(errno))
        return Failed(kind, errno);
    if (kind == EntryKind::File) {
        // A file system without that rename: a hard link never replaces either.
        if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
            ::unlinkat(fromFolder, from, 0);
            return Placed(kind);
        }
        if (errno == EEXIST)
            return StandingAt(kind, toFolder, to);
    }
    // Nor hard links (nor a folder): the name judged free just before the
    // rename, which replaces no file, link or folder holding anything.
    if (NodeAt(toFolder, to) != NodeAtName::Nothing)
        return StandingAt(kind, toFolder, to);
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? Placed(kind) : Failed(kind, errno);
}

PlaceResult PlaceWhereFree(const Placement& placement) {
    Call(placement.beforeNaming);
    PlaceResult result = PlaceWhereFree(placement.kind, placement.fromFolder, placement.from,
                                        placement.folder, placement.name);
    if (result.placed())
        Call(placement.afterNaming);
    return result;
}

// `name` renamed to the free name `aside` of ours: 0, or the errno.
int RenameAside(int folder, const char* name, const QByteArray& aside) {
    if (::renameat2(folder, name, folder, aside.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!RenameFlagRefused(errno))
        return errno;
    // A name of ours that is free: nothing else makes such names.
    if (NodeAt(folder, aside.constData()) != NodeAtName::Nothing)
        return EEXIST;
    return ::renameat(folder, name, folder, aside.constData()) == 0 ? 0 : errno;
}

// What stands at `name` renamed to a hidden name of ours, `aside`, to go
// back should a quit come (`onQuit`): 0, or the errno (ENOENT: nothing is
// there). Only "exists" lets another name be tried.
int TakeAside(int folder, const char* name, const FileIdentity& ours, QByteArray* aside,
              int* onQuit) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        *aside = HiddenName(".old");
        // Told before the rename: a quit just after it finds it.
        *onQuit = PutBackOnQuit(folder, aside->constData(), name, ours);
        const int error = RenameAside(folder, name, *aside);
        if (error == 0)
            return 0;
        ForgetOnQuit(std::exchange(*onQuit, -1));
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// What was taken aside back at its name, never replacing; where it cannot
// go back, the result names where it is.
void PutBack(int folder, const QByteArray& aside, const char* name, PlaceResult* result) {
    if (!PlaceWhereFree(result->kind, folder, aside.constData(), folder, name).placed())
        result->keptAs = QFile::decodeName(aside);
}

// The entry replaced, taken aside: a file goes; a folder goes to the new
// one's former name, for the caller to remove.
void DropReplaced(const Placement& placement, const QByteArray& aside) {
    if (placement.kind == EntryKind::File)
        ::unlinkat(placement.folder, aside.constData(), 0);
    else
        PlaceWhereFree(placement.kind, placement.folder, aside.constData(), placement.fromFolder,
                       placement.from);
}

// Without the one-step exchange: what stands at the name is taken aside
// first, in one rename, and judged there, where nothing else can come in its
// place; only then does the new entry take the name, where it is free.
PlaceResult PlaceAside(const Placement& placement, const FileIdentity& ours) {
    QByteArray aside;
    int onQuit = -1;
    const int taken = TakeAside(placement.folder, placement.name, ours, &aside, &onQuit);
    if (taken == ENOENT) // the entry is gone: its place is taken only while free
        return PlaceWhereFree(placement);
    if (taken != 0)
        return Failed(placement.kind, taken);
    PlaceResult result;
    if (!Is(placement.folder, aside.constData(), placement.kind, *placement.expected)) {
        result = StandingAt(placement.kind, placement.folder, aside.constData());
        PutBack(placement.folder, aside, placement.name, &result);
    } else {
        result = PlaceWhereFree(placement);
        if (result.placed())
            DropReplaced(placement, aside);
        else
            PutBack(placement.folder, aside, placement.name, &result);
    }
    ForgetOnQuit(onQuit);
    return result;
}

// After an exchange back that failed, `from` holds what came out: it goes to
// a hidden name of its own in the target's folder, which nothing removes.
void KeepWhatCameOut(const Placement& placement, PlaceResult* result) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const QByteArray kept = HiddenName(".old");
        if (::renameat2(placement.fromFolder, placement.from, placement.folder, kept.constData(),
                        RENAME_NOREPLACE) == 0) {
            result->keptAs = QFile::decodeName(kept);
            return;
        }
        if (errno == ENOENT) // nothing came out: nothing to keep
            return;
        if (errno != EEXIST)
            break;
    }
    result->keptAs = QFile::decodeName(placement.from);
    result->leaveFrom = true;
}

// The exchange done: what came out is what stood at the name at that very
// moment, which must be the entry expected, else the exchange is undone.
PlaceResult Exchanged(const Placement& placement, const FileIdentity& ours) {
    Call(placement.afterNaming);
    if (Is(placement.fromFolder, placement.from, placement.kind, *placement.expected)) {
        if (placement.kind == EntryKind::File)
            ::unlinkat(placement.fromFolder, placement.from, 0);
        return Placed(placement.kind);
    }
    PlaceResult result = StandingAt(placement.kind, placement.fromFolder, placement.from);
    if (::renameat2(placement.fromFolder, placement.from, placement.folder, placement.name,
                    RENAME_EXCHANGE) == 0)
        return result;
    result.newAtName = Is(placement.folder, placement.name, placement.kind, ours);
    KeepWhatCameOut(placement, &result);
    return result;
}

// For tests: the one-step exchange taken as refused, as some file systems
// (FUSE, network shares) refuse it.
bool ExchangeRefused() {
    return qEnvironmentVariableIsSet("MARQUILLO_TEST_NO_EXCHANGE");
}

} // namespace

NodeAtName NodeAt(int folder, const char* name, FileIdentity* identity) {
    struct stat status = {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return NodeAtName::Nothing;
    if (identity)
        *identity = IdentityOf(status);
    return NodeOf(status.st_mode);
}

QHash<QString, FileIdentity> EntriesOf(const QString& folder, NodeAtName node) {
    QHash<QString, FileIdentity> entries;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return entries;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        FileIdentity identity;
        if (name != "." && name != ".." &&
            NodeAt(::dirfd(listing), entry->d_name, &identity) == node)
            entries.insert(QFile::decodeName(name), identity);
    }
    ::closedir(listing);
    return entries;
}

bool RenameFlagRefused(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

QString TargetSwappedText() {
    return tr("another file took its place while it was written");
}

QString StandingText(EntryKind kind, NodeAtName node) {
    if (node == NodeAtName::Nothing)
        return TargetSwappedText();
    if (kind == EntryKind::File) {
        if (node == NodeAtName::Folder)
            return FileRefusalText(FileRefusal::Folder);
        return node == NodeAtName::RegularFile ? TargetSwappedText()
                                               : FileRefusalText(FileRefusal::NotRegular);
    }
    switch (node) {
    case NodeAtName::Folder:
        return tr("another folder stands at its name");
    case NodeAtName::Link:
        return tr("a link stands at its name");
    case NodeAtName::RegularFile:
        return tr("a file stands at its name");
    case NodeAtName::Other:
    case NodeAtName::Nothing:
        break;
    }
    return tr("a device, a pipe or a socket stands at its name");
}

QString PlaceResultText(const PlaceResult& result) {
    if (result.placed())
        return {};
    const QString why = result.failure == PlaceResult::Failure::System
                            ? SystemWords(result.error)
                            : StandingText(result.kind, result.standing);
    if (result.newAtName && !result.keptAs.isEmpty())
        return tr("%1; the new one stands at its name all the same, and what came there is "
                  "now “%2” beside it")
            .arg(why, result.keptAs);
    if (result.newAtName)
        return tr("%1; the new one stands at its name all the same").arg(why);
    if (!result.keptAs.isEmpty())
        return tr("%1; what stood at its name is now “%2” beside it").arg(why, result.keptAs);
    return why;
}

QByteArray HiddenName(const char* suffix) {
    return QByteArrayLiteral(".marquillo-") +
           QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') +
           suffix;
}

PlaceResult Place(const Placement& placement) {
    if (!placement.expected)
        return PlaceWhereFree(placement);
    FileIdentity ours;
    NodeAt(placement.fromFolder, placement.from, &ours);
    if (ExchangeRefused())
        return PlaceAside(placement, ours);
    Call(placement.beforeNaming);
    if (::renameat2(placement.fromFolder, placement.from, placement.folder, placement.name,
                    RENAME_EXCHANGE) == 0)
        return Exchanged(placement, ours);
    const int error = errno;
    if (error == ENOENT) // the entry is gone: its place is taken only while free
        return PlaceWhereFree(placement);
    if (!RenameFlagRefused(error))
        return Failed(placement.kind, error);
    return PlaceAside(placement, ours);
}

} // namespace platform
