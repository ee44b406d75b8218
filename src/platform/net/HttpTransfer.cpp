/*
 * Downloads one URL by HTTP GET, into memory or into a new file, and turns each outcome into an
 * HttpResult. HttpGet and HttpGetToFile fill a Sink with the target and the limits, then hand it
 * to the shared Perform, which checks the address, configures libcurl and blocks until the end.
 * During the transfer the callbacks store bytes in the Sink and note there why they stopped it.
 * ErrorOf reads those notes afterwards to name the failure. The file variant also makes sure that
 * only a complete, flushed file remains.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/CurlGlobal.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <memory>

namespace platform {

namespace {

// Where the received bytes go, and what the transfer learned on the way.
struct Sink {
    // The cap is inclusive: a body of exactly this many bytes is accepted.
    qint64 maxBytes = 0;
    qint64 received = 0;
    // This flag and the two like it keep the real reason for a stop, since libcurl reports only
    // that a callback ended the transfer.
    bool tooLarge = false;
    bool writeFailed = false;
    // When set, the bytes go here and fd is not used; otherwise fd must be open for writing.
    QByteArray* memory = nullptr;
    int fd = -1;
    HttpProgress progress;
    // Not owned: the flag must outlive the transfer. Null means that it cannot be cancelled.
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
};

// The cap is checked before anything is stored, so the target never exceeds it. With a cap of 4096
// and 4000 bytes received, a block of 96 is taken and one of 97 is refused whole. Returning a
// count other than the block's length makes libcurl stop.
size_t WriteBytes(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t length = size * count;
    if (sink->received + static_cast<qint64>(length) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    if (sink->memory) {
        sink->memory->append(data, static_cast<qsizetype>(length));
    } else {
        size_t done = 0;
        // write() may take only part of the block, so the loop goes on from where it stopped.
        while (done < length) {
            const ssize_t n = ::write(sink->fd, data + done, length - done);
            if (n <= 0) {
                sink->writeFailed = true;
                return 0;
            }
            done += static_cast<size_t>(n);
        }
    }
    sink->received += static_cast<qint64>(length);
    return length;
}

// libcurl calls this regularly, even while no data arrives, so a cancel is noticed on a stalled
// connection too. A non-zero result ends the transfer.
int Progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->cancel && sink->cancel->load()) {
        sink->cancelled = true;
        return 1;
    }
    if (sink->progress)
        sink->progress(received, expected);
    return 0;
}

// Lets the unique_ptr in Perform free the handle on each return path.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

HttpResult Fail(HttpError error, const QString& message, int curlCode = 0, long status = 0) {
    HttpResult result;
    result.error = error;
    result.message = message;
    result.curlCode = curlCode;
    result.status = status;
    return result;
}

// The Sink's flags come before the code: a stop by a callback arrives as a write error or an
// aborted callback, which the switch would turn into Other. CURLE_FILESIZE_EXCEEDED is the case
// where the announced length is already over the cap and WriteBytes was never asked.
HttpError ErrorOf(CURLcode code, const Sink& sink) {
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return HttpError::TooLarge;
    if (sink.writeFailed)
        return HttpError::File;
    if (sink.cancelled)
        return HttpError::Cancelled;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::TimedOut;
    case CURLE_PARTIAL_FILE:
        return HttpError::Cut;
    case CURLE_HTTP_RETURNED_ERROR:
        return HttpError::Status;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return HttpError::Connection;
    default:
        return HttpError::Other;
    }
}

HttpResult Perform(const HttpRequest& request, Sink& sink) {
    // HttpGet relies on this check; HttpGetToFile makes it earlier as well, before it creates a
    // file.
    if (!HttpUrlAllowed(request.url))
        return Fail(HttpError::RefusedUrl,
                    QStringLiteral("Refused address (https only; http only to this computer): ") +
                        request.url);
    if (!EnsureCurlGlobal())
        return Fail(HttpError::Other, QStringLiteral("The transfer library could not start."));
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return Fail(HttpError::Other, QStringLiteral("The transfer library could not start."));
    CURL* c = curl.get();
    const QByteArray url = request.url.toUtf8();
    // Past the check above, the http scheme can only mean a loopback host.
    const bool loopback = QUrl(request.url).scheme() == QLatin1String("http");
    const QByteArray caFile = QFile::encodeName(request.caFile);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Narrows libcurl to the one scheme that was checked.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, loopback ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Makes a status of 400 or more an error, so that its page is not delivered as the body.
    // Redirects are below that and are caught by the status check after the transfer.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (loopback)
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*"); // this computer is never reached by a proxy
    // Stops early when the server announces a length over the cap; without an announced length,
    // the count in WriteBytes does the work.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSecs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSecs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.lowSpeedBytes));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedSecs));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
    // Switches the progress callback on; without it a cancel would go unnoticed.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    // Read before the code is examined, so that a failed result carries the status too; it stays 0
    // when no reply came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        // The buffer holds the more specific message, but libcurl does not fill it for each error.
        const QString detail = errorText[0] ? QString::fromUtf8(errorText)
                                            : QString::fromUtf8(curl_easy_strerror(code));
        return Fail(ErrorOf(code, sink), detail, static_cast<int>(code), status);
    }
    // A redirect or any other status outside 2xx is not the file asked for.
    if (status < 200 || status > 299)
        return Fail(HttpError::Status, QStringLiteral("The server answered %1.").arg(status),
                    static_cast<int>(CURLE_HTTP_RETURNED_ERROR), status);
    HttpResult result;
    result.error = HttpError::None;
    result.status = status;
    return result;
}

} // namespace

bool IsLoopbackHost(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

bool HttpUrlAllowed(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    if (parsed.scheme() == QLatin1String("https"))
        return true;
    return parsed.scheme() == QLatin1String("http") && IsLoopbackHost(parsed.host());
}

HttpResult HttpGet(const HttpRequest& request) {
    QByteArray body;
    Sink sink;
    sink.maxBytes = request.maxBytes;
    sink.memory = &body;
    HttpResult result = Perform(request, sink);
    // The body is handed over on success only, so a caller never sees part of one.
    if (result.ok())
        result.body = std::move(body);
    return result;
}

HttpResult HttpGetToFile(const HttpRequest& request, const QString& path,
                         const HttpProgress& progress, const std::atomic<bool>* cancel) {
    if (!HttpUrlAllowed(request.url))
        return Fail(HttpError::RefusedUrl,
                    QStringLiteral("Refused address (https only; http only to this computer): ") +
                        request.url);
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL fails when the name exists, even as a symbolic link, so the unlink below can only
    // concern a file created here. Mode 0600 keeps it to its owner.
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(HttpError::File, QStringLiteral("Cannot create %1: %2")
                                         .arg(path, QString::fromLocal8Bit(strerror(errno))));
    Sink sink;
    sink.maxBytes = request.maxBytes;
    sink.fd = fd;
    sink.progress = progress;
    sink.cancel = cancel;
    HttpResult result = Perform(request, sink);
    // The file counts as complete only once it is on the disk.
    if (result.ok() && ::fsync(fd) != 0)
        result = Fail(HttpError::File, QStringLiteral("Cannot write %1").arg(path));
    // close() stands first in the condition so that it runs whether or not the transfer succeeded.
    // Its failure counts only if nothing failed earlier, which keeps the first message.
    if (::close(fd) != 0 && result.ok())
        result = Fail(HttpError::File, QStringLiteral("Cannot write %1").arg(path));
    if (!result.ok())
        ::unlink(native.constData());
    return result;
}

} // namespace platform
