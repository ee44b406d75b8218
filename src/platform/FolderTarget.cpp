#include "platform/FolderTarget.h"

#include "platform/FolderSwap.h"
#include "platform/QuitSignals.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// How many hidden names are tried for the folder to build in.
constexpr int kBuildingTries = 16;

} // namespace

QHash<QString, FileIdentity> FolderSubfolders(const QString& folder) {
    return EntriesOf(folder, NodeAtName::Folder);
}

FolderTarget::FolderTarget(const QString& path) : path_(path) {}

FolderTarget::~FolderTarget() {
    cancel();
}

bool FolderTarget::fail(const QString& why) {
    error_ = why;
    return false;
}

QString FolderTarget::inFolder(const QByteArray& name) const {
    if (!folder_ || name.isEmpty())
        return {};
    return QStringLiteral("/proc/self/fd/%1/").arg(folder_->get()) + QFile::decodeName(name);
}

QString FolderTarget::path() const {
    return inFolder(name_);
}

QString FolderTarget::building() const {
    return inFolder(building_);
}

bool FolderTarget::open(const Replaceable& replaceable) {
    cancel();
    replaceable_ = replaceable;
    auto folder = std::make_unique<Descriptor>(OpenFolderOf(path_, &name_));
    if (folder->get() < 0)
        return fail(SystemWords(errno));
    if (InProgramFolder(folder->get(), replaceable_))
        return fail(FileRefusalText(FileRefusal::ProgramFile));
    FileIdentity identity;
    found_ = {};
    found_.node = NodeAt(folder->get(), name_.constData(), &identity);
    if (found_.node == NodeAtName::Folder)
        found_.folder = identity;
    // Made as any new folder is (0777 less the umask), by this call alone
    // (mkdir never takes an existing name), and told to the quit signals as
    // it is made: a quit at any step of the build removes it.
    for (int attempt = 0; attempt < kBuildingTries; ++attempt) {
        const QByteArray name = HiddenName(".part");
        const QuitHeld held;
        if (::mkdirat(folder->get(), name.constData(), 0777) == 0) {
            NodeAt(folder->get(), name.constData(), &ours_);
            removedOnQuit_ = RemoveOnQuit(folder->get(), name.constData(), ours_);
            folder_ = std::move(folder);
            building_ = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(SystemWords(errno));
    }
    return fail(SystemWords(EEXIST));
}

bool FolderTarget::commit(const std::optional<FileIdentity>& replaced) {
    if (building_.isEmpty())
        return fail(SystemWords(EBADF));
    if (InProgramFolder(folder_->get(), replaceable_)) {
        cancel();
        return fail(FileRefusalText(FileRefusal::ProgramFile));
    }
    // From here on, a quit undoes the replace as far as it went: the built
    // folder removed, or (once exchanged) the folder it took out.
    ForgetOnQuit(std::exchange(removedOnQuit_, RemoveOnQuit(folder_->get(), building_.constData(),
                                                            ours_, name_.constData(), replaced)));
    Placement placement(EntryKind::Folder, folder_->get(), building_, name_, replaced);
    placement.beforeNaming = beforeNaming_;
    placement.afterNaming = afterNaming_;
    const PlaceResult placed = Place(placement);
    if (placed.leaveFrom) // not ours: what another program put at the target
        building_.clear();
    // The built folder where it was not placed, else the folder it replaced.
    cancel();
    return placed.placed() || fail(PlaceResultText(placed));
}

void FolderTarget::cancel() {
    if (!building_.isEmpty())
        RemoveTree(building());
    building_.clear();
    // Only once it is gone: a quit meanwhile removes what is left of it.
    ForgetOnQuit(std::exchange(removedOnQuit_, -1));
}

} // namespace platform
