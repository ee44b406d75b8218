// Downloads over HTTP: the answers that must fail (an error status, a body
// cut short, a trickle, a redirect, a body over the cap), the addresses that
// are refused before any request, files that are complete or absent, and
// https with a certificate that is trusted only through the CA file given.

#include "platform/net/HttpTransfer.h"
#include "LoopbackHttpServer.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::HttpError;
using testsupport::LoopbackHttpServer;

namespace {

// The default cap of 4096 lies between the bodies used below: 2000 bytes fit, 5000 do not. The
// low-speed pair is kept small so that a trickling answer need not use up the whole 20 seconds.
platform::HttpRequest Request(const QString& url, qint64 maxBytes = 4096) {
    platform::HttpRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.timeoutSecs = 20;
    request.lowSpeedBytes = 100;
    request.lowSpeedSecs = 1;
    return request;
}

} // namespace

// The cut and trickled bodies are well under the cap, so their errors can only come from the way
// they are sent. A 204 with no body counts as success.
TEST(HttpTransfer, AnswersOtherThanACompleteSmallBodyFail) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        HttpError expected;
    };
    const Case cases[] = {
        {"ok", {200, "2.1.3%a.tar.gz%x"}, HttpError::None},
        {"not found", {404, "<html>missing</html>"}, HttpError::Status},
        {"server error", {500, "<html>oops</html>"}, HttpError::Status},
        {"no content status", {204, ""}, HttpError::None},
        {"cut", {200, QByteArray(2000, 'a'), LoopbackHttpServer::Behaviour::Cut}, HttpError::Cut},
        {"trickle",
         {200, QByteArray(200, 'a'), LoopbackHttpServer::Behaviour::Trickle},
         HttpError::TimedOut},
        {"too large", {200, QByteArray(5000, 'a')}, HttpError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so no answer carries over from the one before.
        LoopbackHttpServer server;
        server.Set(QStringLiteral("/f"), c.answer);
        const platform::HttpResult result =
            platform::HttpGet(Request(server.Url(QStringLiteral("/f"))));
        EXPECT_EQ(result.error, c.expected) << result.message.toStdString();
        // On failure the body must be empty even where bytes did arrive, as in the cut and
        // oversized rows; a caller never sees part of an answer.
        if (c.expected == HttpError::None)
            EXPECT_EQ(result.body, c.answer.body);
        else
            EXPECT_TRUE(result.body.isEmpty()); // an error page is never a body
    }
}

TEST(HttpTransfer, ARedirectIsNotFollowed) {
    LoopbackHttpServer server;
    server.Set(QStringLiteral("/new"), QByteArray("moved here"));
    // For a redirect, the answer's body field carries the address to send the client to.
    server.Set(QStringLiteral("/old"), {302, server.Url(QStringLiteral("/new")).toUtf8(),
                                        LoopbackHttpServer::Behaviour::Redirect});
    const platform::HttpResult result =
        platform::HttpGet(Request(server.Url(QStringLiteral("/old"))));
    EXPECT_EQ(result.error, HttpError::Status);
    EXPECT_EQ(result.status, 302);
    // The server's own list is the proof: had the client gone on, "/new" would stand in it as
    // well.
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/old")});
}

// Plain http is accepted for loopback hosts only, https for any host, and other schemes are
// refused even on loopback. The refused http hosts are reserved for documentation and testing, so
// a request made by mistake would reach nobody.
TEST(HttpTransfer, AddressesOtherThanHttpsOrLoopbackHttpMakeNoRequest) {
    const char* refused[] = {"http://192.0.2.1/CORVELLE_UPDATE/MQversion.txt",
                             "http://example.invalid/x",
                             "ftp://127.0.0.1/x",
                             "file:///etc/passwd",
                             "not an address",
                             ""};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(platform::HttpUrlAllowed(QString::fromLatin1(url)));
        // HttpGet applies the rule itself; a caller that skips HttpUrlAllowed still gets
        // RefusedUrl and not a connection error.
        EXPECT_EQ(platform::HttpGet(Request(QString::fromLatin1(url))).error,
                  HttpError::RefusedUrl);
    }
    const char* allowed[] = {"https://updates.example.com/CORVELLE_UPDATE/",
                             "http://127.0.0.1:8080/x", "http://localhost/x", "http://[::1]:80/x"};
    // Only the rule is asked here, since nothing is set up to answer at these addresses.
    for (const char* url : allowed)
        EXPECT_TRUE(platform::HttpUrlAllowed(QString::fromLatin1(url))) << url;
}

TEST(HttpTransfer, AFileDownloadIsCompleteOrAbsent) {
    QTemporaryDir folder;
    LoopbackHttpServer server;
    const QByteArray body(3000, 'z');
    // These calls use a cap of 8000, so 3000 bytes pass and the 9000 of "/big" do not.
    server.Set(QStringLiteral("/good"), body);
    server.Set(QStringLiteral("/cut"), {200, body, LoopbackHttpServer::Behaviour::Cut});
    server.Set(QStringLiteral("/big"), QByteArray(9000, 'b'));
    qint64 lastReceived = 0;
    const QString good = folder.filePath(QStringLiteral("good"));
    const auto ok =
        platform::HttpGetToFile(Request(server.Url(QStringLiteral("/good")), 8000), good,
                                [&](qint64 received, qint64) { lastReceived = received; });
    EXPECT_TRUE(ok.ok()) << ok.message.toStdString();
    EXPECT_EQ(testsupport::ReadFile(good), body);
    // The last progress call has to give the full size, or a progress display would stop short of
    // the end.
    EXPECT_EQ(lastReceived, body.size());
    // The finished file is readable by neither the group nor others.
    EXPECT_EQ(QFile(good).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    // "/missing" was never set on the server. All three rows use the same target name, so each
    // failure must leave it free for the next.
    for (const char* path : {"/cut", "/big", "/missing"}) {
        SCOPED_TRACE(path);
        const QString target = folder.filePath(QStringLiteral("partial"));
        const auto failed =
            platform::HttpGetToFile(Request(server.Url(QString::fromLatin1(path)), 8000), target);
        EXPECT_FALSE(failed.ok());
        EXPECT_FALSE(QFile::exists(target)); // no partial file is left behind
    }
    // An existing file is never written over.
    const auto again =
        platform::HttpGetToFile(Request(server.Url(QStringLiteral("/good")), 8000), good);
    EXPECT_EQ(again.error, HttpError::File);
    EXPECT_EQ(testsupport::ReadFile(good), body);
}

TEST(HttpTransfer, HttpsTrustsACertificateOnlyThroughTheCaFile) {
    QTemporaryDir folder;
    // The served files get a subfolder of their own, which keeps the certificate files in the
    // parent out of what the server hands out.
    const QString served = folder.filePath(QStringLiteral("srv"));
    ASSERT_TRUE(QDir().mkpath(served));
    QFile file(QDir(served).filePath(QStringLiteral("MQversion.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2.1.3%a.tar.gz%x\n");
    // Closing writes the buffered text to disk before the server reads the file.
    file.close();
    ASSERT_TRUE(testsupport::MakeLoopbackCertificate(folder.path()));
    testsupport::PythonHttpServer server(served, folder.path());
    ASSERT_TRUE(server.IsRunning());

    platform::HttpRequest request = Request(server.Url(QStringLiteral("/MQversion.txt")));
    const auto untrusted = platform::HttpGet(request);
    // With no CA file the transfer fails as a connection error, before any HTTP status exists.
    EXPECT_EQ(untrusted.error, HttpError::Connection) << untrusted.message.toStdString();

    // The same request is sent again with only this field changed, so the success below can come
    // from nothing else.
    request.caFile = folder.filePath(QStringLiteral("cert.pem"));
    const auto trusted = platform::HttpGet(request);
    EXPECT_TRUE(trusted.ok()) << trusted.message.toStdString();
    EXPECT_EQ(trusted.body, QByteArray("2.1.3%a.tar.gz%x\n"));
}
