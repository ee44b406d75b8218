#pragma once

// A folder replaced by another in one step where the file system can
// (renameat2 with RENAME_EXCHANGE), else by two renames: the folder aside
// under a marked name, then the new one in its place. A program killed
// between those two leaves the folder missing and the marked one beside it,
// which PutBackPrevious returns to its place at the next start.
//
// The moves can be replaced in tests: a kill between two steps cannot be
// provoked otherwise.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Each returns 0 or errno; an empty member means the system's own.
struct FolderMoves {
    std::function<int(const QString& from, const QString& to)> Rename;
    // EINVAL (or ENOSYS, EOPNOTSUPP) where the file system cannot exchange.
    std::function<int(const QString& a, const QString& b)> Exchange;
};

// `moves` with every empty member set to the system's own.
FolderMoves WithSystemMoves(FolderMoves moves);

struct SwapResult {
    int error = 0;    // 0, or the errno of the step that failed (nothing changed)
    QString previous; // where the old folder now is; empty when there was none
};

// Puts the folder `staged` (beside `folder`, on its file system) in the place
// of `folder`, which may be missing. The old folder ends at
// SwapResult::previous, for the caller to remove once it is done with it.
SwapResult SwapFolders(const QString& folder, const QString& staged, const FolderMoves& moves = {});

// When `folder` is missing and a copy that a swap put aside is beside it,
// renames the latest such copy back. True when it did.
bool PutBackPrevious(const QString& folder);

// The copies (real folders, never links) that swaps put aside beside
// `folder`, by their marked name.
QStringList PreviousCopies(const QString& folder);

// Removes the tree at `path` without following any link: a link, at the
// top or inside, is removed as a link, its target left alone.
bool RemoveTree(const QString& path);

// The folder a path leads to: the target of a link (followed to its end
// where it exists), else the path itself; absolute and clean.
QString LinkTarget(const QString& path);

} // namespace platform
