#include "common/RtfdPackage.h"

#include "common/MessageSink.h"
#include "common/Strings.h"
#include "platform/FolderTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

// A new, empty folder beside the target, named after it, made by this call
// alone (mkdir fails on an existing name); empty when none could be made.
QString MakeFreshFolder(const QString& folder, const QString& stem, QString* error) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = QDir(folder).filePath(
            QStringLiteral(".%1.tmp-%2")
                .arg(stem)
                .arg(QRandomGenerator::global()->generate() & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
        // The folder takes the user's usual permissions (0777 less the umask).
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return path;
        if (errno != EEXIST) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
    }
    *error = tr("no temporary folder could be made");
    return {};
}

// A folder that holds a text as packages do: what may be replaced by one.
bool IsPackageFolder(const QString& path) {
    const QFileInfo text(QDir(path).filePath(RtfdPackage::TextName()));
    return text.isFile() && !text.isSymLink();
}

// The folder the package may replace at `target`: none when the name is
// free; why not in `error` when what stands there may not be replaced.
std::optional<std::optional<platform::FileIdentity>>
ReplacedFolder(const QString& target, const platform::Replaceable& replaceable, QString* error) {
    const platform::FolderTargetState found = platform::FolderTargetAt(target);
    if (found.node == platform::NodeAtName::Nothing)
        return std::optional<platform::FileIdentity>();
    if (found.node != platform::NodeAtName::Folder) {
        *error = platform::FolderTargetRefusalText(found.node);
        return std::nullopt;
    }
    if (!IsPackageFolder(target)) {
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
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QString stem = targetInfo.fileName();
    if (!QFileInfo(folder).isDir()) {
        *error = tr("the folder does not exist");
        return false;
    }
    // Nothing is built inside the program's own folder.
    if (platform::WriteTargetRefusal(target, replaceable) == platform::FileRefusal::ProgramFile) {
        *error = platform::FileRefusalText(platform::FileRefusal::ProgramFile);
        return false;
    }
    // Judged before anything is built, and again as the package is put in
    // place (what came meanwhile is refused then).
    const auto replaced = ReplacedFolder(target, replaceable, error);
    if (!replaced)
        return false;
    const QString building = MakeFreshFolder(folder, stem, error);
    if (building.isEmpty())
        return false;
    const QDir built(building);
    bool ok = true;
    for (const QString& sub : Folders) {
        if (!built.mkpath(sub)) {
            *error = tr("the folder “%1” could not be made").arg(sub);
            ok = false;
            break;
        }
    }
    if (ok)
        ok = WriteWhole(built.filePath(TextName()), Text, error);
    for (auto it = Attachments.begin(); ok && it != Attachments.end(); ++it) {
        const QString path = built.filePath(it->path);
        ok = built.mkpath(QFileInfo(path).path()) && WriteWhole(path, it->bytes, error);
    }
    if (!ok) {
        QDir(building).removeRecursively();
        return false;
    }
    // One step: the new package takes the name where it is free, or
    // exchanges places with the package it replaces, which is then removed.
    const QString why = platform::PlaceFolder(building, targetInfo.absoluteFilePath(), *replaced);
    QDir(building).removeRecursively();
    if (!why.isEmpty()) {
        *error = why;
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
