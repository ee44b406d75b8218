#pragma once

// The one gate before a file is written: the target, followed through its
// links, is a regular file or absent. A device, a pipe, a socket or a folder
// at the target (directly or through links) is refused and left as it was;
// a link to a regular file is written through (the new file goes beside the
// file it leads to and replaces that file, leaving the link).
//
// A name is followed as the system follows it: each folder on the way and
// each link's text are resolved against the real folders (a ".." after a
// linked folder leads to that folder's parent), never by dropping "x/.."
// from the text. A file marked read-only is refused, as is, for a write that
// names the program's own folder, any target inside it, and the program's
// database by whatever road it is reached: a file whose first bytes are the
// database's own (its salt) is that database, also through another mount of
// its folder, which gives it another identity; and a folder on the way that
// holds that database under its name is the program's folder, so that
// through another mount of it (FUSE, a network share) nothing in it or below
// it is written either.
//
// A file is written to a temporary file beside its target (unnamed where the
// file system can) and put in place only once complete (TargetFile, in the
// manner of QSaveFile). The target is judged when writing begins and again
// at the moment it is replaced, by the placement both gates share
// (Placement): nothing swapped in meanwhile (a device, a pipe, a newer file)
// is ever replaced. The folder is held open from the start, so that a folder
// on the way switched for a link leads nowhere else. A quit signal at any
// step leaves the file that was at the target at its name, or the new one,
// and no temporary file (QuitSignals).

#include "platform/RegularFile.h"

#include "platform/FileDescriptor.h"
#include "platform/Placement.h"

#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// A folder a run writes its files in, judged once for the whole run: whether
// it is the program's folder or lies in it (InProgramFolder). It is held
// open as long as anything names it, so that no other folder can take its
// identity meanwhile; a target whose folder is this very folder is not
// judged again, only the file at its name.
class RunFolder {
public:
    RunFolder(const QString& folder, const QString& programFolder);
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Whether the folder held open as `folder` is this one.
    bool isThis(int folder) const;
    bool inProgramFolder() const { return inProgramFolder_; }

private:
    Descriptor folder_;
    FileIdentity identity_;
    bool inProgramFolder_ = false;
};

// What a write may replace. By default the file its target led to when the
// writing began; a run that names its outputs fixes it to what the target
// held when the run began: nothing (the new file never replaces one), or
// that one file.
struct Replaceable {
    Replaceable() = default;
    Replaceable(bool isFixed, std::optional<FileIdentity> only, QString ownFolder = {},
                std::shared_ptr<const RunFolder> judged = {})
        : fixed(isFixed), file(only), programFolder(std::move(ownFolder)),
          runFolder(std::move(judged)) {}

    bool fixed = false;
    std::optional<FileIdentity> file; // when fixed; none: nothing may be replaced
    // The program's own folder (its data folder), when the target is the
    // user's choice: nothing inside it, the database first, is ever written,
    // nor a file that holds the first bytes of its database, nor anything in
    // a folder that holds its database under its name (another road to the
    // data folder, or a copy of it).
    QString programFolder;
    // The run's folder, judged against `programFolder` when the run began.
    std::shared_ptr<const RunFolder> runFolder;
};

// The regular files of `folder` (not followed through links) by name: what
// a run finds there when it begins.
QHash<QString, FileIdentity> FolderFiles(const QString& folder);

// Why `path` (followed through its links) cannot be a target: Folder,
// NotRegular, or None for a regular file or nothing at all.
FileRefusal WriteTargetRefusal(const QString& path);
// The same, also refusing ProgramFile: a target inside the replaceable's
// program folder, or its database reached by another road.
FileRefusal WriteTargetRefusal(const QString& path, const Replaceable& replaceable);

// The path a write to `path` replaces: the file its links lead to, or
// `path` itself (absolute) when it is no link.
QString WriteTargetPath(const QString& path);

// A file written beside its target and put in its place whole by commit().
// A file never committed (dropped, or cancelled) is removed and the target
// stays as it was. The error string says why open() or commit() failed, in
// words that follow "Unable to save the file “name”: ".
class TargetFile : public QIODevice {
public:
    explicit TargetFile(const QString& path, QObject* parent = nullptr);
    ~TargetFile() override;

    // Only WriteOnly. Refuses a target that is no regular file.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return false; }
    bool seek(qint64 position) override;
    qint64 size() const override;

    // Once before commit(): what commit() may replace.
    void replaceOnly(const Replaceable& replaceable) { replaceable_ = replaceable; }
    bool setPermissions(QFileDevice::Permissions permissions);
    // The descriptor of the temporary file, -1 when none is open.
    int handle() const { return descriptor_; }
    // Everything written out to the disk so far; false on a write error.
    bool flush();

    // For tests: called in the step that puts the file in its place, just
    // before each way of giving the new file the target's name is tried
    // (Placement), and just after it took it.
    void setBeforeNamingForTests(std::function<void()> hook) { beforeNaming_ = std::move(hook); }
    void setAfterNamingForTests(std::function<void()> hook) { afterNaming_ = std::move(hook); }

    // Syncs the file and puts it in the target's place. False when it could
    // not, the target then as it was and the temporary file removed.
    bool commit();
    void cancelWriting();

protected:
    qint64 readData(char* data, qint64 length) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    bool fail(const QString& why);
    // Gives the unnamed file `name` in the target's folder, never replacing.
    bool nameUnnamed(const QByteArray& name);
    void removeTemporary();

    QString path_;
    int folder_ = -1;      // the target's folder, held open
    QByteArray name_;      // the target's name in it
    QByteArray temporary_; // the temporary file's name in it; empty while unnamed
    int descriptor_ = -1;
    Replaceable replaceable_;
    std::optional<FileIdentity> found_; // the target when opened
    FileIdentity ours_;                 // the temporary file
    bool failed_ = false;
    std::function<void()> beforeNaming_;
    std::function<void()> afterNaming_;
    int removedOnQuit_ = -1; // the temporary file's entry among those a quit removes
};

// For the folder gate (FolderTarget): the folder before the last name of
// `path`, opened as the system resolves it, and that name in `name`; -1
// (with errno) when it cannot be opened, or when `path` ends in a name that
// is a folder's own ("", ".", "..": EISDIR).
int OpenFolderOf(const QString& path, QByteArray* name);

// Whether the folder held open as `folder` is the program folder of
// `replaceable` or lies inside it: the program folder known by its identity,
// or by its content, the database under its name (ProgramDatabase), on any
// folder of the way up to the root. Judged once per run for the run's folder.
bool InProgramFolder(int folder, const Replaceable& replaceable);

// Puts the complete file `file` (on the target's file system) in the place
// of `target` as TargetFile::commit() does, the target judged now. An empty
// string when done, else why not (`file` is then where it was).
QString PlaceFile(const QString& file, const QString& target, const Replaceable& replaceable = {});

} // namespace platform
