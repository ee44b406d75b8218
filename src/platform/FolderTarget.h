#pragma once

// The gate before a folder written whole (a package: a folder that the user
// sees as one document), the twin of TargetFile. The folder that holds the
// target is resolved as the system resolves it (a ".." after a linked folder
// leads to the parent of the folder the link leads to) and held open from
// the start; the new folder is built there under a hidden name of its own
// and put in place only once complete, by the placement both gates share
// (Placement): where the name is free, by a rename that never replaces;
// where the name holds the folder that may be replaced, by an exchange,
// undone unless what came out is that very folder (or, where the file
// system cannot exchange, by taking that folder aside first). Anything else
// at the name (a file, a link, a device, a pipe, a socket, another folder) is
// never replaced and stays as it was. A target inside the program's own
// folder is refused.

#include "platform/Placement.h"
#include "platform/WriteTarget.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// What stands at a target's name, with its identity when it is a folder.
struct FolderTargetState {
    NodeAtName node = NodeAtName::Nothing;
    std::optional<FileIdentity> folder; // when node is Folder
};

// The real folders of `folder` (not followed through links) by name: what
// a run finds there when it begins.
QHash<QString, FileIdentity> FolderSubfolders(const QString& folder);

class FolderTarget {
public:
    explicit FolderTarget(const QString& path);
    // What was built and never put in place is removed.
    ~FolderTarget();
    FolderTarget(const FolderTarget&) = delete;
    FolderTarget& operator=(const FolderTarget&) = delete;

    // Resolves the target's folder, refuses it inside the program folder of
    // `replaceable`, judges what stands at the name and makes the folder to
    // build in. False, with why in errorString(), in words that follow
    // "Unable to save the file “name”: ".
    bool open(const Replaceable& replaceable = {});
    // What stood at the target's name when it was opened.
    const FolderTargetState& found() const { return found_; }
    // The target and the folder to build in, reached through the folder held
    // open; empty before open().
    QString path() const;
    QString building() const;

    // For tests: called just before each way of giving the built folder the
    // target's name is tried (Placement), and just after it took it.
    void setBeforeNamingForTests(std::function<void()> hook) { beforeNaming_ = std::move(hook); }
    void setAfterNamingForTests(std::function<void()> hook) { afterNaming_ = std::move(hook); }

    // Puts the built folder at the name: only while the name is free when
    // `replaced` is none, else only over the folder it names, which is then
    // removed. False when it could not (the target as it was, or as the
    // error says), with why in errorString(); the built folder is removed.
    bool commit(const std::optional<FileIdentity>& replaced);
    // Removes the built folder; the target stays as it was.
    void cancel();

    QString errorString() const { return error_; }

private:
    bool fail(const QString& why);
    QString inFolder(const QByteArray& name) const;

    QString path_;
    std::unique_ptr<Descriptor> folder_; // the target's folder, held open
    QByteArray name_;                    // the target's name in it
    QByteArray building_;                // the folder built, by its hidden name
    Replaceable replaceable_;
    FolderTargetState found_;
    QString error_;
    std::function<void()> beforeNaming_;
    std::function<void()> afterNaming_;
    FileIdentity ours_;      // the folder built
    int removedOnQuit_ = -1; // its entry among those a quit removes
};

} // namespace platform
