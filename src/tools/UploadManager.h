#pragma once

// The uploads of the external link: one worker thread per file, each with
// its own transfer (platform/net/FtpUpload), all running at once. Results
// come back to the interface thread, which alone writes the log: each
// upload's result code, and after a failure its debug text with the password
// masked. When any upload of a run failed, one message names the files not
// sent. Uploads still running when the manager goes (the program quits) are
// cancelled and waited for.

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;
struct ProgramState;
namespace platform {
class FtpUpload;
}

class UploadManager : public QObject {
    Q_OBJECT

public:
    explicit UploadManager(ProgramState& state, QObject* parent = nullptr);
    ~UploadManager() override;

    // Starts the upload of each file to the preferences' address; a folder
    // (the documents list's package) or a file that cannot be opened is
    // logged as not sent.
    void Send(const QStringList& files);
    // The upload started last, for the progress window; null when none.
    platform::FtpUpload* Last() const;
    // Whether any upload is still running.
    bool Busy() const { return running_ > 0; }
    // Cancels every running upload and waits for them to end.
    void CancelAll();

signals:
    // Every upload of the runs so far has ended.
    void allDone();

private:
    struct Upload {
        std::unique_ptr<platform::FtpUpload> transfer;
        QThread* thread = nullptr;
        QString name;
        std::atomic<int> code{-1};
    };
    void Done(Upload* upload);
    void Log(const QString& line);

    ProgramState& state_;
    std::vector<std::unique_ptr<Upload>> uploads_;
    QStringList failed_;
    int running_ = 0;
};
