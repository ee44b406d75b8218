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
    const int error = RenameWhereFree(fromFolder, from, toFolder, to);
    if (error == EEXIST)
        return StandingAt(kind, toFolder, to);
    return error == 0 ? Placed(kind) : Failed(kind, error);
}

PlaceResult PlaceWhereFree(const Placement& placement) {
    Call(placement.beforeNaming);
    PlaceResult result = PlaceWhereFree(placement.kind, placement.fromFolder, placement.from,
                                        placement.folder, placement.name);
    if (result.placed())
        Call(placement.afterNaming);
    return result;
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
        const int error = RenameWhereFree(folder, name, folder, aside->constData());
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
        const int error = RenameWhereFree(placement.fromFolder, placement.from, placement.folder,
                                          kept.constData());
        if (error == 0) {
            result->keptAs = QFile::decodeName(kept);
            return;
        }
        if (error == ENOENT) // nothing came out: nothing to keep
            return;
        if (error != EEXIST)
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

} // namespace

RefusedSteps& RefusedForTests() {
    static RefusedSteps refused;
    return refused;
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
    if (RefusedForTests().exchange)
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
