#include "common/SafeFileName.h"

#include "common/UT.h"
#include "platform/FolderTarget.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace SafeFileName {

namespace {

bool Forbidden(QChar c) {
    static const QString forbidden = QStringLiteral("/\\?%*:|\"<>") + QChar(0x00A0);
    return forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F ||
           c.category() == QChar::Other_Control;
}

// Whether anything of `stem` would be left once cleaned.
bool HasStem(const QString& stem) {
    for (const QChar c : stem) {
        if (!Forbidden(c) && !c.isSpace() && c != QLatin1Char('.'))
            return true;
    }
    return false;
}

} // namespace

QString Name(const QString& stem, const QString& extension, const QString& fallback) {
    // The extension is the program's own (".pdf", ".txt"): kept whole.
    const int room = kMaxNameBytes - static_cast<int>(extension.toUtf8().size());
    const QString source = HasStem(stem) || fallback.isEmpty() ? stem : fallback;
    return UT::FilterChrforFileNames(source, room) + extension;
}

bool IsSafePart(const QString& part) {
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        if (Forbidden(c))
            return false;
    }
    return true;
}

} // namespace SafeFileName

namespace {

// The device and inode of the file `path` leads to; none when it names none.
std::optional<QPair<quint64, quint64>> FileIdentity(const QString& path) {
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return QPair<quint64, quint64>(status.st_dev, status.st_ino);
}

// The absolute path of the folder `folder` names. A ".." in it is left to
// the system, which resolves the folder before it (a link there leads to
// that folder's parent), never dropped with the name before it.
QString AbsoluteFolder(const QString& folder) {
    const QFileInfo dir(folder);
    const bool climbs = folder.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    const QString resolved = climbs ? dir.canonicalFilePath() : QString();
    return resolved.isEmpty() ? dir.absoluteFilePath() : resolved;
}

// A name known by its folder's device and inode, and the name in it; none
// when the folder does not exist.
std::optional<std::tuple<quint64, quint64, QString>> NameIdentity(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    const auto folder = FileIdentity(AbsoluteFolder(info.path()));
    if (!folder)
        return std::nullopt;
    return std::tuple<quint64, quint64, QString>(folder->first, folder->second, info.fileName());
}

} // namespace

void RunTargets::Keep(const QString& path) {
    if (const auto identity = FileIdentity(path))
        kept_.insert(*identity);
    if (const auto name = NameIdentity(path))
        keptNames_.insert(*name);
}

RunTargets::RunTargets() : programFolder_(platform::DataFolderPathOnly()) {}

platform::Replaceable RunTargets::ChosenFile() {
    return {false, std::nullopt, platform::DataFolderPathOnly()};
}

bool RunTargets::programFile(const QString& path,
                             const std::shared_ptr<const platform::RunFolder>& judged) const {
    return !path.isEmpty() &&
           platform::WriteTargetRefusal(path, {false, std::nullopt, programFolder_, judged}) ==
               platform::FileRefusal::ProgramFile;
}

platform::Replaceable
RunTargets::replaceable(const QString& path,
                        const std::optional<platform::FileIdentity>& found) const {
    std::shared_ptr<const platform::RunFolder> judged =
        runFolders_.value(AbsoluteFolder(QFileInfo(path).path()));
    // A file of the program's folder is never one the run replaces: no
    // question before the run names it, and the gate refuses the write. A
    // new name replaces nothing whatever its folder: the gate alone judges it.
    const bool replaces = found && !programFile(path, judged);
    return {true, replaces ? found : std::nullopt, programFolder_, std::move(judged)};
}

platform::Replaceable RunTargets::Replaceable(const QString& path) const {
    const QFileInfo info(path);
    const QHash<QString, platform::FileIdentity> files = found_.value(info.absolutePath());
    const auto found = files.constFind(info.fileName());
    if (found != files.constEnd() && !kept_.contains({found->device, found->inode}))
        return replaceable(path, *found);
    return replaceable(path, std::nullopt);
}

platform::Replaceable RunTargets::ReplaceableFolder(const QString& path) const {
    const QFileInfo info(path);
    const QHash<QString, platform::FileIdentity> folders =
        foundFolders_.value(AbsoluteFolder(info.path()));
    const auto found = folders.constFind(info.fileName());
    return replaceable(path, found != folders.constEnd() ? std::optional(*found) : std::nullopt);
}

bool RunTargets::free(const QString& path) const {
    if (claimed_.contains(path))
        return false;
    if (!kept_.isEmpty()) {
        if (const auto identity = FileIdentity(path); identity && kept_.contains(*identity))
            return false;
    }
    if (!keptNames_.empty()) {
        if (const auto name = NameIdentity(path); name && keptNames_.count(*name) != 0)
            return false;
    }
    const QFileInfo info(path);
    // A link is never written through, a folder never replaced.
    return !info.isSymLink() && !info.isDir();
}

void RunTargets::Begin(const QString& folder) {
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir())
        return;
    const QDir base(AbsoluteFolder(folder));
    if (!found_.contains(base.path())) {
        found_.insert(base.path(), platform::FolderFiles(base.path()));
        foundFolders_.insert(base.path(), platform::FolderSubfolders(base.path()));
        // Judged once: each of the run's files there is a name in it.
        runFolders_.insert(
            base.path(), std::make_shared<const platform::RunFolder>(base.path(), programFolder_));
    }
}

QString RunTargets::Claim(const QString& folder, const QString& name) {
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir())
        return {};
    const QDir base(AbsoluteFolder(folder));
    Begin(base.path());
    const QString safe = name.contains(QLatin1Char('/')) ? QFileInfo(name).fileName() : name;
    QString path = base.filePath(safe);
    const int dot = safe.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? safe.left(dot) : safe;
    const QString ext = dot > 0 ? safe.mid(dot) : QString();
    for (int n = 2; !free(path); ++n) {
        // The number goes in whole: a stem already at the limit gives up
        // its end to it, so that the numbered name is still a name the file
        // system takes.
        const QString number = QStringLiteral(" (%1)").arg(n);
        const int room = SafeFileName::kMaxNameBytes - static_cast<int>(number.toUtf8().size()) -
                         static_cast<int>(ext.toUtf8().size());
        const QString fitted =
            stem.toUtf8().size() > room ? UT::FilterChrforFileNames(stem, room) : stem;
        path = base.filePath(fitted + number + ext);
    }
    claimed_.insert(path);
    return path;
}
