/*
 * Sends one local file to an FTP server with libcurl and reports how it goes. Open ties a file
 * that is already open to a URL and a login; Perform then sets up a libcurl handle, blocks until
 * the transfer ends and returns the result code. Meanwhile libcurl calls back through small C
 * functions that forward to Read, Seek, Progress and Debug on the same object. Other threads see
 * the transfer through the two atomics and the status text, which has its own lock. The free
 * functions build the address, mask secrets and format progress.
 */
#include "platform/net/FtpUpload.h"

#include "platform/net/CurlGlobal.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <cmath>

namespace platform {

namespace {

// Bounds the memory the debug text takes; Debug drops what comes after it.
constexpr qsizetype kMaxDebugBytes = 64 * 1024;

// libcurl takes plain C functions, so the object travels as the void pointer that Perform sets
// with each callback; it must be an FtpUpload.
size_t ReadCallback(char* buffer, size_t size, size_t count, void* upload) {
    return static_cast<FtpUpload*>(upload)->Read(buffer, size * count);
}

int SeekCallback(void* upload, curl_off_t offset, int origin) {
    return static_cast<FtpUpload*>(upload)->Seek(offset, origin);
}

int ProgressCallback(void* upload, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
    return static_cast<FtpUpload*>(upload)->Progress(total, sent);
}

int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* upload) {
    static_cast<FtpUpload*>(upload)->Debug(type, data, size);
    return 0;
}

} // namespace

QByteArray FtpUrl(const QString& address, const QString& fileName) {
    QByteArray url = address.toUtf8();
    const int scheme = url.indexOf("://");
    // "ftp://host:21" + name would change the host or the port.
    if (scheme >= 0 && url.indexOf('/', scheme + 3) < 0)
        url += '/';
    return url + QFile::encodeName(fileName).toPercentEncoding();
}

QString FtpMasked(const QString& text, const QString& password) {
    static const QString mask = QStringLiteral("****");
    QString masked = text;
    if (!password.isEmpty()) {
        masked.replace(password, mask);
        // A password such as "a/b" can also show up as "a%2Fb", which the plain replacement above
        // does not find.
        masked.replace(QString::fromLatin1(password.toUtf8().toPercentEncoding()), mask);
    }
    // Masks to the end of the line whatever the argument is, so it works for an empty password
    // too.
    static const QRegularExpression pass(QStringLiteral("PASS [^\\r\\n]*"));
    masked.replace(pass, QStringLiteral("PASS ") + mask);
    static const QRegularExpression userinfo(QStringLiteral("(ftps?://)[^/@\\s]*@"));
    masked.replace(userinfo, QStringLiteral("\\1"));
    return masked;
}

QString FtpProgressText(qint64 sent, qint64 total) {
    if (total <= 0)
        return QStringLiteral("Uploading...");
    const double r = static_cast<double>(sent) / static_cast<double>(total);
    // The figures are rounded here but truncated in FtpProgressPercent: 996 of 1000 bytes reads
    // "100%" in the text while the percentage is 99.
    return QStringLiteral("Uploading %1% %2 of %3 KB")
        .arg(std::lround(r * 100))
        .arg(std::lround(sent / 1024.0))
        .arg(std::lround(total / 1024.0));
}

int FtpProgressPercent(qint64 sent, qint64 total) {
    return total <= 0 ? 0 : static_cast<int>(static_cast<double>(sent) * 100 / total);
}

bool FtpPlainAllowed() {
    // Only the exact value "1" counts; "true" or "yes" keeps encryption required.
    return qgetenv("MARQUILLO_FTP_ALLOW_PLAIN") == "1";
}

FtpUpload::FtpUpload(const QByteArray& url, const FtpLogin& login) : url_(url), login_(login) {}

FtpUpload::~FtpUpload() = default;

std::unique_ptr<FtpUpload> FtpUpload::Open(const QString& path, const QByteArray& url,
                                           const FtpLogin& login, QString* error) {
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<FtpUpload> upload(new FtpUpload(url, login));
    upload->file_.setFileName(path);
    if (!upload->file_.open(QIODevice::ReadOnly)) {
        if (error)
            *error = upload->file_.errorString();
        return nullptr;
    }
    return upload;
}

QString FtpUpload::Status() {
    QMutexLocker locker(&statusLock_);
    // Leaves the stored text empty, so a second call before the next progress report returns an
    // empty string.
    return std::exchange(status_, QString());
}

size_t FtpUpload::Read(char* buffer, size_t size) {
    const qint64 read = file_.read(buffer, static_cast<qint64>(size));
    // Zero tells libcurl that the file has ended; a read error must abort instead, or it would
    // pass for the end.
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

int FtpUpload::Seek(qint64 offset, int origin) {
    // libcurl rewinds when it has to send data again; only offsets from the start of the file are
    // supported.
    if (origin != SEEK_SET || !file_.seek(offset))
        return CURL_SEEKFUNC_CANTSEEK;
    return CURL_SEEKFUNC_OK;
}

// Without a total the last percentage is kept. The lock covers just the assignment, so the handler
// may call Status() without a deadlock. The cancel flag is never reset, so a Cancel made before
// Perform counts as well.
int FtpUpload::Progress(qint64 total, qint64 sent) {
    if (total > 0)
        percent_ = FtpProgressPercent(sent, total);
    const QString text = FtpProgressText(sent, total);
    {
        QMutexLocker locker(&statusLock_);
        status_ = text;
    }
    if (progressHandler_)
        progressHandler_(percent_, text);
    // Returning non-zero makes libcurl end the transfer (code 42).
    return cancelled_ ? 1 : 0;
}

void FtpUpload::Debug(int type, const char* data, size_t size) {
    // Text and headers only: never the file's data or the TLS records.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return;
    // The block that reaches the cap is cut: with 65530 bytes held, only 6 of the next 20 are
    // kept.
    if (debug_.size() < kMaxDebugBytes)
        debug_.append(
            data, static_cast<qsizetype>(std::min<size_t>(size, kMaxDebugBytes - debug_.size())));
}

int FtpUpload::Perform() {
    EnsureCurlGlobal();
    CURL* curl = curl_easy_init();
    if (!curl)
        return CURLE_FAILED_INIT;
    const QByteArray user = login_.user.toUtf8();
    const QByteArray password = login_.password.toUtf8();
    const QByteArray caFile = qgetenv("MARQUILLO_FTP_CA_FILE");
    curl_easy_setopt(curl, CURLOPT_URL, url_.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The size gives libcurl the total that Progress receives.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file_.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadCallback);
    curl_easy_setopt(curl, CURLOPT_READDATA, this);
    curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, SeekCallback);
    curl_easy_setopt(curl, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Any port outside 1 to 65535 is ignored, which leaves the choice to the address or the
    // protocol.
    if (login_.port > 0 && login_.port <= 65535)
        curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(login_.port));
    curl_easy_setopt(curl, CURLOPT_USE_SSL, FtpPlainAllowed() ? CURLUSESSL_NONE : CURLUSESSL_ALL);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // The debug text is collected here; without this function libcurl would
    // print it, the password included, on stderr.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, DebugCallback);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    // libcurl makes no progress calls by default; without this line neither the status nor Cancel
    // would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Keeps libcurl from using signals for time-outs, which does not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops answering does not hold the upload until quit.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above: less than 1 byte per second for 120 seconds ends the transfer
    // with a time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return static_cast<int>(code);
}

} // namespace platform
