#include "platform/SwapStage.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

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
// The marker's first line: today's, which records the stage's phase, and
// the one of earlier versions, which did not.
constexpr char kMarkerTag[] = "Marquillo swap stage 2";
constexpr char kFirstMarkerTag[] = "Marquillo swap stage 1";
constexpr char kCarryBack[] = "carry back";
constexpr char kReplace[] = "replace";
// The phases, one line each, appended in turn; the last whole line counts.
constexpr char kStaged[] = "staged";
constexpr char kExchanging[] = "exchanging";
constexpr char kExchanged[] = "exchanged "; // followed by where the old folder went
constexpr char kCarriedBack[] = "carried back";

// A file or folder as the file system knows it, never through a link:
// "device inode", or empty when there is none.
QByteArray IdentityOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(static_cast<quint64>(info.st_dev)) + ' ' +
           QByteArray::number(static_cast<quint64>(info.st_ino));
}

enum class Phase {
    Unrecorded, // a marker of an earlier version
    Staged,     // the exchange has not begun
    Exchanging, // the exchange may be done or not
    Exchanged,  // the old folder is at Marker::previous
    CarriedBack // what had to go back went back
};

struct Marker {
    QString folder; // the folder the stage was made for
    QByteArray old; // the identity of the folder it replaces; empty: none
    bool carryBack = false;
    Phase phase = Phase::Unrecorded;
    QString previous; // where the old folder went (Exchanged, CarriedBack)
};

QByteArray MarkerText(const QString& folder, bool carryBack) {
    return QByteArray(kMarkerTag) + '\n' + QFile::encodeName(folder) + '\n' + IdentityOf(folder) +
           '\n' + (carryBack ? kCarryBack : kReplace) + '\n' + kStaged + '\n';
}

// The phase that `line` records, with where the old folder went.
std::optional<Phase> PhaseOf(const QByteArray& line, QString& previous) {
    if (line == kStaged)
        return Phase::Staged;
    if (line == kExchanging)
        return Phase::Exchanging;
    if (line == kCarriedBack)
        return Phase::CarriedBack;
    if (line.startsWith(kExchanged)) {
        previous = QFile::decodeName(line.mid(qstrlen(kExchanged)));
        return Phase::Exchanged;
    }
    return std::nullopt;
}

std::optional<Marker> ReadMarker(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> lines = file.read(65536).split('\n');
    // The piece after the last line break: a line a kill cut short.
    const QByteArray cut = lines.takeLast();
    if (lines.size() < 4 || (lines.at(3) != kCarryBack && lines.at(3) != kReplace))
        return std::nullopt;
    Marker marker;
    marker.folder = QFile::decodeName(lines.at(1));
    marker.old = lines.at(2);
    marker.carryBack = lines.at(3) == kCarryBack;
    if (lines.at(0) == kFirstMarkerTag)
        return lines.size() == 4 && cut.isEmpty() ? std::optional<Marker>(marker) : std::nullopt;
    if (lines.at(0) != kMarkerTag || lines.size() < 5)
        return std::nullopt;
    for (qsizetype i = 4; i < lines.size(); ++i) {
        QString previous;
        const std::optional<Phase> phase = PhaseOf(lines.at(i), previous);
        if (!phase)
            return std::nullopt;
        marker.phase = *phase;
        if (*phase == Phase::Exchanged)
            marker.previous = previous;
    }
    return marker;
}

// Appends the phase `line` to the marker at `path`, on the disk before it
// returns: a kill or a power loss after the step it names finds it.
bool RecordPhase(const QString& path, const QByteArray& line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray said = line + '\n';
    return file.write(said) == said.size() && file.flush() && ::fsync(file.handle()) == 0;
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

QString WorkIn(const QString& stage) {
    return QDir(stage).filePath(QStringLiteral("work"));
}

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A folder that holds nothing (or is missing): nothing of anyone's is in it.
bool HoldsNothing(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isDir() && !info.isSymLink() && EntriesOf(folder).isEmpty();
}

// An entry that the making of a stage makes before anything is staged: the
// marker, and the staged and working folders while they are empty.
bool MadeBeforeStaging(const QString& stage, const QString& name) {
    const QFileInfo info(QDir(stage).filePath(name));
    if (info.isSymLink())
        return false;
    if (name == MarkerName())
        return info.isFile();
    return (name == QLatin1String("staged") || name == QLatin1String("work")) && info.isDir() &&
           EntriesOf(info.filePath()).isEmpty();
}

// A stage that holds nothing but what its making makes.
bool NothingStaged(const QString& stage) {
    const QStringList names = EntriesOf(stage);
    return std::all_of(names.begin(), names.end(),
                       [&](const QString& name) { return MadeBeforeStaging(stage, name); });
}

// Where the folder that the stage replaces is now, when its exchange was
// done, found by its identity: in the stage, or aside beside the folder
// (two renames). Empty when none has that identity.
QString FoundByIdentity(const QString& stage, const QString& folder, const QByteArray& old,
                        const PathIdentity& identity) {
    if (old.isEmpty())
        return {};
    QStringList places{StagedIn(stage)};
    places << PreviousCopies(folder);
    for (const QString& place : std::as_const(places)) {
        if (identity(place) == old)
            return place;
    }
    return {};
}

// Where the marker says the old folder went, when that is a place the
// exchange puts it (the stage's staged folder or a copy aside) and a real
// folder is there.
QString RecordedPlace(const QString& stage, const QString& folder, const QString& previous) {
    const QFileInfo info(previous);
    if (previous.isEmpty() || info.isSymLink() || !info.isDir())
        return {};
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    return clean == StagedIn(stage) || PreviousCopies(folder).contains(clean) ? clean : QString();
}

enum class Outcome { Removed, Kept, NotOurs };

// The old folder, found at `old`, has what it must give back carried back;
// then it goes, and the stage with it.
Outcome FinishWith(const QString& stage, const QString& folder, const QString& old,
                   bool carryBack) {
    if (!old.isEmpty()) {
        if (carryBack && !CarryBack(old, folder, WithSystemMoves({})))
            return Outcome::Kept;
        RemoveTree(old);
    }
    return RemoveTree(stage) ? Outcome::Removed : Outcome::Kept;
}

// A stage whose marker does not say where the old folder is: it goes only
// when no entry of that folder can be in it. A copy aside beside the folder
// is never removed then.
Outcome FinishUnknown(const QString& stage) {
    return HoldsNothing(StagedIn(stage)) && RemoveTree(stage) ? Outcome::Removed : Outcome::Kept;
}

// One stage that a killed swap left, its marker read.
Outcome FinishMarked(const QString& stage, const QString& folder, const Marker& marker,
                     const PathIdentity& identity) {
    switch (marker.phase) {
    case Phase::Staged:
        // Only what the import wrote is in it.
        return RemoveTree(stage) ? Outcome::Removed : Outcome::Kept;
    case Phase::Unrecorded:
    case Phase::Exchanging: {
        // The folder is still the old one (or there was none): the staged
        // folder holds only what the import wrote, or went into its place.
        if (marker.old.isEmpty() || identity(folder) == marker.old)
            return RemoveTree(stage) ? Outcome::Removed : Outcome::Kept;
        const QString old = FoundByIdentity(stage, folder, marker.old, identity);
        return old.isEmpty() ? FinishUnknown(stage)
                             : FinishWith(stage, folder, old, marker.carryBack);
    }
    case Phase::Exchanged:
    case Phase::CarriedBack: {
        QString old = RecordedPlace(stage, folder, marker.previous);
        if (old.isEmpty())
            old = FoundByIdentity(stage, folder, marker.old, identity);
        if (old.isEmpty() && !marker.previous.isEmpty())
            return FinishUnknown(stage);
        return FinishWith(stage, folder, old, marker.carryBack && marker.phase == Phase::Exchanged);
    }
    }
    return Outcome::Kept;
}

// One stage that a killed swap left.
Outcome FinishKilledStage(const QString& stage, const QString& folder,
                          const PathIdentity& identity) {
    const QString marker = QDir(stage).filePath(MarkerName());
    const QFileInfo markerInfo(marker);
    if (markerInfo.isSymLink())
        return Outcome::Kept;
    // Killed before its marker was made: an empty folder. Should its program
    // still be making it, it finds it gone and fails.
    if (!markerInfo.exists())
        return ::rmdir(QFile::encodeName(stage).constData()) == 0 ? Outcome::Removed
                                                                  : Outcome::Kept;
    if (!markerInfo.isFile())
        return Outcome::Kept;
    FileLock lock;
    if (!lock.Lock(marker, FileLock::Mode::Exclusive, 0))
        return Outcome::NotOurs; // its program still runs
    const std::optional<Marker> read = ReadMarker(marker);
    // Killed while its marker was being written: nothing was staged yet.
    if (!read)
        return NothingStaged(stage) && RemoveTree(stage) ? Outcome::Removed : Outcome::Kept;
    // A folder still missing is PutBackPrevious's to mend: the old folder
    // may be all there is.
    if (read->folder != folder || identity(folder).isEmpty())
        return Outcome::NotOurs;
    return FinishMarked(stage, folder, *read, identity);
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
        !text.flush() || !MakePrivateFolder(StagedIn(path)) || !MakePrivateFolder(WorkIn(path))) {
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
    return IsValid() ? WorkIn(path_) : QString();
}

SwapResult SwapStage::Exchange(const FolderMoves& moves) {
    const QString marker = QDir(path_).filePath(MarkerName());
    // A start that finds the stage must know that the staged folder may
    // hold the old folder from here on: without that word, no exchange.
    if (!IsValid() || !RecordPhase(marker, kExchanging))
        return {EIO, {}};
    const SwapResult result = SwapFolders(folder_, Staged(), moves);
    if (result.error == 0) {
        previous_ = result.previous;
        // Where the old folder went, for a start that no longer knows it by
        // its identity (the disk mounted again under another number).
        RecordPhase(marker, kExchanged + QFile::encodeName(previous_));
    }
    return result;
}

bool SwapStage::Finish(const FolderMoves& moves) {
    if (previous_.isEmpty())
        return true;
    if (carryBack_ && !CarryBack(previous_, folder_, WithSystemMoves(moves))) {
        keep_ = true; // nothing of the user's is lost: the next start tries again
        return false;
    }
    RecordPhase(QDir(path_).filePath(MarkerName()), kCarriedBack);
    RemoveTree(previous_);
    previous_.clear();
    return true;
}

KilledStages FinishKilledStages(const QString& folder, const PathIdentity& identity) {
    KilledStages result;
    const QFileInfo place(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (place.fileName().isEmpty())
        return result;
    const PathIdentity identityOf = identity ? identity : PathIdentity(IdentityOf);
    const QFileInfoList found = place.absoluteDir().entryInfoList(
        {place.fileName() + StageMark() + QStringLiteral("??????")},
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& stage : found) {
        // Only a real folder of the user's, as the stage was made.
        if (stage.isSymLink() || stage.ownerId() != ::getuid())
            continue;
        switch (FinishKilledStage(stage.absoluteFilePath(), place.absoluteFilePath(), identityOf)) {
        case Outcome::Removed:
            ++result.removed;
            break;
        case Outcome::Kept:
            result.kept << stage.absoluteFilePath();
            break;
        case Outcome::NotOurs:
            break;
        }
    }
    return result;
}

} // namespace platform
