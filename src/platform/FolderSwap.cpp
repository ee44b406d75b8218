/*
 * Puts a staged folder in the place of another by one exchange, or by two renames where the
 * exchange is refused, and repairs what a kill between those renames leaves. SwapFolders gives the
 * old folder a marked name beside its place; PreviousCopies finds such names again and
 * PutBackPrevious chooses among them. The three therefore depend on the same mark and the same
 * parent folder.
 */
#include "platform/FolderSwap.h"

#include "platform/RenameWhereFree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace platform {

namespace {

// SwapFolders adds eight hex digits, as in data.previous-1a2b3c4d, and PreviousCopies looks for
// data.previous-*. Another mark would hide the copies already put aside.
const QString& PreviousMark() {
    static const QString mark = QStringLiteral(".previous-");
    return mark;
}

int SystemRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

int SystemExchange(const QString& a, const QString& b) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

// exists() follows links, so a link with a missing target needs the second test to count as a
// taken name.
bool Present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

FolderMoves WithSystemMoves(FolderMoves moves) {
    if (!moves.Rename)
        moves.Rename = SystemRename;
    if (!moves.Exchange)
        moves.Exchange = SystemExchange;
    return moves;
}

SwapResult SwapFolders(const QString& folder, const QString& staged, const FolderMoves& given) {
    const FolderMoves moves = WithSystemMoves(given);
    if (!Present(folder))
        return {moves.Rename(staged, folder), {}};
    const int exchanged = moves.Exchange(staged, folder);
    // After the exchange the old folder stands under the staged name.
    if (exchanged == 0)
        return {0, staged};
    // Only a refusal of the exchange itself leads to the two renames; another error is returned
    // with nothing moved.
    if (!RenameFlagRefused(exchanged))
        return {exchanged, {}};
    // Two renames; a kill between them leaves the marked copy for
    // PutBackPrevious.
    const QString previous =
        folder + PreviousMark() + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    if (const int error = moves.Rename(folder, previous); error != 0)
        return {error, {}};
    if (const int error = moves.Rename(staged, folder); error != 0) {
        // The old folder returns to its name; the error reported stays that of the rename before.
        moves.Rename(previous, folder);
        return {error, {}};
    }
    return {0, previous};
}

QStringList PreviousCopies(const QString& folder) {
    const QFileInfo place(folder);
    QStringList copies;
    // Hidden is needed for a folder whose own name begins with a dot.
    const QFileInfoList found =
        place.absoluteDir().entryInfoList({place.fileName() + PreviousMark() + QLatin1Char('*')},
                                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& candidate : found) {
        // A link is nobody's previous folder: only a real one counts.
        if (!candidate.isSymLink())
            copies << candidate.absoluteFilePath();
    }
    return copies;
}

bool PutBackPrevious(const QString& folder) {
    if (folder.isEmpty() || Present(folder))
        return false;
    QFileInfo latest;
    for (const QString& copy : PreviousCopies(folder)) {
        const QFileInfo candidate(copy);
        // The empty QFileInfo does not exist, so the first copy is taken; of two with equal times
        // the earlier in the list stays.
        if (!latest.exists() || candidate.lastModified() > latest.lastModified())
            latest = candidate;
    }
    return latest.exists() && SystemRename(latest.absoluteFilePath(), folder) == 0;
}

bool RemoveTree(const QString& path) {
    const QFileInfo info(path);
    // Links are tested first because isDir() follows them. A path where nothing stands counts as
    // removed.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    // Qt removes the links inside a tree as entries, never through them.
    return !info.exists() || QDir(path).removeRecursively();
}

QString LinkTarget(const QString& path) {
    // Cleaning drops a trailing slash, so the link itself is examined and not the folder behind
    // it.
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A link whose target is missing (a swap killed half-way): the path it
    // names.
    return QDir::cleanPath(QFileInfo(info.symLinkTarget()).absoluteFilePath());
}

} // namespace platform
