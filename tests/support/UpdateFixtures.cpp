/*
 * Runs openssl and a Python web server as child processes for tests. Keys, signatures and
 * certificates go through RunTool, which blocks until the tool ends, while a PythonHttpServer
 * keeps its process for as long as the object lives. For TLS, MakeLoopbackCertificate has to fill
 * the certificate folder before the server is constructed on it. The server's port is read from
 * its standard output, its request log from standard error.
 */
#include "UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// True only when the tool started, ended within 60 seconds and exited with code 0. `output` is
// also filled when the exit code is another one, but left untouched after a failed start or a
// timeout.
bool RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {},
             QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    process.write(input);
    // The end of input lets a tool that reads it to the end finish instead of waiting for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// With "-c" Python puts the arguments after the script from sys.argv[1] on: folder, certificate,
// key. The printed line has the form of http.server's own, so one pattern finds the port of either
// server.
constexpr const char* kTlsServer = R"PY(
import functools, http.server, ssl, sys
folder, cert, key = sys.argv[1:4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.HTTPServer(('127.0.0.1', 0), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print('Serving HTTPS on 127.0.0.1 port %d' % server.server_address[1], flush=True)
server.serve_forever()
)PY";

} // namespace

QString TestPrivateKeyPath() {
    // MQ_TEST_DATA must be a string literal macro, as it is joined to the file name at compile
    // time.
    return QStringLiteral(MQ_TEST_DATA "/update-test-key.pem");
}

QString TestPublicKeyPath() {
    return QStringLiteral(MQ_TEST_DATA "/update-test-key.pub");
}

QString MakeEd25519Key(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    return RunTool(QStringLiteral("openssl"),
                   {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                    QStringLiteral("ed25519"), QStringLiteral("-out"), path})
               ? path
               : QString();
}

// Input and signature pass through files in a scratch folder, which is removed on return. An empty
// result stands for any failure, from writing the input to reading the signature.
QByteArray SignEd25519(const QByteArray& bytes, const QString& keyPath) {
    QTemporaryDir scratch;
    const QString input = scratch.filePath(QStringLiteral("in"));
    const QString output = scratch.filePath(QStringLiteral("sig"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing flushes the buffered bytes, so that openssl signs the whole input.
    file.close();
    if (!RunTool(QStringLiteral("openssl"),
                 {QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                  QStringLiteral("-inkey"), keyPath, QStringLiteral("-in"), input,
                  QStringLiteral("-out"), output}))
        return {};
    QFile signature(output);
    return signature.open(QIODevice::ReadOnly) ? signature.readAll() : QByteArray();
}

bool MakeLoopbackCertificate(const QString& folder) {
    const QDir dir(folder);
    // "-nodes" leaves the key unencrypted, so the server loads it without a passphrase. The
    // subjectAltName entry is needed because clients match an IP address against it rather than
    // against the common name.
    return RunTool(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                    QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                    QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem"))});
}

PythonHttpServer::PythonHttpServer(const QString& folder, const QString& certificateFolder)
    : process_(std::make_unique<QProcess>()), tls_(!certificateFolder.isEmpty()) {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (tls_) {
        const QDir certs(certificateFolder);
        process_->start(python,
                        {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(kTlsServer),
                         folder, certs.filePath(QStringLiteral("cert.pem")),
                         certs.filePath(QStringLiteral("key.pem"))});
    } else {
        // Port 0 lets the system pick a free port. "-u" turns off buffering: the line that names
        // the port would otherwise stay in Python's buffer, since its output is a pipe.
        process_->start(python,
                        {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                         QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--directory"), folder});
    }
    // On this return, or when no port is found below, port_ stays 0 and IsRunning is false.
    if (!process_->waitForStarted(10000))
        return;
    // The first line names the port: "Serving HTTP on 127.0.0.1 port N ...".
    static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
    QByteArray firstLine;
    // The line may arrive in pieces, so they are joined up to the newline; the 10 seconds apply to
    // each wait. A line with "port 43125" gives port_ 43125.
    while (!firstLine.contains('\n') && process_->waitForReadyRead(10000))
        firstLine += process_->readAllStandardOutput();
    const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(firstLine));
    if (match.hasMatch())
        port_ = match.captured(1).toInt();
}

PythonHttpServer::~PythonHttpServer() {
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
}

QString PythonHttpServer::Url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port_)
        .arg(path);
}

QString PythonHttpServer::Log() {
    // The server writes a line per request as it answers: take what came.
    process_->waitForReadyRead(300);
    // Reading empties the process's buffer, so log_ keeps the earlier lines for later calls.
    log_ += QString::fromUtf8(process_->readAllStandardError());
    return log_;
}

} // namespace testsupport
