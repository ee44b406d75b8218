#include "tools/LinkModule.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace LinkModule {

QStringList DocToTransfer;
QStringList FileToTransfer;

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("LinkModule", text);
}

// Until the program installs its own, the link selects nothing and hands
// nothing over; the log says why nothing was sent.
class NoSteps final : public Steps {
public:
    QStringList SelectDoc(QWidget*, QWidget*, const QStringList&) override { return {}; }
    void SendFtpNew(const QStringList&) override {}
    void CmdSend(const QStringList&) override {}
};

std::unique_ptr<Steps>& Installed() {
    static std::unique_ptr<Steps> steps = std::make_unique<NoSteps>();
    return steps;
}

// The path with every link resolved when it exists, else cleaned.
QString Resolved(const QString& path) {
    if (path.isEmpty())
        return {};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool IsSameOrAbove(const QString& folder, const QString& place) {
    if (place.isEmpty())
        return false;
    return place == folder || folder == QLatin1String("/") ||
           place.startsWith(folder + QLatin1Char('/'));
}

// Why `folder` (resolved) must not be emptied; empty when it may be.
QString RefusalReason(const QString& folder, const QStringList& runDocuments) {
    if (folder == QLatin1String("/"))
        return tr("it is the root folder");
    if (IsSameOrAbove(folder, Resolved(QDir::homePath())))
        return tr("it is your home folder or holds it");
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (IsSameOrAbove(folder, Resolved(desktop)))
        return tr("it is your desktop or holds it");
    const QString data = Resolved(platform::DataFolderLocation());
    if (IsSameOrAbove(folder, data) || IsSameOrAbove(data, folder))
        return tr("it holds the program's data");
    for (const QString& document : runDocuments) {
        if (!document.isEmpty() && Resolved(QFileInfo(document).absolutePath()) == folder)
            return tr("it holds “%1”, a document of this run").arg(QFileInfo(document).fileName());
    }
    return {};
}

// Deletes the files and links directly inside `folder`; 0, or the error of
// the first deletion that failed.
int DeleteFilesIn(const QString& folder) {
    int result = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself (its target stays); a folder stays whole.
        if (!entry.isSymLink() && entry.isDir())
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.remove() && result == 0)
            result = static_cast<int>(file.error());
    }
    return result;
}

} // namespace

void InstallSteps(std::unique_ptr<Steps> steps) {
    Installed() = steps ? std::move(steps) : std::make_unique<NoSteps>();
}

Steps& CurrentSteps() {
    return *Installed();
}

void SelectDoc(QWidget* button, QWidget* window, const QStringList& names) {
    const QStringList ticked = CurrentSteps().SelectDoc(button, window, names);
    DocToTransfer.clear();
    // Only names that were offered can come back.
    for (const QString& name : ticked) {
        if (names.contains(name))
            DocToTransfer << name;
    }
}

void GetFileToLink(const QString& folder, const QStringList& written, ProgramState& state) {
    FileToTransfer.clear();
    QSet<QString> writtenHere;
    for (const QString& path : written)
        writtenHere.insert(Resolved(path));
    const QDir dir(folder);
    for (const QString& name : DocToTransfer) {
        // A name is a plain file name: anything else names no file of the run.
        const QString path = dir.filePath(name);
        const bool plain = QFileInfo(name).fileName() == name && !name.isEmpty() &&
                           name != QLatin1String(".") && name != QLatin1String("..");
        if (plain && QFileInfo::exists(path) && writtenHere.contains(Resolved(path)))
            FileToTransfer << QFileInfo(path).absoluteFilePath();
        else
            state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : External Link :") + name +
                                           QStringLiteral(" don't exist"));
    }
}

void HandOver(const QString& linkOrder) {
    const auto turn = [](QChar c) { return c.isDigit() ? c.digitValue() : 0; };
    const int ftp = linkOrder.isEmpty() ? 0 : turn(linkOrder.front());
    const int command = linkOrder.isEmpty() ? 0 : turn(linkOrder.back());
    const QStringList files = FileToTransfer;
    for (int step = 1; step <= 2; ++step) {
        if (ftp == step)
            CurrentSteps().SendFtpNew(files);
        if (command == step)
            CurrentSteps().CmdSend(files);
    }
}

void CloseLink(ProgramState& state) {
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : External Link : Close"));
    DocToTransfer.clear();
    FileToTransfer.clear();
}

bool CleanOutputDir(ProgramState& state, const QString& folder, const QStringList& runDocuments) {
    const QString chosen = Resolved(folder);
    const QString configured = Resolved(state.Pref_OutputDirPath);
    if (chosen.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(chosen).isDir()) {
        state.ShowMessage(Strings::kOutPutDirDontExist());
        return false;
    }
    QString reason;
    if (!state.Pref_ExternalLink || !state.Pref_UseOutputDir || chosen != configured)
        reason = tr("it is not the output folder of the preferences");
    else
        reason = RefusalReason(chosen, runDocuments);
    if (!reason.isEmpty()) {
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Output folder not emptied : ") +
                                       chosen);
        state.ShowMessage(tr("The output folder “%1” is not emptied before the run: %2. Choose a "
                             "folder of its own for the results in the preferences.")
                              .arg(QDir::toNativeSeparators(chosen), reason));
        return false;
    }
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Delete files in ") +
                                   QDir::toNativeSeparators(chosen));
    const int result = DeleteFilesIn(chosen);
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Deleting files error : ") +
                                   QString::number(result));
    return true;
}

QString DestinationFolder(ProgramState& state, const QStringList& runDocuments,
                          const std::function<QString()>& choose) {
    if (state.Pref_ExternalLink && state.Pref_UseOutputDir) {
        const QString folder = state.Pref_OutputDirPath;
        // A relative path would name a folder under whatever the working
        // folder is: it names no folder the user chose.
        if (folder.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(folder).isDir()) {
            state.ShowMessage(Strings::kOutPutDirDontExist());
            return {};
        }
        return CleanOutputDir(state, folder, runDocuments) ? folder : QString();
    }
    return choose ? choose() : QString();
}

QString ChooseFolder(QWidget* parent) {
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    return QFileDialog::getExistingDirectory(parent, Strings::kSelectDestinationFolder(), start);
}

QStringList DistinctNames(const QStringList& names) {
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& name : names) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString ext = dot > 0 ? name.mid(dot) : QString();
        QString unique = name;
        for (int n = 2; seen.contains(unique); ++n)
            unique = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
        seen.insert(unique);
        distinct << unique;
    }
    return distinct;
}

void ResetModuleState() {
    DocToTransfer.clear();
    FileToTransfer.clear();
    InstallSteps(nullptr);
}

} // namespace LinkModule
