// The channel between two starts of the program: the message form and its
// limits, the paths it accepts, and a listener that takes documents, refuses
// what is not a message of the program and takes over a stale socket.

#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using platform::InstanceHandOver;
using platform::InstanceServer;

namespace {

// Each list is encoded and decoded again, so the two functions are tested against each other and
// not against fixed bytes.
TEST(InstanceMessage, PathsTravelUnchanged) {
    // The newline inside /x/y\nz.pdf has to come back as part of one path, so the message form
    // must not separate paths by line ends. The empty list stands for a start without documents.
    const QStringList cases[] = {
        {},
        {QStringLiteral("/home/me/Pièce 1.pdf")},
        {QStringLiteral("/a b/c.pdf"), QStringLiteral("/x/y\nz.pdf"), QStringLiteral("/d.pdf")},
    };
    for (const QStringList& paths : cases) {
        const auto decoded =
            platform::DecodeInstanceMessage(platform::EncodeInstanceMessage(paths));
        // For the empty list this asks for a present but empty result; an absent one is how the
        // decoder refuses a message. The assert also guards the dereference that follows.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, paths);
    }
}

TEST(InstanceMessage, AnythingElseIsRefused) {
    // The damaged variants are made from a message that would decode, so each is refused for its
    // one change and not for some other flaw.
    const QByteArray good = platform::EncodeInstanceMessage({QStringLiteral("/a.pdf")});
    QByteArray longer = good;
    longer += "extra";
    QByteArray unterminated = good;
    unterminated.chop(1);
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"header only, cut", good.left(6)},
        {"wrong magic", wrongMagic},
        {"longer than said", longer},
        {"shorter than said", unterminated},
        {"text", QByteArrayLiteral("open /etc/passwd\n")},
    };
    for (const auto& [name, message] : cases) {
        EXPECT_FALSE(platform::DecodeInstanceMessage(message).has_value()) << name;
    }
    // A message above the limit is never made.
    const QString huge = QLatin1Char('/') + QString(platform::kInstanceMessageMaxBytes, u'a');
    // The path has kInstanceMessageMaxBytes + 1 characters of at least one byte each, so it is
    // over the limit before any header is counted. An empty byte array reports the failure, and
    // the decoder refuses that too, so it cannot pass for a message without documents.
    EXPECT_TRUE(platform::EncodeInstanceMessage({huge}).isEmpty());
}

// More paths than one message holds travel in several messages, each within
// the limit, in order; only a path that alone does not fit is never sent.
TEST(InstanceMessage, ALongListTravelsInSeveralMessages) {
    // The paths are 209 to 211 characters long, together about 126,000. That total has to stay
    // above kInstanceMessageMaxBytes; if the limit is raised, this list must grow with it or a
    // single message will do.
    QStringList paths;
    for (int i = 0; i < 600; ++i)
        paths << QStringLiteral("/w/%1/").arg(i) + QString(200, u'p') + QStringLiteral(".pdf");
    const QList<QByteArray> messages = platform::EncodeInstanceMessages(paths);
    ASSERT_GT(messages.size(), 1);
    QStringList travelled;
    for (const QByteArray& message : messages) {
        const auto decoded = platform::DecodeInstanceMessage(message);
        ASSERT_TRUE(decoded.has_value());
        // A message with no paths means a start without documents, so splitting a list must not
        // leave an empty message at its end.
        EXPECT_FALSE(decoded->isEmpty());
        travelled << *decoded;
    }
    // Joining the parts in the order of the messages must give the list back, which catches a path
    // lost, doubled or moved at a boundary.
    EXPECT_EQ(travelled, paths);
    EXPECT_EQ(platform::EncodeInstanceMessages({}).size(), 1); // a start without documents
    const QString huge = QLatin1Char('/') + QString(platform::kInstanceMessageMaxBytes, u'a');
    // One path that cannot fit fails the whole list: /a.pdf is not sent without it. No messages at
    // all is the sign of failure, distinct from the single message made for an empty list.
    EXPECT_TRUE(platform::EncodeInstanceMessages({QStringLiteral("/a.pdf"), huge}).isEmpty());
}

TEST(InstanceMessage, OnlyExistingLocalFilesAreAccepted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.pdf"));
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(file).open(QIODevice::WriteOnly);
    // The expected path is resolved because the temporary folder may itself be reached through a
    // link, in which case file and its canonical form differ.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QString link = QDir(dir.path()).filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString dangling = QDir(dir.path()).filePath(QStringLiteral("dangling.pdf"));
    ASSERT_TRUE(QFile::link(QDir(dir.path()).filePath(QStringLiteral("none")), dangling));
    // In turn: a relative name, a folder, a link whose target is missing, a file that is missing,
    // and a URL, which is not taken as a path even with the file scheme.
    const QStringList refusedPaths = {QStringLiteral("a.pdf"), dir.path(), dangling,
                                      file + QStringLiteral(".gone"),
                                      QStringLiteral("file:///etc/hostname")};
    QStringList refused;
    const QStringList accepted =
        platform::AcceptablePaths(QStringList{file, link} + refusedPaths, &refused);
    // The file and the link to it resolve to the same canonical path, which is listed once, so a
    // document named twice is not opened twice.
    EXPECT_EQ(accepted, QStringList{canonical});
    // Refused names come back as they were given and in their order, so that a report can quote
    // what the user typed.
    EXPECT_EQ(refused, refusedPaths);
}

// Names are made absolute against the folder of the start that was given
// them, never against the running instance's.
TEST(InstanceMessage, RelativeNamesAreMadeAbsoluteAgainstTheGivenFolder) {
    // The result must not depend on this folder existing: the names are joined and cleaned as
    // text, so ../x.pdf against /w/case gives /w/x.pdf. Duplicates stay, and an empty name stays
    // empty instead of turning into the folder itself.
    const QString folder = QStringLiteral("/w/case");
    EXPECT_EQ(platform::AbsolutePaths({QStringLiteral("file.pdf"), QStringLiteral("./file.pdf"),
                                       QStringLiteral("sub/b.pdf"), QStringLiteral("../x.pdf"),
                                       QStringLiteral("/abs/y.pdf"), QString()},
                                      folder),
              QStringList({QStringLiteral("/w/case/file.pdf"), QStringLiteral("/w/case/file.pdf"),
                           QStringLiteral("/w/case/sub/b.pdf"), QStringLiteral("/w/x.pdf"),
                           QStringLiteral("/abs/y.pdf"), QString()}));
}

TEST(InstanceSocket, OnePerDataFolderInThePrivateRuntimeFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The variable belongs to the whole process, so it is put back for later tests. Between here
    // and the restore only EXPECT checks are used, because a failing ASSERT would return early and
    // leave it naming a deleted folder.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString one = platform::InstanceSocketPath(QStringLiteral("/data/one"));
    EXPECT_EQ(QFileInfo(one).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
    // A trailing slash names the same data folder and must lead to the same socket, or two starts
    // on one folder would miss each other.
    EXPECT_EQ(platform::InstanceSocketPath(QStringLiteral("/data/one/")), one);
    EXPECT_NE(platform::InstanceSocketPath(QStringLiteral("/data/two")), one);
    qputenv("XDG_RUNTIME_DIR", saved);
}

// Serves this thread's event loop until `done` holds (or a minute passed, for
// a listener that never answers).
bool WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        // The time limit hands control back so that done is asked again: a future that finishes on
        // a worker thread need not wake this loop.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    // Asked once more after the loop, so a condition that came true during the last turn still
    // counts when the deadline has passed.
    return done();
}

// What a listener signalled.
struct Heard {
    explicit Heard(InstanceServer& server) {
        QObject::connect(&server, &InstanceServer::DocumentsReceived,
                         [this](const QStringList& paths) { received << paths; });
        QObject::connect(&server, &InstanceServer::MessageRefused,
                         [this](const QString& reason) { refused << reason; });
    }
    // One entry per signal, not per path, so tests can also count how many messages arrived.
    QList<QStringList> received;
    QStringList refused;
};

class Listener : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The name is kept short because a Unix socket address holds only about a hundred bytes,
        // folder included.
        socket_ = QDir(dir_.path()).filePath(QStringLiteral("s.socket"));
        document_ = QDir(dir_.path()).filePath(QStringLiteral("doc.pdf"));
        QFile(document_).open(QIODevice::WriteOnly);
        // Resolved only after the file exists, since canonicalFilePath gives an empty string for a
        // missing file. The listener reports canonical paths, so the comparisons need this form.
        document_ = QFileInfo(document_).canonicalFilePath();
    }

    // The sending start runs on a worker thread: it waits for the answer
    // while this thread's event loop serves the listener.
    static QFuture<InstanceHandOver> Send(const QString& socket, const QStringList& paths) {
        // The lambda copies both arguments, so the worker does not depend on the caller's
        // temporaries.
        return QtConcurrent::run(
            [socket, paths] { return platform::SendToRunningInstance(socket, paths); });
    }

    QTemporaryDir dir_;
    QString socket_;
    QString document_;
};

TEST_F(Listener, DocumentsOfAnotherStartArriveAndAreAnswered) {
    InstanceServer server;
    ASSERT_EQ(server.Listen(socket_), InstanceServer::ListenResult::Listening);
    EXPECT_EQ(QFileInfo(socket_).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              0);
    Heard heard(server);
    const QString missing = document_ + QStringLiteral(".gone");
    QFuture<InstanceHandOver> sent = Send(socket_, {document_, missing});
    // The signal arrives on this thread and the answer on the worker, in no fixed order, so both
    // are awaited.
    ASSERT_TRUE(WaitUntil([&] { return !heard.received.isEmpty() && sent.isFinished(); }));
    // One document taken out of two is enough for Delivered; the missing one is reported through
    // MessageRefused alone.
    EXPECT_EQ(sent.result(), InstanceHandOver::Delivered);
    EXPECT_EQ(heard.received, QList<QStringList>{QStringList{document_}});
    ASSERT_EQ(heard.refused.size(), 1);
    EXPECT_TRUE(heard.refused[0].endsWith(missing));
}

// Documents of which none can be taken are answered as such, and nothing
// is opened or brought forward.
TEST_F(Listener, DocumentsOfWhichNoneExistsAreAnsweredAsNoneTaken) {
    InstanceServer server;
    ASSERT_EQ(server.Listen(socket_), InstanceServer::ListenResult::Listening);
    Heard heard(server);
    QFuture<InstanceHandOver> sent = Send(socket_, {document_ + QStringLiteral(".gone")});
    // Waits for the refusal, because the other signal must not come here and waiting for it would
    // use up the full minute.
    ASSERT_TRUE(WaitUntil([&] { return !heard.refused.isEmpty() && sent.isFinished(); }));
    EXPECT_EQ(sent.result(), InstanceHandOver::NoneTaken);
    EXPECT_TRUE(heard.received.isEmpty());
}

TEST_F(Listener, AMalformedMessageIsIgnored) {
    InstanceServer server;
    ASSERT_EQ(server.Listen(socket_), InstanceServer::ListenResult::Listening);
    Heard heard(server);
    // Four bytes of 0xff follow the mark, 4294967295 when read as an unsigned length in either
    // byte order, and no content comes after them. The explicit size 4 keeps the array from
    // depending on a terminator.
    const QByteArray tooLong = QByteArrayLiteral("MQOPEN1 ") + QByteArray("\xff\xff\xff\xff", 4);
    for (const QByteArray& message : {QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n"), tooLong}) {
        // The list grows over both rounds, so each round waits for one more refusal than it
        // started with.
        const qsizetype before = heard.refused.size();
        QFuture<void> sent = QtConcurrent::run([this, message] {
            // Created inside the worker because a QLocalSocket belongs to the thread that makes
            // it. The waitFor calls need no event loop there.
            QLocalSocket peer;
            peer.connectToServer(socket_);
            if (peer.waitForConnected(30000)) {
                peer.write(message);
                peer.waitForBytesWritten(30000);
                // Holds the connection until the listener closes it, or for 30 seconds at most.
                peer.waitForDisconnected(30000);
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return heard.refused.size() > before && sent.isFinished(); }));
    }
    EXPECT_TRUE(heard.received.isEmpty());
    // The listener still serves a proper message afterwards.
    QFuture<InstanceHandOver> sent = Send(socket_, {document_});
    ASSERT_TRUE(WaitUntil([&] { return !heard.received.isEmpty() && sent.isFinished(); }));
    EXPECT_EQ(sent.result(), InstanceHandOver::Delivered);
}

// A start with more documents than one message holds hands them all over
// and is answered: the running instance did take them.
TEST_F(Listener, MoreDocumentsThanOneMessageHoldsAreAllDelivered) {
    QStringList paths;
    // The paths alone exceed twice the limit of one message, so at least three messages are
    // needed.
    for (int i = 0; paths.join(QString()).toUtf8().size() <= 2 * platform::kInstanceMessageMaxBytes;
         ++i) {
        const QString path = QDir(dir_.path())
                                 .filePath(QStringLiteral("%1-").arg(i, 4, 10, QLatin1Char('0')) +
                                           QString(200, u'd') + QStringLiteral(".pdf"));
        // The files must really exist, as the listener refuses missing ones. Their names of 209
        // bytes stay under the usual limit of 255.
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        paths << QFileInfo(path).canonicalFilePath();
    }
    InstanceServer server;
    ASSERT_EQ(server.Listen(socket_), InstanceServer::ListenResult::Listening);
    Heard heard(server);
    QFuture<InstanceHandOver> sent = Send(socket_, paths);
    // No events are served after this wait, so the checks below rely on the documents being
    // signalled before the sender has its last answer.
    ASSERT_TRUE(WaitUntil([&] { return sent.isFinished(); }));
    EXPECT_EQ(sent.result(), InstanceHandOver::Delivered);
    QStringList received;
    for (const QStringList& message : std::as_const(heard.received))
        received << message;
    EXPECT_GT(heard.received.size(), 1);
    EXPECT_EQ(received, paths);
}

TEST_F(Listener, NobodyListeningMeansNoInstance) {
    // Called directly on this thread, since there is no listener whose event loop would have to
    // run meanwhile.
    EXPECT_EQ(platform::SendToRunningInstance(socket_, {document_}), InstanceHandOver::NoInstance);
}

TEST_F(Listener, ASecondListenerFindsTheFirst) {
    InstanceServer first;
    ASSERT_EQ(first.Listen(socket_), InstanceServer::ListenResult::Listening);
    InstanceServer second;
    // The test serves no events between the two calls, so the second listener has to recognise the
    // first from the socket, without an answer from it.
    EXPECT_EQ(second.Listen(socket_), InstanceServer::ListenResult::AnotherInstance);
    // An empty socket path means no instance, even while one listens elsewhere.
    EXPECT_EQ(platform::SendToRunningInstance(QString(), {}), InstanceHandOver::NoInstance);
}

// A socket file left by a program that ended abruptly (bound, nobody
// listening) is removed and taken over.
TEST_F(Listener, AStaleSocketIsTakenOver) {
    // A plain system socket is used because QLocalServer removes its file when it closes, and the
    // file is what this test needs.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket_);
    // The structure was zeroed, so the copied name is terminated as long as it is shorter than
    // sun_path.
    std::memcpy(address.sun_path, name.constData(), name.size());
    // Binding creates the file; without a listen call, connecting to it is refused, just as after
    // a crash.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // Closing a bound socket does not delete its file, which leaves the stale state to take over.
    ASSERT_TRUE(QFileInfo::exists(socket_));

    InstanceServer server;
    ASSERT_EQ(server.Listen(socket_), InstanceServer::ListenResult::Listening);
    Heard heard(server);
    QFuture<InstanceHandOver> sent = Send(socket_, {});
    ASSERT_TRUE(WaitUntil([&] { return !heard.received.isEmpty() && sent.isFinished(); }));
    EXPECT_EQ(sent.result(), InstanceHandOver::Delivered);
    // One signal with an empty list, not the absence of a signal: a start without documents is
    // still delivered, unlike one whose documents were all refused.
    EXPECT_EQ(heard.received, QList<QStringList>{QStringList{}});
}

} // namespace
