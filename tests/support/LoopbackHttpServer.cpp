/*
 * Serves canned HTTP answers to loopback clients, one connection after another, on a thread the
 * constructor starts once the listening socket and its port are known. Serve accepts a client,
 * then Handle reads the request head, records the path, looks up the answer and sends it in the
 * manner the answer asks for. The answers and the recorded requests are shared with the test's
 * thread and guarded by the mutex. The stop flag is atomic and is checked between connections and
 * between trickled bytes.
 */
#include "LoopbackHttpServer.h"
#include "LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

bool SendAll(int socket, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns
        // a client that has hung up into an error here, where SIGPIPE would end the test process.
        const ssize_t n = ::send(socket, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray ReadRequestHead(int socket) {
    QByteArray head;
    char buffer[1024];
    while (!head.contains("\r\n\r\n") && head.size() < 65536) {
        pollfd p{socket, POLLIN, 0};
        // A client that stays silent for five seconds ends the read with whatever has arrived.
        if (::poll(&p, 1, 5000) <= 0)
            break;
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, n);
    }
    return head;
}

QByteArray Head(int status, qsizetype length, const QByteArray& extra = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n" +
           extra + "\r\n";
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ListenOnLoopback(&port_);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    // The thread uses the listening descriptor until it is joined, so the close has to come after.
    thread_.join();
    ::close(listener_);
}

void LoopbackHttpServer::Set(const QString& path, const Answer& answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = answer;
}

QString LoopbackHttpServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

QStringList LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::Handle(int client) {
    const QByteArray head = ReadRequestHead(client);
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    if (words.size() < 2)
        return;
    const QString path = QString::fromUtf8(words[1]);
    Answer answer{404, "not found"};
    {
        // The answer is copied under the lock and sent after its release, so a slow trickle does
        // not hold up Set or Requests.
        std::lock_guard lock(mutex_);
        requests_ << path;
        const auto found = answers_.find(path);
        if (found != answers_.end())
            answer = found->second;
    }
    switch (answer.behaviour) {
    case Behaviour::Normal:
        SendAll(client, Head(answer.status, answer.body.size()) + answer.body);
        break;
    case Behaviour::Cut:
        // A body of 5 bytes is announced as 5, but 2 are sent.
        SendAll(client,
                Head(answer.status, answer.body.size()) + answer.body.left(answer.body.size() / 2));
        break;
    case Behaviour::Redirect:
        SendAll(client, Head(302, 0, "Location: " + answer.body + "\r\n"));
        break;
    case Behaviour::Trickle:
        if (!SendAll(client, Head(answer.status, answer.body.size())))
            return;
        for (char byte : answer.body) {
            if (stopping_ || !SendAll(client, QByteArray(1, byte)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        break;
    }
}

} // namespace testsupport
