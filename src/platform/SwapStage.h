#pragma once

// The place where a folder's replacement is made before it takes the
// folder's place (SwapFolders): a private folder of its own beside the
// folder, "<name>.import-XXXXXX", holding the staged folder, a working
// folder, and a marker that makes it known as such. The marker records the
// folder it was made for, the identity (device and inode) of the folder it
// replaces, whether the old folder's other entries go back into the new
// one, and the stage's phase: staged, exchanging, exchanged (with where the
// old folder went), carried back. It stays locked while the stage's object
// lives, so that no start takes a live stage for a killed one.
//
// A program killed at any step leaves the stage for FinishKilledStages,
// which the next start runs: entries of the old folder not yet carried back
// are carried back, and the stage (with the old folder, once nothing of it
// is still to carry) goes. Nothing is removed that the marker does not
// name, and no link is followed. A stage that may hold entries of the old
// folder while nothing says where that folder is (the disk mounted again
// under another device number, a marker that cannot be read) is kept and
// named.

#include "platform/FileLock.h"
#include "platform/FolderSwap.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class SwapStage {
public:
    // A stage beside `folder` (no link: the folder it leads to). With
    // `carryBack`, the entries of the old folder that the new one lacks go
    // back into it after the exchange (a link's target, where the user may
    // keep other files).
    SwapStage(const QString& folder, bool carryBack);
    // Removes the stage, never through a link, unless an entry of the old
    // folder could not be carried back: then the stage stays whole.
    ~SwapStage();
    SwapStage(const SwapStage&) = delete;
    SwapStage& operator=(const SwapStage&) = delete;

    bool IsValid() const { return !path_.isEmpty(); }
    QString ErrorString() const { return error_; }
    // The staged folder, private, for the caller to fill.
    QString Staged() const;
    // A private working folder, removed with the stage.
    QString Work() const;

    // Puts the staged folder in the folder's place (SwapFolders).
    SwapResult Exchange(const FolderMoves& moves = {});
    // After Exchange: carries back what the old folder had beyond the new
    // one, then removes the old folder. False when an entry could not be
    // carried back; the stage stays then, for the next start to try again.
    bool Finish(const FolderMoves& moves = {});

private:
    QString folder_;
    QString path_;
    QString error_;
    QString previous_; // where the old folder went; empty before the exchange
    bool carryBack_ = false;
    bool keep_ = false;
    FileLock lock_;
};

// What a start did with the stages that killed swaps left.
struct KilledStages {
    int removed = 0;
    // Stages kept because they may hold entries of the old folder that
    // could not be put back: the user's to look at.
    QStringList kept;
};

// A file or folder's identity ("device inode"); tests replace it to stand
// for a disk mounted again under another device number.
using PathIdentity = std::function<QByteArray(const QString& path)>;

// Finishes what killed swaps left beside `folder` (no link): each stage made
// for it that no running program holds has the old folder's entries carried
// back when its exchange was done, and is removed with the old folder. A
// stage killed before anything was staged in it goes. An empty `identity`
// is the file system's own.
KilledStages FinishKilledStages(const QString& folder, const PathIdentity& identity = {});

} // namespace platform
