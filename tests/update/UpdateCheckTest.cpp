// The update check against a server on 127.0.0.1: what it asks for, what it
// keeps, what it logs, and the window it opens with the release notes.

#include "EventLoopWait.h"
#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"
#include "controls/AlertModule.h"
#include "platform/net/HttpTransfer.h"
#include "update/UpdateCheckFailure.h"
#include "update/ZRUpdateModule.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using testsupport::LoopbackHttpServer;
using testsupport::ScopedEnv;
using updatetest::RecordingHooks;

namespace {

// Starts and ends with a slash because file names are appended as they are: the version file
// becomes /CORVELLE_UPDATE/MQversion.txt.
const QString kBase = QStringLiteral("/CORVELLE_UPDATE/");

// Calls UpdateVersion directly and returns its result, so no window, timer or environment variable
// takes part. Only the version file is set; a request for release notes gets the server's "not
// found", and the result can still be newer.
ZRUpdateModule::CheckResult CheckAgainst(LoopbackHttpServer& server, const char* reply,
                                         const QString& running = QStringLiteral("2.1.2"),
                                         bool withMessage = false) {
    server.Set(kBase + QStringLiteral("MQversion.txt"), QByteArray(reply));
    return ZRUpdateModule::UpdateVersion({server.Url(kBase), running, true}, withMessage);
}

// A port of 127.0.0.1 that nobody listens on: one the system gave a socket,
// which is closed again.
int RefusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port is left at zero, which asks the system to choose a free one; getsockname then tells
    // which it was.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Each step runs only if the one before it succeeded, so any failure leaves port at 0, which
    // the caller must check for.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket was bound but never put to listening, and it is closed on the failure paths as
    // well.
    if (fd >= 0)
        ::close(fd);
    return port;
}

} // namespace

TEST(UpdateCheck, ANewerVersionOpensTheWindowWithItsNotesAfterExactlyTwoRequests) {
    RecordingHooks hooks;
    LoopbackHttpServer server;
    // The server must exist first, since its address includes the port it was given.
    ScopedEnv base("MARQUILLO_UPDATE_BASE_URL", server.Url(kBase));
    // The line end belongs to the reply but not to the task: TaskText is expected below without
    // it.
    server.Set(kBase + QStringLiteral("MQversion.txt"),
               QByteArray("2.1.3.0%Marquillo-2.1.3.tar.gz%x\r\n"));
    server.Set(
        kBase + QStringLiteral("MQversion2130.rtf"),
        QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}{\b New} stamps\par <b>second</b>})"));

    ZRUpdateModule::TestForUpdate(false);
    // TestForUpdate returns before the window is there, so the event loop has to run until it both
    // exists and is visible.
    ASSERT_TRUE(fixtures::WaitUntil(
        [] { return WUpdate2::existing() && WUpdate2::existing()->isVisible(); }));
    WUpdate2* window = WUpdate2::existing();

    // Equality of the lists fixes the order, version file before notes, and rules out a third
    // request.
    EXPECT_EQ(server.Requests(), (QStringList{kBase + QStringLiteral("MQversion.txt"),
                                              kBase + QStringLiteral("MQversion2130.rtf")}));
    EXPECT_EQ(hooks.log, (QStringList{QStringLiteral("Corvelle : Test for Update"),
                                      QStringLiteral("Corvelle : Testing file version"),
                                      QStringLiteral("Corvelle : Got last file version")}));
    EXPECT_EQ(hooks.dateSets, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update"));
    EXPECT_EQ(window->EditField1()->text(),
              QStringLiteral("A new version is available. Would you like to download it now ?"));
    EXPECT_EQ(window->MacAppName, QStringLiteral("Marquillo-2.1.3.tar.gz"));
    EXPECT_EQ(window->VersionNumber, QStringLiteral("2130"));
    EXPECT_EQ(window->TaskText, QStringLiteral("2.1.3.0%Marquillo-2.1.3.tar.gz%x"));
    ASSERT_TRUE(window->textView);
    // The notes are read as RTF data: markup of any other kind is text.
    EXPECT_EQ(window->textView->toPlainText(), QStringLiteral("New stamps\n<b>second</b>"));
    EXPECT_TRUE(window->textView->isReadOnly());
    // A fragment is a run of text in one format, so the first one ends where the bold ends: "New"
    // alone, without " stamps".
    const QTextBlock first = window->textView->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().text(), QStringLiteral("New"));
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // The notes show where a user looks: dark text on the light view.
    const QImage grab = window->grab().toImage();
    // scripts/screenshot-update keeps the picture.
    if (qEnvironmentVariableIsSet("MQ_SCREENSHOT"))
        grab.save(qEnvironmentVariable("MQ_SCREENSHOT"));
    // The region is 276 by 70 pixels, 19320 in all, and each pixel with a grey value below 100
    // adds one. More than 20 is a low bar that small differences in font drawing do not upset,
    // while an empty view or pale text stays under it.
    int dark = 0;
    for (int y = 50; y < 120; ++y)
        for (int x = 24; x < 300; ++x)
            dark += qGray(grab.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);

    // A later reply changes the module state, not what the window records.
    ZRUpdateModule::CheckResult later;
    later.reachedRequest = true;
    later.textForTask = QStringLiteral("garbage");
    ZRUpdateModule::ApplyResult(later, false);
    EXPECT_EQ(ZRUpdateModule::TextForTask, QStringLiteral("garbage"));
    EXPECT_EQ(window->TaskText, QStringLiteral("2.1.3.0%Marquillo-2.1.3.tar.gz%x"));
}

TEST(UpdateCheck, VersionsAreComparedComponentByComponent) {
    RecordingHooks hooks;
    struct Case {
        const char* reply;
        const char* running;
        bool newer;
    };
    const Case cases[] = {
        {"2.1.3%a.tar.gz%x", "2.1.2", true},   {"2130%a.tar.gz%x", "2.1.2", true},
        {"2120%a.tar.gz%x", "2.1.2", false},   {"2.1.2%a.tar.gz%x", "2.1.2", false},
        {"2.1.11%a.tar.gz%x", "2.1.10", true}, {"2.1.1%a.tar.gz%x", "2.1.2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new server for each case, so that its request list counts this check alone.
        LoopbackHttpServer server;
        const auto result = CheckAgainst(server, c.reply, QString::fromLatin1(c.running));
        EXPECT_EQ(result.newer, c.newer);
        // The notes are asked for only when the version is newer; otherwise the version file is
        // the single request.
        EXPECT_EQ(server.Requests().size(), c.newer ? 2 : 1);
    }
}

TEST(UpdateCheck, RepliesThatAreNoVersionEndTheCheckQuietly) {
    RecordingHooks hooks;
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        QStringList log;
        bool gotVersion;
    };
    const QString testing = QStringLiteral("Corvelle : Testing file version");
    const QString got = QStringLiteral("Corvelle : Got last file version");
    // The bodies of the two error cases are well-formed replies, so only the status can turn them
    // down; likewise the cut reply has all three fields and fails for its transfer. "%%" does
    // split into three fields, so it gets as far as the second log line, but an empty version
    // still leaves gotVersion false.
    const Case cases[] = {
        {"error page", {404, "2.1.3%a%b"}, {testing}, false},
        {"server error", {500, "2.1.3%a%b"}, {testing}, false},
        {"four fields", {200, "2.1.3%a%b%c"}, {testing}, false},
        {"two fields", {200, "2.1.3%a"}, {testing}, false},
        {"empty fields", {200, "%%"}, {testing, got}, false},
        {"cut", {200, "2.1.3%a.tar.gz%x", LoopbackHttpServer::Behaviour::Cut}, {testing}, false},
        {"up to date",
         {200, "2.1.2%a%b"},
         {testing, got, QStringLiteral("Corvelle : No update needed")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.Set(kBase + QStringLiteral("MQversion.txt"), c.answer);
        // Not done through CheckAgainst, which can set only a body, while these cases need a
        // status and a behaviour too.
        const auto result = ZRUpdateModule::UpdateVersion(
            {server.Url(kBase), QStringLiteral("2.1.2"), true}, false);
        EXPECT_EQ(result.log, c.log);
        EXPECT_EQ(result.gotVersion, c.gotVersion);
        EXPECT_FALSE(result.newer);
        if (c.answer.status != 200) {
            EXPECT_TRUE(result.textForTask.isEmpty()); // an error page is no reply
        }
    }
}

TEST(UpdateCheck, NoRequestLeavesTheComputerWithoutHttpsOrANetwork) {
    RecordingHooks hooks;
    // Plain http is accepted in the other tests because their server is on the loopback address;
    // this host is not, so the check must stop before any request and log the refusal.
    const auto plain = ZRUpdateModule::UpdateVersion(
        {QStringLiteral("http://192.0.2.1/CORVELLE_UPDATE/"), QStringLiteral("2.1.2"), true}, true);
    EXPECT_FALSE(plain.reachedRequest);
    ASSERT_EQ(plain.log.size(), 1);
    EXPECT_TRUE(plain.log[0].startsWith(QStringLiteral("Corvelle : Update address refused")));

    LoopbackHttpServer server;
    // The third field says whether the network is up. When it is false the check ends without a
    // request and without a log line, even though the server is there to answer.
    const auto offline =
        ZRUpdateModule::UpdateVersion({server.Url(kBase), QStringLiteral("2.1.2"), false}, true);
    EXPECT_FALSE(offline.reachedRequest);
    EXPECT_TRUE(offline.log.isEmpty());
    const auto unset =
        ZRUpdateModule::UpdateVersion({QString(), QStringLiteral("2.1.2"), true}, true);
    EXPECT_FALSE(unset.reachedRequest);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(UpdateCheck, AUserWhoAskedIsToldThatTheVersionIsTheLatest) {
    RecordingHooks hooks;
    LoopbackHttpServer server;
    ScopedEnv base("MARQUILLO_UPDATE_BASE_URL", server.Url(kBase));
    server.Set(kBase + QStringLiteral("MQversion.txt"), QByteArray("2.1.2%a.tar.gz%x"));
    QStringList shown;
    // Refers to the local list, so it has to be cleared before the test returns.
    AlertModule::SetResponder([&shown](int, const QString& message, const QString&) {
        shown << message;
        return AlertModule::kActionButton;
    });
    ZRUpdateModule::TestForUpdate(true);
    EXPECT_TRUE(fixtures::WaitUntil([&shown] { return !shown.isEmpty(); }));
    AlertModule::SetResponder({});
    EXPECT_EQ(shown, QStringList{QStringLiteral("You are using the lastest version")});
    // The line is logged only when nobody asked: here the message takes its place, whereas the "up
    // to date" case above, run without a message, expects it in the log.
    EXPECT_FALSE(hooks.log.contains(QStringLiteral("Corvelle : No update needed")));
    EXPECT_EQ(WUpdate2::existing(), nullptr);
}

// A check the user asked for that gets no version file says that the check
// could not be made and why, never that the version is the latest; a check
// of its own says nothing.
TEST(UpdateCheck, ACheckThatGetsNoVersionFileSaysSoToTheUserWhoAsked) {
    RecordingHooks hooks;
    LoopbackHttpServer server; // answers "not found" to every path but those set
    // Arrives with a good status but without the three fields, so this case fails in reading the
    // file and not in fetching it.
    server.Set(QStringLiteral("/UNREADABLE/MQversion.txt"), QByteArray("<html>moved</html>"));
    const int refused = RefusedPort();
    ASSERT_GT(refused, 0);
    // Each reason is compared as a prefix. The first stops at the opening bracket because the
    // detail that follows it is not fixed by this test.
    const struct {
        const char* name;
        QString base;
        const char* reason; // the start of the sentence that names it
    } cases[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1/CORVELLE_UPDATE/").arg(refused),
         "The update server could not be reached ("},
        {"not found", server.Url(kBase),
         "The update server answered 404 instead of sending the version file."},
        {"unreadable", server.Url(QStringLiteral("/UNREADABLE/")),
         "The version file that the update server sent could not be read."},
    };
    for (const auto& c : cases) {
        for (const bool asked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (asked ? " asked" : " not asked"));
            ScopedEnv base("MARQUILLO_UPDATE_BASE_URL", c.base);
            // The hooks outlive all the runs of both loops; without this, the line logged by the
            // previous run would end the wait below at once.
            hooks.log.clear();
            QStringList shown;
            AlertModule::SetResponder([&shown](int, const QString& message, const QString&) {
                shown << message;
                return AlertModule::kActionButton;
            });
            ZRUpdateModule::TestForUpdate(asked);
            // The log line is written whether or not the user asked, so it can mark the end of a
            // check that shows nothing.
            const auto ended = [&hooks] {
                return !hooks.log.filter(QStringLiteral("Update check not made")).isEmpty();
            };
            // A run that was asked for also waits for its message, which may come later than the
            // log line.
            EXPECT_TRUE(
                fixtures::WaitUntil([&] { return ended() && (!asked || !shown.isEmpty()); }));
            // A message the result armed has come once its timer ran.
            EXPECT_TRUE(fixtures::WaitUntil([] {
                return !ZRUpdateModule::TheTimerUpdateMsg ||
                       !ZRUpdateModule::TheTimerUpdateMsg->isActive();
            }));
            // Done before either way out of this pass, because the list that the responder refers
            // to ends with it.
            AlertModule::SetResponder({});
            if (!asked) {
                EXPECT_TRUE(shown.isEmpty());
                continue;
            }
            ASSERT_EQ(shown.size(), 1);
            const QString start = QStringLiteral("Marquillo could not check for an update. ");
            EXPECT_TRUE(shown[0].startsWith(start + QLatin1String(c.reason)))
                << shown[0].toStdString();
            EXPECT_EQ(WUpdate2::existing(), nullptr);
        }
    }
}

// Each way the transfer of the version file can fail is named in its own
// sentence (a server that never answers ends in the transfer's time-out).
TEST(UpdateCheck, TheReasonNamesWhatTheTransferMet) {
    // Cut and TooLarge share one sentence, the same that an unreadable file gets in the test
    // above.
    const struct {
        platform::HttpError error;
        const char* reason;
    } cases[] = {
        {platform::HttpError::TimedOut, "The update server did not answer in time."},
        {platform::HttpError::Cut,
         "The version file that the update server sent could not be read."},
        {platform::HttpError::TooLarge,
         "The version file that the update server sent could not be read."},
        {platform::HttpError::RefusedUrl,
         "The address of the update server is refused: it must use https."},
    };
    for (const auto& c : cases) {
        // A result with nothing but its error set is enough for Reason, so no server is needed and
        // the time-out case does not have to wait for one.
        platform::HttpResult result;
        result.error = c.error;
        EXPECT_EQ(UpdateCheckFailure::Reason(result), QLatin1String(c.reason));
    }
}
