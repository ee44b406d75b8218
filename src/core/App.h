#pragma once

// The application object. It owns the program-wide state (AppPrefs: the
// preferences, the database connection, the command-line run), runs the
// start-up, the command-line run and the shut-down, and routes every
// exception that escapes an event handler to one place, so that the program
// keeps running.
//
// Bodies by concern:
//   App.cpp              lifecycle, exceptions, messages, printing error texts
//   App_Start.cpp        Event_Open and the start-up steps (AppInit)
//   App_CommandLine.cpp  the silent command-line run and its exit status
//   App_CommandLineDocument.cpp  one document of that run, in a window that
//                        is never shown
//   App_Quit.cpp         CloseApp, restart, the new-document and close events
//   App_Password.cpp     the password check of a PDF
//   App_Open.cpp         the open-document route: each document once, into
//                        the window that OpenDocumentWindow makes
//   App_Instance.cpp     one instance per user and data folder
//   App_LastWindow.cpp   the end of an interface start with its last window
//   App_Help.cpp         the help documents
//   App_Clipboard.cpp    opening what the clipboard holds
//   App_DocList.cpp      the document list window
//   App_DocWindow.cpp    the document window behind OpenDocumentWindow
//   App_Menus.cpp        the menu commands, the front windows and the
//                        application's step of the menu enabling

#include "core/AppPrefs.h"
#include "core/DocumentPrefetch.h"
#include "core/ExitCode.h"
#include "windowkit/AppHost.h"

#include <QApplication>
#include <QPointer>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FileLock;
class InstanceServer;
} // namespace platform
class FileItem;
class QDialog;
class QTreeWidget;
class wMain;

class App : public QApplication, public AppPrefs {
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // The running application object, or nullptr outside the program.
    static App* instance();

    // The caption of the File menu's Quit item.
    static QString kFileQuit(const QString& language = {});

    // Runs the event loop after scheduling Event_Open; returns the exit status.
    int Run();

    // ---- Events ----
    // The start-up: log lines, AppInit, the command-line options, the theme.
    void Event_Open();
    // A document handed to the program (an argument before the options).
    void Event_OpenDocument(const QString& path);
    // A start without a document: the help document on the first launch,
    // else the ordinary start.
    void Event_NewDocument();
    // Never refuses a quit: each document window asks about its own changes.
    bool Event_CancelClose() { return false; }
    // The application closes (every quit passes here).
    void Event_Close();

    // Delivers an event; an exception that escapes the receiver's handler is
    // handed to Event_UnhandledException instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;
    // The one handler for exceptions that escaped an event handler. Returns
    // true when the error was handled and the program goes on.
    bool Event_UnhandledException(const std::exception* error);
    // Logs the exception's type and shows the error report; never throws.
    void ReportUnhandledException(QString type);

    // ---- Start-up ----
    // The start-up steps in order; false when one failed fatally.
    bool AppInit();
    // How long the start-up's statements wait for a database that other
    // starts or runs hold: the creation lock's minute.
    static constexpr int kStartDatabaseWaitMs = 60000;
    // The names of the start-up steps, in the order AppInit runs them.
    QStringList StartupStepNames();
    // Called with each step's name before it runs (tests watch the order).
    std::function<void(const QString&)> OnStartupStep;
    // True once the stored preferences were loaded: only then does quitting
    // write the presets and preferences back.
    bool PrefsLoaded = false;
    // Set when start-up failed fatally; the program then ends with it.
    std::optional<ExitCode> StartupFailure;

    // ---- Command line ----
    // True when the program was started with options: nothing modal is shown.
    bool SilentRun() const { return silent_; }
    // The exit status of the command-line run so far.
    ExitCode CommandLineStatus() const { return status_; }

    // ---- Quit ----
    // Saves the presets and the preferences, empties the temporary folder and
    // closes every window. Runs once; a second call does nothing.
    void CloseApp();
    // True once CloseApp has run.
    bool Closed() const { return closed_; }
    // Lets CloseApp run in full again, as before the first close. The program
    // closes once; a process that runs many tests closes it after each test
    // that did.
    void ForgetClose() { closed_ = false; }
    // Likewise forgets the run's status and a refusal, as before the first
    // failure: a process that runs many tests starts each one afresh.
    void ForgetRunStatus() {
        status_ = ExitCode::Success;
        refused_ = false;
    }
    // Ends a command-line run: CloseApp, then quits with the run's status.
    void CloseAppAfterCommandLine();
    // After the settings were imported: tells the user to start again
    // (after `note`, what the import has to say, when there is one), closes
    // the windows and quits, without writing the state in memory over the
    // imported database. Stays running (false) when a window refuses to
    // close.
    bool Restart(const QString& note = QString());

    // ---- Documents ----
    // Whether a PDF can be opened, asking for its password when it is locked
    // (never in a silent run).
    PdfPasswordCheck Mac_IsPdfEncrypted(const QString& path) override;
    // The password check's answer for a file as it opened.
    PdfPasswordCheck PasswordCheckOf(platform::PdfOpenResult opened) const;
    // Asks the user for a password; std::nullopt when cancelled. Tests replace
    // it; the default shows wPassword.
    std::function<std::optional<QString>()> PasswordPrompt;

    // Makes the document window of an opened document and shows it; nullptr
    // when the window could not load the document (the window has told the
    // user why). Set by the document window; until it is set, a document
    // that passed every check is logged as one no window can show.
    std::function<QWidget*(const DocumentToOpen&)> OpenDocumentWindow;
    // Sets OpenDocumentWindow to make a document window (App_DocWindow.cpp).
    void InstallDocumentWindow();
    // Sets the hooks of the preferences and auxiliary windows (App_Windows.cpp).
    void InstallWindows();

    // The route every interface opening takes (arguments, another start,
    // File > Open, help, clipboard): a document already open is brought
    // forward; otherwise it is checked (a clear message when it is missing or
    // not a PDF, the password prompt only when it is locked) and opened.
    void OpenDocument(const QString& path, bool readOnly = false);
    // The window showing the document at `path`, or nullptr.
    QWidget* OpenWindowOf(const QString& path) const;
    // The files of the documents open in windows, by canonical path.
    QStringList OpenDocumentPaths() const;
    // `window` now shows the file at `path` (it was saved there): opening
    // that file brings it forward, and its former file opens anew.
    void DocumentMoved(QWidget* window, const QString& path);

    // Opens a PDF in a document window; on the command-line path also stamps,
    // saves and prints it as the options ask. The status tells what failed.
    // `opened`: the file as the password check opened it, if it did.
    virtual ExitCode mOpenADoc(const QString& path, bool commandLine, const QString& password,
                               bool readOnly,
                               std::shared_ptr<platform::PdfOpenResult> opened = nullptr);

    // File > Open: asks for one PDF and opens it.
    void OpenNewDoc();
    // Chooses the document for File > Open, in a dialog that starts in
    // `folder`; an empty text when cancelled. Tests replace it; the default
    // shows the open-file dialog.
    std::function<QString(const QString& folder)> ChooseDocument;

    // The start without a document that is not the first launch.
    void HandleOpen();

    // ---- Help documents ----
    // Opens the help document of the interface language, read-only. True when
    // a window shows it.
    bool OpenHelpDoc();
    // "MarquilloFr.pdf" for the language code "FR", else "MarquilloEn.pdf".
    static QString HelpDocFileName(const QString& languageCode);
    // Whether a file of that name is a help document (never saved over).
    static bool IsHelpDocName(const QString& fileName);

    // ---- Clipboard ----
    // Opens what the clipboard holds: a PDF file, PDF data or a picture (the
    // last two become a PDF in the temporary folder).
    void OpenFileFromClpBoard();

    // ---- One instance ----
    // In an interface start: listens for later starts, or hands this start's
    // documents to the instance already running. A status when this start
    // must end at once without touching the data folder: Success when the
    // running instance took the documents, StartupFailed when it did not
    // answer.
    std::optional<ExitCode> HandToRunningInstance();
    // Documents another start handed over. None: the running program comes
    // forward, with a window to show (the document list when it has none).
    void ReceiveDocuments(const QStringList& paths);

    // ---- The last window (App_LastWindow.cpp) ----
    // From now on the program ends as File > Quit does once its last window
    // has closed (Run sets it for an interface start).
    void EndWithLastWindow();
    // The start-up step that opens the documents handed over while the
    // program was launching.
    void OpenLaunchingItems();

    // The document list window (App_DocList.cpp): shows the one, making it first.
    void OpenDocList();
    QPointer<class wTheDocList> wDocList;
    // The page extraction of a listed document, shown modally over the list.
    void ShowExtraction(class wTheDocList& docList, const QString& file, wMain& window);

    // ---- Menus (App_Menus.cpp) ----
    // Binds the application's menu commands to their item names and its
    // enabling step; once, while the application object is made.
    void AddMenuHandlers();
    // The commands of the menu bar, one per item name; each returns true
    // when it handled the choice.
    bool _MenuAbout_Action();
    bool _MenuPref_Action();
    bool _MenuClose_Action();
    bool _MenuOpen_Action();
    bool _MenuHelp_Action();
    bool _MenuDocList_Action();
    bool _MenuCheckForUpdate_Action();
    bool _MenuSelectStamps_Action();
    bool _MenuQuit_Action();
    bool _MenuInformations_Action();
    bool _MenuRoundStamp_Action();
    bool _MenuGestionTampon_Action();
    bool _MenuStampOne_Action();
    bool _MenuPicConverter_Action();
    bool _EditClear_Action();
    bool _MenuReNumberStamps_Action();
    // Bound to an item name that no menu item bears; the document list's
    // Ctrl+Alt+R reaches it. Brings the open interface settings window to the
    // front, or makes one (App_Reglages.cpp).
    bool _MenuInterfaceSettings_Action();
    // Re-styles the visible windows of the main kinds with the theme, from the
    // back window to the front one (the settings window's Apply and Default).
    void UpdateThemedWindows();

    // The frontmost visible window of document kind, whatever its class.
    QWidget* GetFrontMostDocumentWindow() const;
    // The frontmost visible document window (wMain); tool windows in front
    // of it are passed over.
    wMain* GetFrontMostMainWindow() const;
    // The open Preferences window, or nullptr.
    QWidget* IsPrefWindowOpen() const;
    // Whether Save must stay off for the window: it shows one of the help
    // documents that come with the program.
    static bool UnableToSaveHelpDoc(const wMain& window);

    // The application's enabling step: sets the items that depend on the
    // class of the front document window and on its stamps.
    void Event_EnableMenuItems();

    // The keyboard modifiers held at this moment (Shift turns "Select all
    // stamps" into "Select no stamp"). Tests replace it.
    std::function<Qt::KeyboardModifiers()> KeyboardModifiers;

    // The windows that some menu commands open and that come with their own
    // work. Until its hook is set, the item that opens the window is
    // disabled (it is never enabled to do nothing).
    // About: makes a new About window, built hidden; the command places it
    // over the front document window and shows it modally.
    std::function<QDialog*()> MakeAboutWindow;
    // Preferences: makes a new Preferences window, which shows itself; the
    // command shows the open one instead when there is one.
    std::function<void()> MakePreferencesWindow;
    // Informations: shows the document-information window and fills it from
    // the front document window.
    std::function<void()> ShowInformations;
    // Stamps Library: shows the one stamp manager.
    std::function<void()> ShowStampLibrary;
    // Pictures to Pdf: shows the one pictures-to-PDF window.
    std::function<void()> ShowPicConverter;
    // Check for update: starts the check; true tells the user also when
    // the version in use is current.
    std::function<void(bool withMessage)> TestForUpdate;
    // Sets TestForUpdate and what the update check needs of the program
    // (App_Update.cpp).
    void InstallUpdateCheck();
    // Holds the instance lock (shared) for the life of the program, so that
    // the updater never replaces an installation that runs.
    void HoldInstanceLock();

    // ---- Diagnostics (App_Introspection.cpp) ----
    // Lists every property of the item (position, name, value) at the end
    // of `list`, after showing the shared diagnostics window. No item, or no
    // list: nothing happens.
    void IntrospectionOnFolderItem(const FileItem* item, QTreeWidget* list);

    // Re-Number stamps: opens a new renumbering dialog for the window.
    std::function<void(wMain& window)> ShowReNumberStamps;

private:
    // One step of the start-up: false when the start-up cannot go on.
    struct StartupStep {
        const char* name;
        std::function<bool()> run;
    };
    std::vector<StartupStep> StartupSteps();
    void OpenSequence();
    void ApplyCommandLineOptions();
    void RunCommandLine();
    void RunCommandLineDocument(const QString& path);
    void ProcessCommandLineDocument(const QString& path);
    // Opens `path` in a window that is never shown, stamps the pages the
    // options name, saves to their destination and ends; the status says
    // what could not be done. Every message goes to the run log.
    ExitCode StampSaveAndPrint(const DocumentToOpen& document);
    bool StoreCommandLineResult();
    void Fail(ExitCode code);
    // AppInit's steps, in order, until one fails.
    bool RunStartupSteps();
    void StartupFailed(const QString& message, bool databaseReady);

    // Shows the messages of the code below the windows: a message box, or
    // an alert line of the run log in a silent run.
    std::unique_ptr<MessageSink> alertSink_;
    bool silent_ = false;
    bool closed_ = false;
    ExitCode status_ = ExitCode::Success;
    // A run refused whole (a bad option, a counter beyond its bound) stores
    // neither presets nor preferences when it closes: only its run log.
    bool refused_ = false;
    QStringList documents_;
    // The document of a silent run, opened while the start-up runs.
    DocumentPrefetch prefetch_;
    // Documents handed over while the program was still launching; start-up
    // opens every one of them, in order, once the presets are loaded.
    QStringList launchingItems_;
    // The open documents by canonical path. A closed window leaves a null
    // pointer behind, which counts as not open.
    std::map<QString, QPointer<QWidget>> openDocuments_;
    std::unique_ptr<platform::InstanceServer> instanceServer_;
    std::unique_ptr<platform::FileLock> instanceLock_;
    void BringForward(QWidget* window);

    // The events being delivered at this moment, one inside the other: 1 when
    // the main loop delivers one and nothing else is under way.
    int notifyDepth_ = 0;
    bool endsWithLastWindow_ = false;
    bool lastWindowCheckArmed_ = false;
    void ArmLastWindowCheck(int delayMs = 0);
    void QuitWithLastWindow();
    bool WaitsBeforeTheEnd() const;
};
