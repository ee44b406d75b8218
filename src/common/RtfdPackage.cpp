#include "common/RtfdPackage.h"

#include "common/MessageSink.h"
#include "common/Strings.h"
#include "platform/FolderTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("RTFD", text);
}

// A package name reduced to a plain file name, so that a translated name
// can never point outside its folder.
QString PlainName(const QString& name, const char* fallback) {
    const QString plain = QFileInfo(name).fileName();
    return (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
               ? QString::fromLatin1(fallback)
               : plain;
}

bool ReadWhole(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// A folder that holds a text as packages do: what may be replaced by one.
bool IsPackageFolder(const QString& path) {
    const QFileInfo text(QDir(path).filePath(RtfdPackage::TextName()));
    return text.isFile() && !text.isSymLink();
}

// The folder the package may replace at the gate's target: none when the
// name is free; why not in `error` when what stands there may not be
// replaced.
std::optional<std::optional<platform::FileIdentity>>
ReplacedFolder(const platform::FolderTarget& target, const platform::Replaceable& replaceable,
               QString* error) {
    const platform::FolderTargetState& found = target.found();
    if (found.node == platform::NodeAtName::Nothing)
        return std::optional<platform::FileIdentity>();
    if (found.node != platform::NodeAtName::Folder) {
        *error = platform::StandingText(platform::EntryKind::Folder, found.node);
        return std::nullopt;
    }
    if (!IsPackageFolder(target.path())) {
        *error = tr("a folder that is no documents list stands at its name");
        return std::nullopt;
    }
    if (replaceable.fixed && replaceable.file != found.folder) {
        *error = tr("a folder came at its name after the run began");
        return std::nullopt;
    }
    return found.folder;
}

} // namespace

std::optional<RtfdPackage> RtfdPackage::Read(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir())
        return std::nullopt;
    const QDir root(info.absoluteFilePath());
    const QFileInfo text(root.filePath(TextName()));
    RtfdPackage package;
    if (text.isSymLink() || !text.isFile() || !ReadWhole(text.filePath(), &package.Text))
        return std::nullopt;
    // The iterator follows no link into another folder; links themselves are
    // left out below, so nothing outside the package is read.
    QDirIterator walk(root.path(),
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    QStringList files;
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        const QString relative = root.relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            package.Folders << relative;
        else if (entry.isFile() && relative != TextName())
            files << relative;
    }
    // Parents sort before their children.
    package.Folders.sort();
    files.sort();
    for (const QString& relative : files) {
        Attachment attachment{relative, {}};
        if (!ReadWhole(root.filePath(relative), &attachment.bytes))
            return std::nullopt;
        package.Attachments.push_back(std::move(attachment));
    }
    return package;
}

bool RtfdPackage::Write(const QString& target, QString* error,
                        const platform::Replaceable& replaceable) const {
    // Nothing is built inside the program's own folder (nor through a link
    // at the name that leads there).
    if (platform::WriteTargetRefusal(target, replaceable) == platform::FileRefusal::ProgramFile) {
        *error = platform::FileRefusalText(platform::FileRefusal::ProgramFile);
        return false;
    }
    // The folder as the system resolves it, held from here on; a folder
    // inside the program's own is refused there too.
    platform::FolderTarget gate(target);
    if (!gate.open(replaceable)) {
        *error = gate.errorString();
        return false;
    }
    // Judged before anything is built, and again as the package is put in
    // place (what came meanwhile is refused then).
    const auto replaced = ReplacedFolder(gate, replaceable, error);
    if (!replaced)
        return false;
    const QDir built(gate.building());
    for (const QString& sub : Folders) {
        if (!built.mkpath(sub)) {
            *error = tr("the folder “%1” could not be made").arg(sub);
            return false;
        }
    }
    if (!WriteWhole(built.filePath(TextName()), Text, error))
        return false;
    for (const Attachment& attachment : Attachments) {
        const QString path = built.filePath(attachment.path);
        if (!built.mkpath(QFileInfo(path).path()) || !WriteWhole(path, attachment.bytes, error))
            return false;
    }
    // One step: the new package takes the name where it is free, or
    // exchanges places with the package it replaces, which is then removed.
    if (!gate.commit(*replaced)) {
        *error = gate.errorString();
        return false;
    }
    return true;
}

namespace RTFD {

QString ErrorAccessingRtfdFile() {
    return tr("Error accessing rtfd file.");
}

std::optional<RtfdPackage> OpenRTFD(const QString& dataFolder) {
    if (dataFolder.isEmpty())
        return std::nullopt;
    const QString name =
        PlainName(Strings::kBordereauDocumentRTFName(), "Documents List.rtf") + QLatin1Char('d');
    return RtfdPackage::Read(QDir(dataFolder).filePath(name));
}

bool SaveFile(const RtfdPackage& package, const QString& target, MessageSink& messages,
              const platform::Replaceable& replaceable) {
    QString error;
    if (package.Write(target, &error, replaceable))
        return true;
    messages.ShowMessage(Strings::kSaveError() + QLatin1Char('\n') + QFileInfo(target).fileName() +
                         QStringLiteral(": ") + error);
    return false;
}

QString DocumentsListName() {
    return PlainName(Strings::kSplitDocResultFileRTF(), "Documents List.rtf") + QLatin1Char('d');
}

bool WriteDocumentsList(const QString& dataFolder, const QString& destinationFolder,
                        const Filler& fill, MessageSink& messages,
                        const platform::Replaceable& replaceable) {
    std::optional<RtfdPackage> package = OpenRTFD(dataFolder);
    if (!package) {
        messages.ShowMessage(ErrorAccessingRtfdFile());
        return false;
    }
    if (fill)
        package->Text = fill(package->Text);
    return SaveFile(*package, QDir(destinationFolder).filePath(DocumentsListName()), messages,
                    replaceable);
}

} // namespace RTFD
