#pragma once

// One file sent by FTP over libcurl, on the thread that calls Perform.
//
// The connection is encrypted: an "ftps://" address uses implicit TLS, an
// "ftp://" address must accept explicit TLS (AUTH TLS, data protected) or
// nothing is sent, not even the user name. Unencrypted FTP only when the
// environment says MARQUILLO_FTP_ALLOW_PLAIN=1. The server's certificate and
// name are always verified, against the system's authorities or the file
// named by MARQUILLO_FTP_CA_FILE. Only ftp and ftps are spoken, so an address
// of another scheme ("file:", "http:") sends nothing.
//
// The login goes in the transfer's options, never in the address. The
// transfer's debug text is kept (text and headers only, at most 64 KiB) with
// the password masked wherever it appears, raw or percent-encoded; libcurl
// never prints it.

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

struct FtpLogin {
    QString user;
    QString password;
    qint64 port = 0; // 0: the address's port, or the protocol's
};

// The upload address of `fileName`: `address` ("/" added when it has no path
// at all), then the bytes of the name percent-encoded.
QByteArray FtpUrl(const QString& address, const QString& fileName);

// `text` with every occurrence of `password` (raw and percent-encoded)
// replaced by "****", the argument of a "PASS " line too, and the user part
// of URLs dropped. An empty password masks only the PASS line.
QString FtpMasked(const QString& text, const QString& password);

// "Uploading..." without a total, else "Uploading 25% 250 of 1000 KB".
QString FtpProgressText(qint64 sent, qint64 total);
// Percentage sent, truncated.
int FtpProgressPercent(qint64 sent, qint64 total);

// Whether unencrypted FTP is allowed (MARQUILLO_FTP_ALLOW_PLAIN=1).
bool FtpPlainAllowed();

class FtpUpload {
public:
    // The upload of `path` to `url`; the file is opened now (and stays open
    // until the upload goes, whatever happens to its name). Null, with the
    // reason in `error`, when the file cannot be opened.
    static std::unique_ptr<FtpUpload> Open(const QString& path, const QByteArray& url,
                                           const FtpLogin& login, QString* error = nullptr);
    ~FtpUpload();
    FtpUpload(const FtpUpload&) = delete;
    FtpUpload& operator=(const FtpUpload&) = delete;

    // Runs the whole transfer; libcurl's result code, 0 on success.
    int Perform();
    // Asks a running transfer to stop (any thread).
    void Cancel() { cancelled_ = true; }

    // Called on the transfer's thread at each of libcurl's progress reports
    // with the percentage and the progress text; set before Perform.
    void SetProgressHandler(std::function<void(int percent, const QString& status)> handler) {
        progressHandler_ = std::move(handler);
    }

    // The percentage sent so far (any thread).
    int CurrentProgress() const { return percent_; }
    // The latest progress text, handed out once (any thread).
    QString Status();
    // The masked debug text of the transfer, after Perform.
    QString DebugText() const { return FtpMasked(QString::fromUtf8(debug_), login_.password); }

    // Called by libcurl.
    size_t Read(char* buffer, size_t size);
    int Seek(qint64 offset, int origin);
    int Progress(qint64 total, qint64 sent);
    void Debug(int type, const char* data, size_t size);

private:
    FtpUpload(const QByteArray& url, const FtpLogin& login);

    QByteArray url_;
    FtpLogin login_;
    QFile file_;
    QByteArray debug_;
    std::atomic<bool> cancelled_{false};
    std::atomic<int> percent_{0};
    QMutex statusLock_;
    QString status_;
    std::function<void(int, const QString&)> progressHandler_;
};

} // namespace platform
