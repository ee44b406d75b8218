#pragma once

// A small HTTP server on 127.0.0.1 for the tests of downloads: it serves the
// answers set per path, can misbehave on purpose (an error status, a body cut
// short, a trickle, a redirect), and records the path of every request, so a
// test can also show that no request was made. One connection at a time, on
// a thread of its own; the destructor stops it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
public:
    enum class Behaviour {
        Normal,   // the status and the body
        Cut,      // announces the whole body, sends half of it, closes
        Trickle,  // one byte every 200 ms
        Redirect, // 302 to `body` (taken as the location)
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The answer to requests for `path` ("/CORVELLE_UPDATE/MQversion.txt");
    // other paths get 404.
    void Set(const QString& path, const Answer& answer);
    void Set(const QString& path, const QByteArray& body) { Set(path, Answer{200, body}); }

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString Url(const QString& path) const;
    // The paths requested so far, in order.
    QStringList Requests() const;

private:
    void Serve();
    void Handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<QString, Answer> answers_;
    QStringList requests_;
    std::thread thread_;
};

} // namespace testsupport
