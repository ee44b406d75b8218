#include "common/RtfdPackage.h"

#include "common/MessageSink.h"
#include "common/Strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// A free name beside the target for the package it replaces.
QString AsideName(const QString& folder, const QString& stem) {
    for (;;) {
        const QString path = QDir(folder).filePath(
            QStringLiteral(".%1.old-%2")
                .arg(stem)
                .arg(QRandomGenerator::global()->generate() & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return path;
    }
}

bool Rename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Removes what `path` names without following it: a link or a file is
// unlinked; only a real folder is emptied and removed.
void RemoveEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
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

bool RtfdPackage::Write(const QString& target, QString* error) const {
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QString stem = targetInfo.fileName();
    if (!QFileInfo(folder).isDir()) {
        *error = tr("the folder does not exist");
        return false;
    }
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
    // Swap: the earlier entry of that name steps aside, the new package takes
    // its name, and only then is the earlier one removed.
    const QString absoluteTarget = targetInfo.absoluteFilePath();
    const bool replacing = targetInfo.exists() || targetInfo.isSymLink();
    const QString aside = replacing ? AsideName(folder, stem) : QString();
    if (replacing && !Rename(absoluteTarget, aside)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        QDir(building).removeRecursively();
        return false;
    }
    if (!Rename(building, absoluteTarget)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (replacing)
            Rename(aside, absoluteTarget);
        QDir(building).removeRecursively();
        return false;
    }
    if (replacing)
        RemoveEntry(aside);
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

bool SaveFile(const RtfdPackage& package, const QString& target, MessageSink& messages) {
    QString error;
    if (package.Write(target, &error))
        return true;
    messages.ShowMessage(Strings::kSaveError() + QLatin1Char('\n') + QFileInfo(target).fileName() +
                         QStringLiteral(": ") + error);
    return false;
}

bool WriteDocumentsList(const QString& dataFolder, const QString& destinationFolder,
                        const Filler& fill, MessageSink& messages) {
    std::optional<RtfdPackage> package = OpenRTFD(dataFolder);
    if (!package) {
        messages.ShowMessage(ErrorAccessingRtfdFile());
        return false;
    }
    if (fill)
        package->Text = fill(package->Text);
    const QString name =
        PlainName(Strings::kSplitDocResultFileRTF(), "Documents List.rtf") + QLatin1Char('d');
    return SaveFile(*package, QDir(destinationFolder).filePath(name), messages);
}

} // namespace RTFD
