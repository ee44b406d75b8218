#pragma once

// The updater's only window and the holder of the whole install sequence:
// the download stage (wUpdater_Download.cpp), the install stage
// (wUpdater_Install.cpp) and the other platform's installer branch
// (wUpdater_Win.cpp). It reports through three channels: the log area
// (LogResult), the log alone (SystemLogResult, stderr) and the status line.
//
// The install, in short: the archive named by the task is downloaded from
// the updater's own update server with its signature; the bytes are checked
// against the key built into the updater before anything reads them; the
// same bytes are unpacked by tar into a private staging folder beside the
// installation; the tree must be the announced release, newer than the one
// installed, made only of files, folders and links inside it; once no
// Marquillo runs (the instance lock), the installation is renamed aside, the
// new tree renamed into its place (and the previous one renamed back when
// that fails), the previous copy removed once the new version is in place,
// the task marked done and Marquillo started again.

#include "updater/FileOps.h"
#include "updater/UpdaterExitCode.h"

#include <QByteArray>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QTextEdit;
class QWidget;

namespace platform {
class FileLock;
}

namespace updater {

class App;
class DownloadThread;
class WinShellInstaller;

class wUpdater : public QMainWindow {
    Q_OBJECT

public:
    explicit wUpdater(App& app, QWidget* parent = nullptr);
    ~wUpdater() override;

    // A message box with one OK button (stderr, answered at once, when
    // MARQUILLO_NONINTERACTIVE is set).
    static void MsgBox(const QString& text);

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
    bool VerifySignature(const QByteArray& archive);
    bool Step1_Extract(const QByteArray& archive);
    bool CheckNewTree();
    bool TakeInstanceLock();
    bool Step3_CopyCallingApp();
    bool Step4_CopyNewApp();
    bool RestoreCallingApp();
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
    QString WorkingDirectory;            // ~/.cache/marquillo/CorvelleUpdate
    QString DmgPath;                     // the downloaded archive
    QString StagingFolder;               // <parent of root>/.Marquillo-staging-XXXXXX
    QString WorkingDirectoryPreviousApp; // <parent of root>/.Marquillo-previous-<pid>
    std::unique_ptr<DownloadThread> MyThread;
    int MyDelay = 1;
    int UpdaterErrCode = 0;
    ExitCode FailureCode = ExitCode::Done; // the exit status of the first failure
    FileOps Ops;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _CreateControls0();
    void Fail(ExitCode code);
    void Pause() const;
    void Relaunch();
    QString Root() const;

    App& app_;
    QProgressBar* progressBar2_ = nullptr;
    QLabel* stMessage_ = nullptr;
    QTextEdit* tfResult_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
    QWidget* cIncon_ = nullptr;
    QTimer* timer1_ = nullptr;
    QByteArray signature_;
    std::unique_ptr<platform::FileLock> lock_;
    QString newVersion_;
};

} // namespace updater
