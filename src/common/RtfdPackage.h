#pragma once

// The documents-list template in its package form: a folder named
// "Documents List.rtfd" that holds the styled text as TXT.rtf beside the
// files that text shows (pictures and the like, possibly in subfolders). The
// user may put such a package into the data folder; when it is there, the
// documents lists are written from it instead of from "Documents List.rtf".
//
// The text is filled by a function handed in (the same filler that fills the
// RTF template); every other file of the package is carried over byte for
// byte. Links inside a package are never followed: a template cannot pull a
// file from elsewhere into a written list.
//
// A package is written whole or not at all: it is built in a new hidden
// folder beside its target, in the folder the system resolves (a ".." after
// a linked folder leads to the parent of the folder the link leads to), and
// put in place in one step only once complete (platform/FolderTarget), so
// that a failed write leaves no half package and
// an earlier package of that name keeps its content until the new one
// replaces it (and none of its files survives into the new one). Only a
// package replaces a package: a file, a link, a device, a pipe, a socket or
// a folder that holds no TXT.rtf at the target is refused and left as it was.

#include "platform/WriteTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class MessageSink;

class RtfdPackage {
public:
    // The name of the text inside a package.
    static QString TextName() { return QStringLiteral("TXT.rtf"); }

    struct Attachment {
        QString path; // relative to the package, with '/' between folders
        QByteArray bytes;
    };

    // Reads the package folder at `path`: nothing when it is not a folder,
    // holds no readable TXT.rtf, or a file of it cannot be read whole.
    static std::optional<RtfdPackage> Read(const QString& path);

    // Writes the package as `target` (a path whose folder exists). What it
    // may replace: by default the package found at the target as the writing
    // begins; a run fixes it to the package folder there when the run began
    // (or to nothing). Nothing is written inside the replaceable's program
    // folder. False, with the reason in `error`, when it could not be
    // written; the target is then as it was.
    bool Write(const QString& target, QString* error,
               const platform::Replaceable& replaceable = {}) const;

    QByteArray Text;
    std::vector<Attachment> Attachments;
    // The package's subfolders, relative, each after its parent (empty ones
    // included, so that the written package has the same shape).
    QStringList Folders;
};

namespace RTFD {

// Fills the bytes of an RTF text (the placeholders replaced); the same
// filler serves the RTF template.
using Filler = std::function<QByteArray(const QByteArray& rtf)>;

// The message when the template package cannot be read.
QString ErrorAccessingRtfdFile();

// The template package of `dataFolder` ("Documents List.rtf" + "d"):
// nothing when it is missing or cannot be read.
std::optional<RtfdPackage> OpenRTFD(const QString& dataFolder);

// Writes `package` as `target` (RtfdPackage::Write); a failure is told to
// `messages`.
bool SaveFile(const RtfdPackage& package, const QString& target, MessageSink& messages,
              const platform::Replaceable& replaceable = {});

// The name of a documents list in package form: "Documents List.rtfd".
QString DocumentsListName();

// The package form of a documents list: reads the template package of
// `dataFolder`, fills its text with `fill` (when given: without one the
// template is written unfilled) and writes it as "Documents List.rtfd" in
// `destinationFolder`, replacing only what `replaceable` allows. A template
// that cannot be read is told as "Error accessing rtfd file." and nothing is
// written; a failed write is told too. True when the package was written.
bool WriteDocumentsList(const QString& dataFolder, const QString& destinationFolder,
                        const Filler& fill, MessageSink& messages,
                        const platform::Replaceable& replaceable = {});

} // namespace RTFD
