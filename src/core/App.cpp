#include "core/App.h"

#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "controls/StampyMenu.h"
#include "core/TheCommandLine.h"
#include "docwindow/wMain.h"
#include "platform/FileLock.h"
#include "platform/InstanceChannel.h"
#include "platform/diag/StackCapture.h"
#include "tools/LinkModule.h"
#include "tools/LinkSteps.h"
#include "windowkit/MenuBar1.h"
#include "windows/StackCleaner.h"
#include "windows/mErr.h"

#include <QScopeGuard>
#include <QThread>
#include <QTimer>

namespace {

// Messages for the user as alerts: a message box, or (in a silent run) a line
// of stderr and the run log. An ordinary run also leaves the message in the
// system log.
class AlertSink final : public MessageSink {
public:
    explicit AlertSink(const bool& silent) : silent_(silent) {}
    void ShowMessage(const QString& text) override {
        if (!silent_) {
            RunLog::SystemLog(text);
        }
        AlertModule::Alert(AlertModule::NoIcon, text, QString(), QStringLiteral("OK"), QString(),
                           QString());
    }

private:
    const bool& silent_;
};

} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv), alertSink_(std::make_unique<AlertSink>(silent_)) {
    setApplicationName(QStringLiteral("Marquillo"));
    setApplicationVersion(QStringLiteral(MQ_VERSION));
    setOrganizationName(QStringLiteral("Corvelle"));
    InstallCurrentApp(this);
    SetMessageSink(alertSink_.get());
    // Whether the run is silent is known before anything could show a
    // dialog; the parsed command line itself is made during start-up.
    TheCommandLine line(arguments());
    line.TheLaunchingCommandAnalyse();
    silent_ = line.WithSelector;
    documents_ = line.Documents;
    if (silent_) {
        AlertModule::SetSilent(true);
        AlertModule::SetRunLogHook(
            [this](const QString& text) { AppCommandLineResult.Append(text); });
        // The run processes its first document: reading and parsing it need
        // nothing of the start-up, so they go on beside it.
        if (!documents_.isEmpty())
            prefetch_.Start(documents_.front());
    }
    // The stamp buttons' preset menus check the preset in use.
    CanvasButton::PresetSource() = [this] {
        return StampyModule::LibraryPresetMenu(Pref_StampyToUseID);
    };

    // The menu bar exists before any window; the application's table of
    // commands is bound once, here.
    AddMenuHandlers();
    InstallDocumentWindow();
    // The external link hands the files of a run to the user's tools.
    LinkModule::InstallSteps(std::make_unique<LinkSteps>(*this));
    InstallWindows();
    InstallUpdateCheck();
    // The desktop entry installed with the program names its windows.
    setDesktopFileName(QStringLiteral("marquillo"));

    // Start-up and a silent run have no window; the program decides itself
    // when to end.
    setQuitOnLastWindowClosed(false);
    connect(this, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
}

App::~App() {
    CanvasButton::PresetSource() = nullptr;
    AlertModule::SetRunLogHook({});
    MenuBar1::destroy();
    SetMessageSink(nullptr);
    InstallCurrentApp(nullptr);
}

App* App::instance() {
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::kFileQuit(const QString& language) {
    return MenuBar1::kFileQuit(language);
}

int App::Run() {
    if (!silent_) {
        if (const std::optional<ExitCode> handedOver = HandToRunningInstance()) {
            return static_cast<int>(*handedOver);
        }
        EndWithLastWindow();
    }
    QTimer::singleShot(0, this, &App::Event_Open);
    return exec();
}

bool App::notify(QObject* receiver, QEvent* event) {
    // Only the exception's type is taken inside the handler; the report is
    // made once the exception is gone.
    QString type;
    // Only the main loop's events are counted: objects of other threads have
    // theirs delivered here too, at the same time.
    const bool mainThread = QThread::currentThread() == thread();
    notifyDepth_ += mainThread ? 1 : 0;
    const auto delivered = qScopeGuard([this, mainThread] { notifyDepth_ -= mainThread ? 1 : 0; });
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        type = platform::StackCapture::TypeName(typeid(error));
    } catch (...) {
        type = platform::StackCapture::CurrentExceptionType();
    }
    ReportUnhandledException(type);
    return false;
}

bool App::Event_UnhandledException(const std::exception* error) {
    ReportUnhandledException(error ? platform::StackCapture::TypeName(typeid(*error))
                                   : platform::StackCapture::CurrentExceptionType());
    return true;
}

void App::ReportUnhandledException(QString type) {
    // The type only: an exception's message may hold what the user typed or
    // stored (a password, a path), and the log and the report are shared.
    if (type.isEmpty())
        type = QStringLiteral("unknown exception");
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : unhandled exception: ") + type);
    if (silent_)
        return;
    // The report must never become a second unhandled error inside notify.
    try {
        const QStringList frames = StackCleaner::CleanStack(platform::StackCapture::LastThrow());
        mErr::Display(QStringLiteral("App.UnhandledException"), type,
                      frames.join(QLatin1Char('\n')));
    } catch (...) {
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : the error report could not be made"));
    }
}
