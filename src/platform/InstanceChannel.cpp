/*
 * Hands the paths given to a starting program to the instance already running, over a local socket
 * kept to one user. The sender packs the paths into length-prefixed messages, one per connection,
 * and waits for a two-byte answer to each. The server waits for a whole message, decodes it, keeps
 * the paths of existing files, answers, and only then emits them. Both sides use the same header
 * and size limit, so a change to the framing must reach the encoder, the decoder and Read
 * together. A lock file beside the socket decides who may listen and is taken before the socket
 * file is touched.
 */
#include "platform/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kMagic = QByteArrayLiteral("MQOPEN1 ");
const QByteArray kAnswer = QByteArrayLiteral("OK");
// As long as kAnswer, because SendMessage reads that many bytes whichever answer comes.
const QByteArray kNoneTaken = QByteArrayLiteral("NO");
// The 8 bytes of kMagic, its space included, then the 4 of the length.
constexpr qsizetype kHeaderBytes = 8 + 4;
// How long a start waits for the running instance, which answers from its
// event loop as soon as it is idle.
constexpr int kConnectMs = 2000;
// Applies to each single wait for writing or reading, not to the exchange as a whole.
constexpr int kAnswerMs = 10000;

// A single permission bit for group or others is enough to refuse the folder, and so is a link in
// its place.
bool OwnerOnlyFolder(const QString& folder) {
    const QFileInfo info(folder);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::geteuid() &&
           (info.permissions() & others) == 0;
}

// True when the peer of `socket` runs as this program's user.
bool SameUser(const QLocalSocket& socket) {
    // The kernel fills these in for the connected peer; they are not something the peer sends.
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    const int fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// The magic, the length and `payload`, which fits.
QByteArray MessageOf(const QByteArray& payload) {
    QByteArray message = kMagic;
    // Big-endian: the path /a/b with its closing null is 5 bytes, so the length is 00 00 00 05 and
    // the message 17 bytes long.
    const quint32 length = qToBigEndian(static_cast<quint32>(payload.size()));
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    return message + payload;
}

} // namespace

// Empty when there is no private runtime folder or the path would be too long for a socket; Listen
// reports an empty path as a failure.
QString InstanceSocketPath(const QString& dataFolder) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !OwnerOnlyFolder(runtime)) {
        return {};
    }
    // One socket per data folder: instances on different data folders share
    // no preferences and may run side by side.
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    // The hash keeps the name equally short however long the data folder's path is.
    const QString path =
        QDir(runtime).filePath(QStringLiteral("marquillo-%1.socket").arg(QLatin1String(key)));
    // Strictly less, to leave room for the closing null: sun_path has 108 bytes on Linux, so 107
    // is the longest path.
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)) ? path
                                                                                     : QString();
}

QByteArray EncodeInstanceMessage(const QStringList& paths) {
    QByteArray payload;
    for (const QString& path : paths) {
        payload += path.toUtf8();
        // A null cannot occur in a file's path, so it separates paths without escaping.
        payload += '\0';
    }
    if (payload.size() > kInstanceMessageMaxBytes) {
        return {};
    }
    return MessageOf(payload);
}

// Fills each message in order until the next path would not fit. Were the limit 10 bytes, entries
// of 4, 5 and 3 would give one message of 9 and one of 3. An empty result means that a single path
// is too long by itself; nothing is then sent, not even the paths that fit.
QList<QByteArray> EncodeInstanceMessages(const QStringList& paths) {
    QList<QByteArray> messages;
    QByteArray payload;
    for (const QString& path : paths) {
        const QByteArray entry = path.toUtf8() + '\0';
        if (entry.size() > kInstanceMessageMaxBytes)
            return {};
        // The payload cannot be empty here, since the entry alone fits, so no empty message slips
        // in between.
        if (payload.size() + entry.size() > kInstanceMessageMaxBytes) {
            messages << MessageOf(payload);
            payload.clear();
        }
        payload += entry;
    }
    // Also reached without paths: the list then holds one message with an empty payload, so a
    // start without files still reaches the running instance.
    messages << MessageOf(payload);
    return messages;
}

std::optional<QStringList> DecodeInstanceMessage(const QByteArray& message) {
    if (message.size() < kHeaderBytes || !message.startsWith(kMagic)) {
        return std::nullopt;
    }
    const quint32 length = qFromBigEndian<quint32>(message.constData() + kMagic.size());
    // The size must match exactly; missing and surplus bytes are both refused.
    if (length > kInstanceMessageMaxBytes || message.size() != kHeaderBytes + qsizetype(length)) {
        return std::nullopt;
    }
    const QByteArray payload = message.mid(kHeaderBytes);
    if (!payload.isEmpty() && !payload.endsWith('\0')) {
        return std::nullopt;
    }
    QStringList paths;
    // The closing null leaves an empty last part: two paths split into three parts. Skipping empty
    // parts drops it, along with an empty path that was sent.
    for (const QByteArray& part : payload.split('\0')) {
        if (!part.isEmpty()) {
            paths << QString::fromUtf8(part);
        }
    }
    return paths;
}

// Needed before paths are sent, because the running instance may have another working folder and
// AcceptablePaths refuses relative ones.
QStringList AbsolutePaths(const QStringList& paths, const QString& folder) {
    QStringList absolute;
    const QDir base(folder);
    // An empty path stays empty; resolved, it would become the folder itself.
    for (const QString& path : paths)
        absolute << (path.isEmpty() ? path : QDir::cleanPath(base.absoluteFilePath(path)));
    return absolute;
}

// Returns canonical paths in the order given. Two links to one file yield it once, and the second
// is not counted as refused.
QStringList AcceptablePaths(const QStringList& paths, QStringList* refused) {
    QStringList accepted;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (QDir::isAbsolutePath(path) && info.isFile() && !canonical.isEmpty()) {
            if (!accepted.contains(canonical)) {
                accepted << canonical;
            }
        } else if (refused) {
            *refused << path;
        }
    }
    return accepted;
}

namespace {

// None covers a failed connection, a timeout and an answer that is neither of the two known ones.
enum class Answer { Taken, NoneTaken, None };

// Sends one message over `socket`, connected, and reads its answer.
Answer SendMessage(QLocalSocket& socket, const QByteArray& message) {
    socket.write(message);
    if (!socket.waitForBytesWritten(kAnswerMs)) {
        return Answer::None;
    }
    QByteArray answer;
    // The answer may come in pieces. A wait that fails ends the loop, and a partial answer then
    // matches neither constant.
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(kAnswerMs)) {
        answer += socket.read(kAnswer.size() - answer.size());
    }
    if (answer == kAnswer)
        return Answer::Taken;
    return answer == kNoneTaken ? Answer::NoneTaken : Answer::None;
}

// Sends `message` over a connection of its own; no answer when nobody
// listens any more.
Answer SendOnNewConnection(const QString& socketPath, const QByteArray& message) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(kConnectMs) ? SendMessage(socket, message) : Answer::None;
}

} // namespace

InstanceHandOver SendToRunningInstance(const QString& socketPath, const QStringList& paths) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Tried before the paths are encoded, so without a listener the result is NoInstance even for
    // a path that is too long.
    if (!socket.waitForConnected(kConnectMs)) {
        return InstanceHandOver::NoInstance;
    }
    const QList<QByteArray> messages = EncodeInstanceMessages(paths);
    if (messages.isEmpty()) {
        return InstanceHandOver::TooLong;
    }
    // The listener takes one message per connection: the first goes over
    // the connection that found it, each later one over a new connection.
    bool taken = false;
    // Stops at the first message without an answer: if the second of three gets none, the third is
    // not sent and the result is PartlyDelivered. With all answered, one Taken is enough for
    // Delivered.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Answer answer = i == 0 ? SendMessage(socket, messages[i])
                                     : SendOnNewConnection(socketPath, messages[i]);
        if (answer == Answer::None)
            return i == 0 ? InstanceHandOver::NotAnswered : InstanceHandOver::PartlyDelivered;
        taken = taken || answer == Answer::Taken;
    }
    return taken ? InstanceHandOver::Delivered : InstanceHandOver::NoneTaken;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer() {
    // The socket goes before the lock: once the lock is free, a new instance
    // may put its own socket file in the same place.
    server_->close();
}

QString InstanceServer::socketPath() const {
    return server_->fullServerName();
}

InstanceServer::ListenResult InstanceServer::Listen(const QString& socketPath, int waitMs) {
    error_.clear();
    if (socketPath.isEmpty()) {
        error_ = QStringLiteral("no private runtime folder");
        return ListenResult::Failed;
    }
    // The lock says who is the instance: the socket file alone cannot, since
    // a new listener replaces a socket file whoever listens on it. A lock
    // whose process has ended is taken over; its age never counts.
    auto lock = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    // Only a lock held elsewhere means another instance; other errors, such as a folder that
    // cannot be written, are plain failures.
    if (!lock->tryLock(waitMs)) {
        if (lock->error() == QLockFile::LockFailedError) {
            error_ = QStringLiteral("another instance listens");
            return ListenResult::AnotherInstance;
        }
        error_ = QStringLiteral("cannot make the lock beside the socket");
        return ListenResult::Failed;
    }
    // A socket file left by an instance that ended abruptly.
    QLocalServer::removeServer(socketPath);
    if (!server_->listen(socketPath)) {
        error_ = server_->errorString();
        return ListenResult::Failed;
    }
    // Kept only once listening: on a failure above, the local pointer releases the lock as it
    // goes.
    lock_ = std::move(lock);
    return ListenResult::Listening;
}

void InstanceServer::Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // Checked before a byte of the message is read.
        if (!SameUser(*peer)) {
            Refuse(peer, QStringLiteral("a peer of another user"));
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
        // Bytes that came before readyRead was connected may bring no further signal.
        if (peer->bytesAvailable() > 0) {
            Read(peer);
        }
    }
}

// Runs again with each arrival and takes nothing from the socket until the whole message is there,
// so it keeps no state between calls.
void InstanceServer::Read(QLocalSocket* peer) {
    if (peer->bytesAvailable() < kHeaderBytes) {
        return; // the rest is on its way
    }
    // Peeked, not read, because DecodeInstanceMessage needs the header too.
    const QByteArray header = peer->peek(kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + kMagic.size());
    // Judging the length now avoids waiting for a message that would be refused anyway.
    if (!header.startsWith(kMagic) || length > kInstanceMessageMaxBytes) {
        Refuse(peer, QStringLiteral("a message that is not of this program"));
        return;
    }
    const qsizetype total = kHeaderBytes + qsizetype(length);
    if (peer->bytesAvailable() < total) {
        return;
    }
    const std::optional<QStringList> paths = DecodeInstanceMessage(peer->read(total));
    // Bytes beyond the stated length break the rule of one message per connection.
    if (!paths || peer->bytesAvailable() > 0) {
        Refuse(peer, QStringLiteral("a malformed message"));
        return;
    }
    QStringList refused;
    const QStringList accepted = AcceptablePaths(*paths, &refused);
    for (const QString& path : std::as_const(refused)) {
        emit MessageRefused(QStringLiteral("not an existing local file: ") + path);
    }
    // The message is dealt with; later bytes on this connection must not start another round.
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    // A message without paths counts as taken and emits an empty list. One good path among several
    // is also enough for kAnswer.
    const bool noneTaken = !paths->isEmpty() && accepted.isEmpty();
    peer->write(noneTaken ? kNoneTaken : kAnswer);
    peer->flush();
    peer->disconnectFromServer();
    // Emitted after the answer is written, so the sender does not wait for what the receivers do
    // with the files.
    if (!noneTaken)
        emit DocumentsReceived(accepted);
}

// Drops the connection without an answer, which the sender sees as Answer::None. Deletion is
// deferred because this can run inside a signal of the peer itself.
void InstanceServer::Refuse(QLocalSocket* peer, const QString& reason) {
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    peer->abort();
    peer->deleteLater();
    emit MessageRefused(reason);
}

} // namespace platform
