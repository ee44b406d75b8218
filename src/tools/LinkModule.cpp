#include "tools/LinkModule.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "platform/Folders.h"
#include "tools/OutputRecord.h"

#include <QApplication>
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
            return tr("it holds “%1”, a document of this run or open in a window")
                .arg(QFileInfo(document).fileName());
    }
    return {};
}

// What clearing a folder did: the error of the first removal that failed
// (0 when none did) and the files and links that stay because no run wrote
// them there as they are now.
struct Clearing {
    int result = 0;
    QStringList staying; // paths
};

// Removes the files that earlier runs wrote directly inside `folder` and
// that are still as written; the record keeps those that could not be
// removed and forgets those that are no longer the files written.
Clearing RemoveWrittenFiles(ProgramState& state, const QString& folder) {
    const QString data = platform::DataFolder();
    Clearing clearing;
    std::vector<OutputRecord::WrittenFile> left;
    QSet<QString> ours;
    for (const OutputRecord::WrittenFile& file : OutputRecord::Recorded(data, folder)) {
        if (!OutputRecord::StillAsWritten(folder, file))
            continue;
        QFile entry(QDir(folder).filePath(file.name));
        if (entry.remove())
            continue;
        if (clearing.result == 0)
            clearing.result = static_cast<int>(entry.error());
        left.push_back(file);
        ours.insert(file.name);
    }
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A folder stays whole, as it always did; a link is never followed.
        if ((!entry.isSymLink() && entry.isDir()) || ours.contains(entry.fileName()))
            continue;
        clearing.staying << entry.absoluteFilePath();
    }
    QString error;
    if (!OutputRecord::Store(data, folder, left, &error))
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Output folder record not "
                                                      "written : ") +
                                       error);
    return clearing;
}

// Tells the user which files stay in the output folder: at most ten names,
// then how many more.
void SayStaying(ProgramState& state, const QString& folder, const QStringList& staying) {
    constexpr int kNamed = 10;
    QStringList names;
    for (const QString& path : staying)
        names << QFileInfo(path).fileName();
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Files kept in the output folder : ") +
                                   names.join(QStringLiteral(", ")));
    QString list = names.mid(0, kNamed).join(QLatin1Char('\n'));
    if (names.size() > kNamed)
        list += QLatin1Char('\n') + tr("… and %1 more").arg(names.size() - kNamed);
    state.ShowMessage(tr("These files in the output folder “%1” were not written there by "
                         "Marquillo, or were changed since: they stay, and the run writes "
                         "beside them.\n\n%2")
                          .arg(QDir::toNativeSeparators(folder), list));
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

bool CleanOutputDir(ProgramState& state, const QString& folder, const QStringList& runDocuments,
                    QStringList* staying) {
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
    const Clearing clearing = RemoveWrittenFiles(state, chosen);
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Deleting files error : ") +
                                   QString::number(clearing.result));
    if (!clearing.staying.isEmpty())
        SayStaying(state, chosen, clearing.staying);
    if (staying)
        *staying = clearing.staying;
    return true;
}

void RecordWritten(ProgramState& state, const QString& folder, const QStringList& written) {
    if (!state.Pref_ExternalLink || !state.Pref_UseOutputDir || folder.isEmpty() ||
        Resolved(folder) != Resolved(state.Pref_OutputDirPath))
        return;
    QString error;
    if (!OutputRecord::Add(platform::DataFolder(), Resolved(folder), written, &error))
        state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Output folder record not "
                                                      "written : ") +
                                       error);
}

QStringList OpenDocuments() {
    QStringList open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (const auto* window = qobject_cast<const wMain*>(widget)) {
            open << window->TheSourceFile();
            for (const SourceDoc& source : window->doc().sources())
                open << source.path;
        }
    }
    return open;
}

QString DestinationFolder(ProgramState& state, const QStringList& runDocuments,
                          const std::function<QString()>& choose, QStringList* staying) {
    if (state.Pref_ExternalLink && state.Pref_UseOutputDir) {
        const QString folder = state.Pref_OutputDirPath;
        // A relative path would name a folder under whatever the working
        // folder is: it names no folder the user chose.
        if (folder.isEmpty() || QDir::isRelativePath(folder) || !QFileInfo(folder).isDir()) {
            state.ShowMessage(Strings::kOutPutDirDontExist());
            return {};
        }
        // A document open in a window is kept from the run as the run's own
        // documents are: its folder is no folder of its own for results.
        return CleanOutputDir(state, folder, runDocuments + OpenDocuments(), staying) ? folder
                                                                                      : QString();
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
