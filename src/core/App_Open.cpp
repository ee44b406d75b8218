// The open-document route. Every road by which a file becomes a document
// window (the program's arguments, another start handing its documents over,
// File > Open, the help documents, the clipboard) ends in OpenDocument, which
// keeps each document in one window: a document already open is brought
// forward, never opened twice. Documents are known by their canonical path,
// so that two spellings of one file (a link, "..") are the same document.
//
// The window itself is made by the one hook OpenDocumentWindow, which the
// document window sets. The password that unlocks a document is handed to
// that window and kept nowhere else; no line of the log carries it.

#include "core/App.h"

#include "common/FileTypes.h"
#include "common/L10n.h"
#include "core/TheCommandLine.h"
#include "windowkit/GestionMenuFenetre.h"
#include "windowkit/WindowRegistry.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace {

QString kWrongPassword() {
    return L10n::Text("App", "kWrongPassword", "The password does not open this document.");
}

} // namespace

void App::Event_OpenDocument(const QString& path) {
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : Enter OpenDocument"));
    const bool withOptions = AppCommandLine && AppCommandLine->WithSelector;
    if (!AppCommandLine) {
        WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : Enter OpenDocument with nil AppCommandLine"));
        if (silent_) {
            return; // a silent run processes its documents only once its options are read
        }
        // Before start-up has parsed the command line (a document handed
        // over while launching): an ordinary opening.
    }
    if (withOptions) {
        TheCommandLine& line = *AppCommandLine;
        line.CurrentLine += 1;
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : OpenDocument with selector : ") +
                                 QString::number(line.CurrentLine) + QStringLiteral(" : ") +
                                 line.TheTabLaunchingCommand.value(line.CurrentLine));
    } else {
        WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : OpenDocument without selector : standard way"));
    }
    LaunchingItem = path;
    if (AppIsLaunching) {
        // Start-up opens it once the presets are loaded; every document
        // handed over meanwhile is kept, not only the last.
        launchingItems_ << path;
        return;
    }
    if (!withOptions) {
        OpenDocument(path);
        return;
    }
    if (AppCommandLine->CurrentLine == 0) {
        RunCommandLineDocument(path); // only the first document of a run is processed
    }
}

void App::OpenLaunchingItems() {
    const QStringList items = std::exchange(launchingItems_, {});
    for (const QString& item : items) {
        OpenDocument(item);
    }
}

QWidget* App::OpenWindowOf(const QString& path) const {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const auto found = openDocuments_.find(canonical);
    return canonical.isEmpty() || found == openDocuments_.end() ? nullptr : found->second.data();
}

QStringList App::OpenDocumentPaths() const {
    QStringList paths;
    for (const auto& [path, window] : openDocuments_) {
        if (window)
            paths << path;
    }
    return paths;
}

void App::DocumentMoved(QWidget* window, const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (auto it = openDocuments_.begin(); it != openDocuments_.end();) {
        it = it->second == window ? openDocuments_.erase(it) : std::next(it);
    }
    if (!canonical.isEmpty() && window) {
        openDocuments_[canonical] = window;
    }
}

void App::BringForward(QWidget* window) {
    WindowRegistry::BringForward(window);
}

void App::OpenDocument(const QString& path, bool readOnly) {
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : Entering mOpenADoc"));
    if (path.isEmpty()) {
        return; // a cancelled choice
    }
    if (QWidget* window = OpenWindowOf(path)) {
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : mOpenADoc : already open : ") + path);
        BringForward(window);
        return;
    }
    const PdfPasswordCheck check = Mac_IsPdfEncrypted(path);
    switch (check.result) {
    case PdfPasswordCheck::Result::NotAPdf:
        ShowMessage(check.message);
        return;
    case PdfPasswordCheck::Result::WrongPassword:
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : mOpenADoc : wrong password : ") + path);
        ShowMessage(kWrongPassword());
        return;
    case PdfPasswordCheck::Result::Cancelled:
        return; // the user chose not to open it
    case PdfPasswordCheck::Result::NotEncrypted:
    case PdfPasswordCheck::Result::Unlocked:
        break;
    }
    mOpenADoc(path, false, check.password, readOnly, check.opened);
}

ExitCode App::mOpenADoc(const QString& path, bool commandLine, const QString& password,
                        bool readOnly, std::shared_ptr<platform::PdfOpenResult> opened) {
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : mOpenADoc Opening "));
    if (commandLine) {
        return StampSaveAndPrint(DocumentToOpen{path, password, false, 0, std::move(opened)});
    }
    const QFileInfo file(path);
    if (!OpenDocumentWindow) {
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : no document window can show ") + path);
        return ExitCode::Success;
    }
    DocumentToOpen document{file.canonicalFilePath(), password, readOnly, TheSourceFile.size(),
                            std::move(opened)};
    QWidget* window = OpenDocumentWindow(document);
    if (!window) {
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : the document window could not open ") +
                                 path);
        return ExitCode::DocumentUnreadable;
    }
    TheSourceFile << document.path;
    CurrentSourceFileIndice = TheSourceFile.size() - 1;
    openDocuments_[document.path] = window;
    window->setWindowTitle(file.fileName());
    GestionMenuFenetre::AddWindowInMenu(window);
    BringForward(window);
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : Doc opened"));
    return ExitCode::Success;
}

void App::OpenNewDoc() {
    FileTypesPdf::Initialize();
    FileTypesDocument::Initialize();
    // The dialog starts where the user's documents are: the folder of the
    // document opened last, else the home folder; never the program's own
    // folder, which holds no document of the user's.
    QString folder = QDir::homePath();
    for (auto last = TheSourceFile.crbegin(); last != TheSourceFile.crend(); ++last) {
        const QFileInfo document(*last);
        if (document.dir().exists()) {
            folder = document.absolutePath();
            break;
        }
    }
    const QString chosen =
        ChooseDocument ? ChooseDocument(folder)
                       : QFileDialog::getOpenFileName(
                             nullptr, QString(), folder,
                             DialogFilter({FileTypesPdf::Pdf(), FileTypesDocument::CorvelleDoc()}));
    OpenDocument(chosen);
}

void App::HandleOpen() {
    SystemLog(QStringLiteral("App HandleOpen CommandLine : ") + arguments().join(QLatin1Char(' ')));
    if (!AppCommandLine) {
        return;
    }
    if (AppCommandLine->WithSelector) {
        SystemLog(QStringLiteral("App HandleOpen : ") + AppCommandLine->TheLaunchingCommand);
        SystemLog(QStringLiteral("App HandleOpen : Mac "));
        SystemLog(QStringLiteral("App HandleOpen 2 : OpenDocList"));
        // A silent run shows no window at all.
        if (!SilentRun()) {
            OpenDocList();
        }
    } else {
        OpenDocList();
        SystemLog(QStringLiteral("App HandleOpen DocList opened"));
    }
    AppCommandLine->TheLaunchingCommand.clear();
}
