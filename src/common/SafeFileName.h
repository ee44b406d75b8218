#pragma once

// The one road from outside text (a title taken from a file name or typed, a
// document name, an exhibit pattern, a suffix) to a file name and a path:
// the characters a file name must not hold and control characters removed,
// no leading dot, at most 255 bytes with the extension kept, and a path that
// lies directly in the folder chosen, never written through a link.
//
// RunTargets keeps one run's names apart: a second output of the same name
// in one run gets " (2)", " (3)"… before its extension instead of replacing
// the first, and a link or a folder in the way is stepped over the same way,
// as is a file that must stay as it is (the document a run reads, a document
// open in a window). A claimed file never replaces a file that came after
// the run first named a file in its folder (Replaceable).
//
// Nor is anything ever written into the program's own folder (its data
// folder, where the database and the documents-list template are), however
// a path leads there (a link to it, "x/.." after a link into it): every
// Replaceable a run hands out names that folder, so that the write gate
// refuses such an output with its reason, and none of its files counts as
// one a run would replace, so that no question before a run names one. A
// folder the run writes in is judged so once, when the run first looks at
// it, and held open for the run (platform::RunFolder).

#include "platform/WriteTarget.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace SafeFileName {

// The longest file name, in bytes of UTF-8.
constexpr int kMaxNameBytes = 255;

// `stem` made fit for a file name, followed by `extension` (".pdf", or
// empty); the whole at most 255 bytes of UTF-8. An empty stem becomes
// `fallback` (cleaned the same way) when given, else the default name.
QString Name(const QString& stem, const QString& extension, const QString& fallback = {});

// True when `part` (a suffix added to names) is not empty and holds nothing
// that Name would remove: no separator, no reserved character, no control.
bool IsSafePart(const QString& part);

} // namespace SafeFileName

class RunTargets {
public:
    // A run whose outputs stay out of the program's own folder.
    RunTargets();

    // What a file the user chose by name (a save panel's answer) may
    // replace: the file there as the writing begins, never one of the
    // program's own files.
    static platform::Replaceable ChosenFile();

    // The path in `folder` at which to write the file `name` (already made
    // by SafeFileName::Name): `name` itself unless this run wrote it already
    // or a link or folder stands there, else the first free "stem (n).ext",
    // the stem shortened where the number would take the name past the
    // limit.
    // Empty when `folder` is not a folder. The path is claimed for the run.
    QString Claim(const QString& folder, const QString& name);

    // Takes note of the regular files `folder` holds now, unless the run
    // did already (its first claim there does too): what the run's outputs
    // there may replace. A run that knows its folder calls it as it begins.
    void Begin(const QString& folder);

    // What the file written at the claimed `path` may replace: the regular
    // file that was there when this run first claimed a path in its folder,
    // unless it is a kept file or lies in the program's own folder; else
    // nothing. A file that came there since, by whatever name it was
    // reached, is never replaced. It names the program's folder: a write
    // into it is refused.
    platform::Replaceable Replaceable(const QString& path) const;
    // The same for a folder written whole at `path` (a package): the real
    // folder that stood there when this run first looked at its folder;
    // else nothing.
    platform::Replaceable ReplaceableFolder(const QString& path) const;

    // Forgets a claim whose write failed.
    void Release(const QString& path) { claimed_.remove(path); }

    // The file at `path` is never a target of this run: a claim that would
    // land on it, by whatever name or link it is reached (another spelling
    // on a file system that ignores case, a hard link), gets the next free
    // name. So does a claim of its name itself, known by its folder's device
    // and inode: a file renamed over it during the run (a newer version
    // saved meanwhile) is still never written over. A path whose folder
    // does not exist keeps nothing.
    void Keep(const QString& path);

private:
    bool free(const QString& path) const;
    // Whether `path`, as the system resolves it, lies in the program's folder
    // (its folder judged already when it is `judged`).
    bool programFile(const QString& path,
                     const std::shared_ptr<const platform::RunFolder>& judged) const;
    // What a target of this run may replace at `path`: `found` (fixed),
    // unless the path lies in the program's folder.
    platform::Replaceable replaceable(const QString& path,
                                      const std::optional<platform::FileIdentity>& found) const;

    QString programFolder_; // the program's own folder, never written into

    QSet<QString> claimed_;
    QSet<QPair<quint64, quint64>> kept_; // device and inode of each kept file
    // Each kept name: its folder's device and inode, and the name in it.
    std::set<std::tuple<quint64, quint64, QString>> keptNames_;
    // Per folder, its regular files when this run first claimed a path in it.
    QHash<QString, QHash<QString, platform::FileIdentity>> found_;
    // Per folder, its real subfolders then.
    QHash<QString, QHash<QString, platform::FileIdentity>> foundFolders_;
    // Per folder, held open and judged against the program's folder then.
    QHash<QString, std::shared_ptr<const platform::RunFolder>> runFolders_;
};
