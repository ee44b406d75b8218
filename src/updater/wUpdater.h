#pragma once

// The updater's only window: it drives the update and shows it. The
// download stage (wUpdater_Download.cpp) checks the task and fetches the
// archive and its signature; the install stage (wUpdater_Install.cpp) hands
// them to the widget-free UpdateInstaller, which does every install step, and
// shows what it reports; the other platform's installer branch
// (wUpdater_Win.cpp) keeps its closing steps. It reports through three
// channels: the log area (LogResult), the log alone (SystemLogResult,
// stderr) and the status line.

#include "updater/UpdaterExitCode.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <memory>

class QLabel;
class QProgressBar;
class QTextEdit;
class QWidget;

namespace updater {

class App;
class DownloadThread;
class UpdateInstaller;
class WinShellInstaller;

class wUpdater : public QMainWindow {
    Q_OBJECT

public:
    explicit wUpdater(App& app, QWidget* parent = nullptr);
    ~wUpdater() override;

    // A message box with one OK button (stderr, answered at once, when
    // MARQUILLO_NONINTERACTIVE is set).
    static void MsgBox(const QString& text);

    // ---- Texts of the updater's own (English defaults) ----
    static QString kWaitingForMarquillo();
    static QString kMarquilloStillRunning();
    static QString kAnotherUpdater();
    static QString kAlreadyInstalled(); // %1: the version

    // ---- Channels ----
    void LogResult(const QString& text);
    void SystemLogResult(const QString& text);
    void STMessageUpdate(const QString& text);

    // ---- Controls ----
    QProgressBar* ProgressBar2() const { return progressBar2_; }
    QLabel* STMessage() const { return stMessage_; }
    QTextEdit* TfResult() const { return tfResult_; }
    QProgressBar* ProgressBar1() const { return progressBar1_; }
    QWidget* cIncon() const { return cIncon_; }
    QTimer* Timer1() const { return timer1_; }

    void Event_Open();

    // ---- Download stage ----
    void Run();
    void WorkingDirectoryDefine();
    void CurlDownLoadFile(const QString& file, const QString& url);
    void Timer1_Action();

    // ---- Install stage ----
    void Run2();
    // Waits for running copies of Marquillo to quit, on a timer, so that the
    // window and its menu keep answering; at most Installer->LockWaitMs.
    void WaitForMarquillo();
    void LockTimer_Action();
    void SwapStep();
    void ShellError(int exitCode, const QString& output);
    int EndingMessage();
    void WorkingDirectoryClean();
    void TheEnd();

    // ---- The other platform's installer branch ----
    void WinShellCompleted();
    void TheEndWin();
    WinShellInstaller* MyWinShellInstaller = nullptr;
    QString AppPath;

    // ---- State of the sequence ----
    QString WorkingDirectory; // ~/.cache/marquillo/CorvelleUpdate
    QString DmgPath;          // the downloaded archive
    std::unique_ptr<DownloadThread> MyThread;
    std::unique_ptr<UpdateInstaller> Installer; // made once the task is checked
    int MyDelay = 1;
    int UpdaterErrCode = 0;
    ExitCode FailureCode = ExitCode::Done; // the exit status of the first failure

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _CreateControls0();
    void Fail(ExitCode code);
    void EndInstall();
    void AlreadyInstalled();
    QString FailureMessage() const;
    void Pause() const;
    void QuitChosen();
    QString Root() const;

    App& app_;
    QProgressBar* progressBar2_ = nullptr;
    QLabel* stMessage_ = nullptr;
    QTextEdit* tfResult_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QWidget* cIncon_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* lockTimer_ = nullptr; // runs while the window waits for Marquillo to quit
    QDeadlineTimer lockDeadline_;
    bool taskDone_ = false;
};

} // namespace updater
