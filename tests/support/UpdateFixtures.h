#pragma once

// Fixtures of the update tests: signing with the committed test key (or a
// key made on the spot) through the openssl tool, a self-signed certificate
// for 127.0.0.1, and Debian's python web server, plain or wrapped in TLS,
// started as a process of the test and always stopped with it.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

namespace testsupport {

// The committed test key pair (test-only: never trusted by a release).
QString TestPrivateKeyPath();
QString TestPublicKeyPath();

// A new Ed25519 private key in `folder`; its path.
QString MakeEd25519Key(const QString& folder, const QString& name);

// The raw 64-byte Ed25519 signature of `bytes` with the private key at
// `keyPath`; empty when openssl failed.
QByteArray SignEd25519(const QByteArray& bytes, const QString& keyPath);

// A self-signed certificate for 127.0.0.1 and its key, written in `folder`
// as cert.pem and key.pem. False when openssl failed.
bool MakeLoopbackCertificate(const QString& folder);

// /usr/bin/python3's web server serving `folder` on 127.0.0.1 (a port of its
// choosing), with TLS when a certificate folder is given. The destructor
// stops it: terminate, wait, kill.
class PythonHttpServer {
public:
    explicit PythonHttpServer(const QString& folder, const QString& certificateFolder = {});
    ~PythonHttpServer();
    PythonHttpServer(const PythonHttpServer&) = delete;
    PythonHttpServer& operator=(const PythonHttpServer&) = delete;

    bool IsRunning() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http(s)://127.0.0.1:<port>" followed by `path`.
    QString Url(const QString& path) const;
    // What the server wrote to stderr so far (one line per request).
    QString Log();

private:
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    bool tls_ = false;
    QString log_;
};

} // namespace testsupport
