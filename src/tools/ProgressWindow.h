#pragma once

// The small window of one run of uploads ("Sending FTP "): the name of the
// file it follows, that upload's progress text and bar, and Cancel, which
// stops that upload (it then ends as not sent, and the run's message names
// it). It follows the upload its run started last that is still running,
// shows the progress the uploads report, and closes itself once every upload
// of its run has ended. Closing it by its close box cancels nothing. It
// never waits: the caller goes on while the uploads run.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class UploadManager;

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    // The window of the uploads `run` (ids of `uploads`); it deletes itself
    // when closed.
    ProgressWindow(UploadManager& uploads, const QList<int>& run, QWidget* parent = nullptr);

    QLabel* TffileName() const { return fileName_; }
    QLabel* status() const { return status_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* PushButton1() const { return cancel_; }

    // The upload shown (0 when none is running).
    int Shown() const { return shown_; }

    void PushButton1_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Progress {
        int percent = 0;
        QString status;
    };
    void Follow();
    void Progressed(int id, int percent, const QString& status);
    void Finished(int id);

    QPointer<UploadManager> uploads_;
    QList<int> running_; // in the order started
    QHash<int, Progress> progress_;
    int shown_ = 0;

    QLabel* fileName_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
