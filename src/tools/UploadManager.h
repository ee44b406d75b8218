#pragma once

// The uploads of the external link: one worker thread per file, each with
// its own transfer (platform/net/FtpUpload), all running at once. Progress
// and results come back to the interface thread by queued calls; it alone
// writes the log: each upload's result code, and after a failure its debug
// text with the password masked. When any upload of a run failed (a
// cancelled one included), one message names the files not sent. Uploads
// still running when the manager goes (the program quits) are cancelled and
// waited for.

#include <QElapsedTimer>
#include <QList>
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
    // logged as not sent. The ids of the uploads started, in order.
    QList<int> Send(const QStringList& files);
    // The file name of upload `id` (as it is sent).
    QString Name(int id) const;
    // Whether upload `id` is still running.
    bool Running(int id) const;
    // Asks upload `id` to stop; it then ends as not sent.
    void Cancel(int id);
    // Whether any upload is still running.
    bool Busy() const { return !uploads_.empty(); }
    // Cancels every running upload and waits for them to end.
    void CancelAll();

signals:
    // Upload `id` has sent `percent` of its file; `status` is its progress
    // text ("Uploading 25% 250 of 1000 KB").
    void progress(int id, int percent, const QString& status);
    // Upload `id` has ended with libcurl's code (0: sent).
    void finished(int id, int code);
    // Every upload of the runs so far has ended.
    void allDone();

private:
    struct Upload {
        int id = 0;
        std::unique_ptr<platform::FtpUpload> transfer;
        QThread* thread = nullptr;
        QString name;
        std::atomic<int> code{-1};
        // Used by the upload's own thread only: when it last told the
        // interface of its progress.
        QElapsedTimer told;
        int toldPercent = -1;
    };
    Upload* Find(int id) const;
    void Start(std::unique_ptr<Upload> upload);
    void Tell(Upload& upload, int percent, const QString& status);
    void Done(int id);
    void Log(const QString& line);
    void ShowFailures();

    ProgramState& state_;
    std::vector<std::unique_ptr<Upload>> uploads_; // running ones
    QStringList failed_;
    int nextId_ = 1;
};
