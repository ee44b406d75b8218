#include "platform/SwapStage.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace platform {

namespace {

const QString& StageMark() {
    static const QString mark = QStringLiteral(".import-");
    return mark;
}

// The marker's name inside the stage, and its first line.
const QString& MarkerName() {
    static const QString name = QStringLiteral(".swap-stage");
    return name;
}
constexpr char kMarkerTag[] = "Marquillo swap stage 1";
constexpr char kCarryBack[] = "carry back";
constexpr char kReplace[] = "replace";

// A file or folder as the file system knows it, never through a link:
// "device inode", or empty when there is none.
QByteArray IdentityOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(static_cast<quint64>(info.st_dev)) + ' ' +
           QByteArray::number(static_cast<quint64>(info.st_ino));
}

struct Marker {
    QString folder; // the folder the stage was made for
    QByteArray old; // the identity of the folder it replaces; empty: none
    bool carryBack = false;
};

QByteArray MarkerText(const QString& folder, bool carryBack) {
    return QByteArray(kMarkerTag) + '\n' + QFile::encodeName(folder) + '\n' + IdentityOf(folder) +
           '\n' + (carryBack ? kCarryBack : kReplace) + '\n';
}

std::optional<Marker> ReadMarker(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(8192).split('\n');
    if (lines.size() != 5 || lines.at(0) != kMarkerTag || !lines.at(4).isEmpty() ||
        (lines.at(3) != kCarryBack && lines.at(3) != kReplace))
        return std::nullopt;
    return Marker{QFile::decodeName(lines.at(1)), lines.at(2), lines.at(3) == kCarryBack};
}

// Moves back into `folder` every entry of `previous` that the folder does not
// hold. False when one that should have moved did not.
bool CarryBack(const QString& previous, const QString& folder, const FolderMoves& moves) {
    bool carried = true;
    const QDir from(previous);
    for (const QString& name :
         from.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString to = QDir(folder).filePath(name);
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        carried = moves.Rename(from.filePath(name), to) == 0 && carried;
    }
    return carried;
}

QString StagedIn(const QString& stage) {
    return QDir(stage).filePath(QStringLiteral("staged"));
}

// Where the folder that the stage replaces is now, when its exchange was
// done: in the stage, or aside beside the folder (two renames). Empty when
// the exchange was not done, or was undone.
QString OldFolderOf(const QString& stage, const QString& folder, const QByteArray& old) {
    if (old.isEmpty() || IdentityOf(folder) == old)
        return {};
    QStringList places{StagedIn(stage)};
    places << PreviousCopies(folder);
    for (const QString& place : std::as_const(places)) {
        if (IdentityOf(place) == old)
            return place;
    }
    return {};
}

// One stage that a killed swap left; true when it is gone.
bool FinishKilledStage(const QString& stage, const QString& folder) {
    const QString marker = QDir(stage).filePath(MarkerName());
    const QFileInfo markerInfo(marker);
    if (markerInfo.isSymLink() || !markerInfo.isFile())
        return false;
    FileLock lock;
    if (!lock.Lock(marker, FileLock::Mode::Exclusive, 0))
        return false; // its program still runs
    const std::optional<Marker> read = ReadMarker(marker);
    // A folder still missing is PutBackPrevious's to mend: the old folder
    // may be all there is.
    if (!read || read->folder != folder || IdentityOf(folder).isEmpty())
        return false;
    const QString old = OldFolderOf(stage, folder, read->old);
    if (!old.isEmpty()) {
        if (read->carryBack && !CarryBack(old, folder, WithSystemMoves({})))
            return false;
        RemoveTree(old);
    }
    return RemoveTree(stage);
}

} // namespace

SwapStage::SwapStage(const QString& folder, bool carryBack)
    : folder_(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())), carryBack_(carryBack) {
    QTemporaryDir made(folder_ + StageMark() + QStringLiteral("XXXXXX"));
    if (!made.isValid()) {
        error_ = made.errorString();
        return;
    }
    made.setAutoRemove(false);
    const QString path = made.path();
    const QString marker = QDir(path).filePath(MarkerName());
    // Locked before it says anything: a start reads no marker of a live stage.
    const QByteArray said = MarkerText(folder_, carryBack_);
    QFile text(marker);
    if (!lock_.Lock(marker, FileLock::Mode::Exclusive, 0) ||
        !text.open(QIODevice::WriteOnly | QIODevice::Truncate) || text.write(said) != said.size() ||
        !text.flush() || !MakePrivateFolder(StagedIn(path)) ||
        !MakePrivateFolder(QDir(path).filePath(QStringLiteral("work")))) {
        error_ = text.error() != QFileDevice::NoError
                     ? text.errorString()
                     : QStringLiteral("The stage %1 could not be made.").arg(path);
        lock_.Unlock();
        RemoveTree(path);
        return;
    }
    path_ = path;
}

SwapStage::~SwapStage() {
    if (IsValid() && !keep_)
        RemoveTree(path_);
}

QString SwapStage::Staged() const {
    return IsValid() ? StagedIn(path_) : QString();
}

QString SwapStage::Work() const {
    return IsValid() ? QDir(path_).filePath(QStringLiteral("work")) : QString();
}

SwapResult SwapStage::Exchange(const FolderMoves& moves) {
    const SwapResult result = SwapFolders(folder_, Staged(), moves);
    if (result.error == 0)
        previous_ = result.previous;
    return result;
}

bool SwapStage::Finish(const FolderMoves& moves) {
    if (previous_.isEmpty())
        return true;
    if (carryBack_ && !CarryBack(previous_, folder_, WithSystemMoves(moves))) {
        keep_ = true; // nothing of the user's is lost: the next start tries again
        return false;
    }
    RemoveTree(previous_);
    previous_.clear();
    return true;
}

int FinishKilledStages(const QString& folder) {
    const QFileInfo place(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (place.fileName().isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList found = place.absoluteDir().entryInfoList(
        {place.fileName() + StageMark() + QStringLiteral("??????")},
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& stage : found) {
        // Only a real folder of the user's, as the stage was made.
        if (stage.isSymLink() || stage.ownerId() != ::getuid())
            continue;
        if (FinishKilledStage(stage.absoluteFilePath(), place.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace platform
