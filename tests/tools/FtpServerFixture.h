#pragma once

// A local FTP server for the upload tests (tests/tools/ftpd.py on 127.0.0.1,
// user u1), with a certificate of its own made for the test and trusted
// through MARQUILLO_FTP_CA_FILE; started by each test, killed at teardown.

#include "ProgramFixture.h"

#include "tools/LinkModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

inline const QString kFtpPassword = QStringLiteral("s3cr$t");

class FtpServerFixture : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath("root");
        QDir().mkpath(root + "/in");
        cert = dir.filePath("cert.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                  "-keyout", dir.filePath("key.pem"), "-out", cert, "-days", "1"});
        ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        qputenv("MARQUILLO_FTP_CA_FILE", QFile::encodeName(cert));
        qunsetenv("MARQUILLO_FTP_ALLOW_PLAIN");
        app.Pref_FTPUser = "u1";
        app.Pref_FTPPass = kFtpPassword;
        app.Pref_FTPPort = 0;
    }
    void TearDown() override {
        StopServer();
        qunsetenv("MARQUILLO_FTP_CA_FILE");
        qunsetenv("MARQUILLO_FTP_ALLOW_PLAIN");
        LinkModule::ResetModuleState();
        ProgramFixture::TearDown();
    }

    // Starts the server in `mode` (plain, explicit, implicit), taking in at
    // most `limit` bytes a second when not 0, and, when `hold` is not 0,
    // reading no more of an upload past `hold` bytes until Release(); its
    // port.
    int StartServer(const QString& mode, int limit = 0, int hold = 0) {
        const QString portFile = dir.filePath("port-" + mode);
        QFile::remove(portFile);
        release = portFile + ".go";
        QFile::remove(release);
        server.setProgram("/usr/bin/python3");
        server.setArguments({QStringLiteral(MQ_SOURCE_DIR) + "/tests/tools/ftpd.py", root, portFile,
                             mode, cert, dir.filePath("key.pem"), QString::number(limit),
                             QString::number(hold)});
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start();
        EXPECT_TRUE(server.waitForStarted(10000));
        for (int i = 0; i < 200 && !QFileInfo::exists(portFile); ++i)
            QThread::msleep(50);
        QFile file(portFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the server did not start";
        return file.readAll().toInt();
    }
    // The uploads the server holds go on.
    void Release() {
        QFile file(release);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void StopServer() {
        if (server.state() == QProcess::NotRunning)
            return;
        server.kill();
        server.waitForFinished(10000);
    }

    // A file of the run's output folder.
    QString Local(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("out"));
        QFile file(dir.filePath("out/" + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // What the server received under `name`.
    QByteArray Remote(const QString& name) {
        QFile file(root + "/in/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Log() const { return app.AppCommandLineResult.Text(); }

    QTemporaryDir dir;
    QString root, cert, release;
    QProcess server;
};
