#pragma once

// The download of the release archive (to a file of the working folder) and
// of its signature (into memory), on a thread of its own. The window's timer
// reads its progress and its end once a second; `done` is set only once the
// file is complete and on the disk, and a failure leaves no partial file.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

namespace updater {

class DownloadThread : public QThread {
    Q_OBJECT

public:
    QString url;                       // the archive
    QString TheFIleFolder;             // the file to write
    std::atomic<int> DownLoadDone{0};  // percent
    std::atomic<int> DownLoadError{0}; // 0, or libcurl's code (-1 when it had none)
    std::atomic<bool> done{false};
    // Set before DownLoadError or done, read after them.
    QString LasterrorMessage;
    QByteArray Signature; // the raw signature from url + ".sig"

    void Event_Run();

protected:
    void run() override { Event_Run(); }

private:
    void Failed(int code, const QString& message);
};

} // namespace updater
