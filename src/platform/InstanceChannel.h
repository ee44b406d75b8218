#pragma once

// The channel between two starts of the program by the same user on the same
// data folder: the first start listens on a local socket in the user's
// runtime folder; a later start hands it the documents it was given and
// ends, so that two instances never write the same preferences.
//
// The socket lies in the user's runtime folder ($XDG_RUNTIME_DIR), which only
// its owner can enter, and is made owner-only itself; the listener also
// checks that the peer runs as the same user. One message per connection
// (a start with more paths than one message holds sends several, one after
// the other):
// the magic "MQOPEN1 ", a 32-bit big-endian payload length, then the payload:
// absolute file paths in UTF-8, each ended by a NUL byte (a path never holds
// one). The listener answers "OK" once it has taken the message, or "NO" when
// the message named documents and it could take none of them. A message that
// is too long or not of this form is refused whole; a path that is not an
// absolute path of an existing local file is dropped. The running instance
// has a working folder of its own, so the starting one makes every name
// absolute against its own folder before it sends it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace platform {

// The largest payload a start may send (a few hundred paths).
inline constexpr qsizetype kInstanceMessageMaxBytes = 64 * 1024;

// The socket of the instance working on `dataFolder`: one per data folder, in
// the user's runtime folder. Empty when there is no runtime folder that only
// the user can enter, or the path would be too long for a socket.
QString InstanceSocketPath(const QString& dataFolder);

// The message that hands `paths` over; empty when they do not fit in one.
QByteArray EncodeInstanceMessage(const QStringList& paths);

// The messages that hand `paths` over, in order, each as full as it may be
// (no path, as for a start without documents: one message); none when a
// single path does not fit in a message.
QList<QByteArray> EncodeInstanceMessages(const QStringList& paths);

// The paths of a complete message; std::nullopt when it is not a message of
// this channel or is incomplete. Paths are returned as sent, not checked.
std::optional<QStringList> DecodeInstanceMessage(const QByteArray& message);

// `paths` with every relative one made absolute against `folder` (the
// working folder of the start that was given them); an empty one stays
// empty.
QStringList AbsolutePaths(const QStringList& paths, const QString& folder);

// Only absolute paths of existing local files (no folder, no link to a
// missing target), each in its canonical form; duplicates kept once.
QStringList AcceptablePaths(const QStringList& paths, QStringList* refused = nullptr);

enum class InstanceHandOver {
    NoInstance,  // nobody listens: this start is the only one
    Delivered,   // the running instance took the documents (or came forward)
    NoneTaken,   // it answered, but could take none of the documents sent
    NotAnswered, // somebody listens but did not take them
    // It took the first messages, then stopped answering: some documents
    // were handed over, not all.
    PartlyDelivered,
    TooLong // a path does not fit in a message: nothing was sent
};

// Hands `paths` (possibly none) to the instance listening on `socketPath`.
InstanceHandOver SendToRunningInstance(const QString& socketPath, const QStringList& paths);

// The listening side. Documents arrive through DocumentsReceived, on the
// thread that owns the server, one signal per message.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    enum class ListenResult { Listening, AnotherInstance, Failed };
    // Listens on `socketPath`, owner-only, and holds the lock beside it for
    // as long as the server lives; waits up to `waitMs` for another holder of
    // the lock. A socket file and a lock left by a program that ended
    // abruptly are taken over. When it fails, errorString() says why.
    ListenResult Listen(const QString& socketPath, int waitMs = 0);
    QString errorString() const { return error_; }
    QString socketPath() const;

signals:
    // The acceptable paths of one message (possibly none: a start without
    // documents asks the running instance to come forward).
    void DocumentsReceived(const QStringList& paths);
    // A message or part of one was refused; `reason` is for the log.
    void MessageRefused(const QString& reason);

private:
    void Accept();
    void Read(QLocalSocket* peer);
    void Refuse(QLocalSocket* peer, const QString& reason);

    QLocalServer* server_ = nullptr;
    std::unique_ptr<QLockFile> lock_;
    QString error_;
};

} // namespace platform
