#pragma once

// HTTP downloads over libcurl, to memory or to a file, with the rules that
// every download of the program follows:
// - https only, with the peer's certificate and host name verified by the
//   system's trust store (plus a CA file when one is given); plain http only
//   to the loopback host (127.0.0.1, ::1, localhost). Any other address is
//   refused before a connection is made;
// - no redirect is followed;
// - a reply whose status is not 2xx is a failure, never a body;
// - a size cap, a connection time-out, a total time-out and a low-speed limit,
//   so that a transfer can neither fill the disk nor hang.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

struct HttpRequest {
    QString url;
    qint64 maxBytes = 4096;      // larger bodies fail (HttpError::TooLarge)
    int connectTimeoutSecs = 30; // to establish the connection
    int timeoutSecs = 30;        // the whole transfer; 0: no total limit
    // A transfer slower than lowSpeedBytes per second for lowSpeedSecs fails
    // (0: no limit).
    int lowSpeedBytes = 0;
    int lowSpeedSecs = 0;
    QString caFile; // an extra trusted certificate file (PEM); empty: none
};

enum class HttpError {
    None,
    RefusedUrl, // not https, and not http to the loopback host: no request made
    Connection, // name, connection, TLS or certificate failure
    Status,     // a reply with a status outside 2xx
    TooLarge,   // the body is over the cap
    TimedOut,   // time-out or below the low-speed limit
    Cut,        // the reply ended before its announced length
    File,       // the target file could not be created or written
    Cancelled,
    Other,
};

struct HttpResult {
    HttpError error = HttpError::Other;
    long status = 0;  // the HTTP status, 0 when none came
    int curlCode = 0; // libcurl's result code
    QString message;  // why it failed, for logs and messages
    QByteArray body;  // the body (memory downloads)
    bool ok() const { return error == HttpError::None; }
};

// 127.0.0.1, ::1 or localhost.
bool IsLoopbackHost(const QString& host);

// Whether `url` may be fetched at all: https, or http to the loopback host.
bool HttpUrlAllowed(const QString& url);

// Fetches `request.url` into memory.
HttpResult HttpGet(const HttpRequest& request);

// Progress of a file download: bytes received and bytes expected (0 when the
// server did not say). Called on the downloading thread.
using HttpProgress = std::function<void(qint64 received, qint64 expected)>;

// Fetches `request.url` into a new file at `path` (never over an existing
// file). On failure the partial file is deleted. `cancel`, when given, stops
// the transfer once it becomes true.
HttpResult HttpGetToFile(const HttpRequest& request, const QString& path,
                         const HttpProgress& progress = {},
                         const std::atomic<bool>* cancel = nullptr);

} // namespace platform
