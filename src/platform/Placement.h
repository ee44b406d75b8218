#pragma once

// The one way both gates before a write (WriteTarget for a file,
// FolderTarget for a folder written whole) put a complete new entry at its
// name, in the folder held open:
// - where nothing may be replaced, the new entry takes the name only while it
//   is free (a rename that never replaces; for a file, a hard link where the
//   file system has no such rename);
// - where an entry may be replaced, the two are exchanged in one step and the
//   entry taken out must be that one (its kind and identity), else the
//   exchange is undone; should the exchange back fail, the new entry stays at
//   the name and what came out goes to a hidden name of its own, never
//   removed;
// - where the file system cannot exchange, the entry at the name is first
//   taken aside under a hidden name (a bounded number of names tried, the
//   tries ended by any error but "exists"), judged there, and the new entry
//   given the free name. What was taken aside goes back, never replacing,
//   when it is not the entry expected or when its name was taken meanwhile;
//   where it cannot, the result says under which name it now is. A quit
//   signal meanwhile puts it back (QuitSignals).
// A failure comes back as a kind and the names it concerns; its words are
// made where it is shown (PlaceResultText).

#include "platform/FileDescriptor.h"
#include "platform/RenameWhereFree.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace platform {

// The entries of `folder` (not followed through links) that are `node`
// (RegularFile or Folder), by name, with their identities.
QHash<QString, FileIdentity> EntriesOf(const QString& folder, NodeAtName node);

// What a gate puts in place.
enum class EntryKind { File, Folder };

// "another file took its place while it was written"
QString TargetSwappedText();

// Why an entry of `kind` may not replace the node `node` at its name, in
// words; for Nothing, that what was there went while it was written.
QString StandingText(EntryKind kind, NodeAtName node);

struct PlaceResult {
    enum class Failure {
        None,     // placed
        Standing, // `standing` is at the name and may not be replaced
        System,   // the system refused a step: `error`
    };
    EntryKind kind = EntryKind::File;
    Failure failure = Failure::None;
    NodeAtName standing = NodeAtName::Nothing;
    int error = 0;
    // The exchange could not be undone: the new entry stands at the name
    // all the same.
    bool newAtName = false;
    // The hidden name beside the target under which an entry that is not
    // the gate's now is: the one taken aside whose name was taken meanwhile,
    // or what came out of an exchange that could not be undone. Empty when
    // none is.
    QString keptAs;
    // What stands at the new entry's former name is not the caller's to
    // remove (it could be moved nowhere else).
    bool leaveFrom = false;

    bool placed() const { return failure == Failure::None; }
};

// The words of a failure, to follow "Unable to save the file “name”: ";
// empty when placed.
QString PlaceResultText(const PlaceResult& result);

struct Placement {
    Placement() = default;
    // The entry `from` beside its target `name`, in the folder held open as
    // `folder`.
    Placement(EntryKind entry, int held, QByteArray built, QByteArray target,
              std::optional<FileIdentity> replaced)
        : kind(entry), fromFolder(held), from(std::move(built)), folder(held),
          name(std::move(target)), expected(replaced) {}

    EntryKind kind = EntryKind::File;
    // The complete new entry, on the target's file system.
    int fromFolder = -1;
    QByteArray from;
    // Its target.
    int folder = -1;
    QByteArray name;
    // What may be replaced; none: the name is taken only while it is free.
    std::optional<FileIdentity> expected;
    // For tests: just before each way of giving the new entry the name is
    // tried (the exchange, then, where the file system refuses it, the
    // rename once the old entry is aside), and just after the name is taken
    // (before what it replaced is judged or removed).
    std::function<void()> beforeNaming;
    std::function<void()> afterNaming;
};

// Puts the new entry in place. Once placed, a file replaced is removed and a
// folder replaced stands at the new entry's former name, for the caller to
// remove; when not placed, that name still holds the new entry (unless
// `leaveFrom`).
PlaceResult Place(const Placement& placement);

// For tests: steps that some file systems refuse (FUSE, vfat, exFAT,
// network shares) taken as refused on every file system. The program never
// sets them.
struct RefusedSteps {
    bool exchange = false;     // the one-step exchange of two entries
    bool unnamedFiles = false; // a file made without a name (TargetFile)
};
RefusedSteps& RefusedForTests();

// A hidden name of ours, ".marquillo-XXXXXXXX" followed by `suffix`
// (".part", ".old"); short whatever the target's name.
QByteArray HiddenName(const char* suffix);

} // namespace platform
