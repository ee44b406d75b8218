// One instance per user and data folder, seen from outside: bin/marquillo
// started twice on the same private data and runtime folders.

#include "core/ExitCode.h"

#include "PdfFixtures.h"
#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        runtime_ = QDir(home_.path()).filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime_));
        ASSERT_TRUE(QFile::setPermissions(
            runtime_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        pdf_ = QDir(home_.path()).filePath(QStringLiteral("Exhibit.pdf"));
        ASSERT_TRUE(fixtures::WritePdfFixture(pdf_, fixtures::PdfFixtureOfPages(1)));
        pdf_ = QFileInfo(pdf_).canonicalFilePath();
    }

    std::unique_ptr<QProcess> Launch(const QStringList& arguments,
                                     const QString& folder = QString()) const {
        auto program = std::make_unique<QProcess>();
        if (!folder.isEmpty())
            program->setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home_.path()).filePath("data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        env.insert(QStringLiteral("MARQUILLO_DB_KEY"), QStringLiteral("instance-test-key"));
        program->setProcessEnvironment(env);
        program->setReadChannel(QProcess::StandardError);
        program->start(QCoreApplication::applicationDirPath() + QStringLiteral("/marquillo"),
                       arguments);
        EXPECT_TRUE(program->waitForStarted(20000));
        return program;
    }

    // Reads the program's stderr into `err` until it holds `line`.
    static bool WaitForLine(QProcess& program, QByteArray& err, const QString& line) {
        const QByteArray wanted = line.toUtf8();
        while (!err.contains(wanted) && program.waitForReadyRead(60000)) {
            err += program.readAllStandardError();
        }
        return err.contains(wanted);
    }

    // A start that must end by itself: its status and its stderr.
    std::pair<int, QByteArray> Run(const QStringList& arguments,
                                   const QString& folder = QString()) const {
        const std::unique_ptr<QProcess> program = Launch(arguments, folder);
        if (!program->waitForFinished(120000)) {
            program->kill();
            program->waitForFinished();
            ADD_FAILURE() << "the start did not end";
            return {-1, {}};
        }
        return {program->exitCode(), program->readAllStandardError()};
    }

    static void Quit(QProcess& program) {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QString SocketFile() const {
        const QStringList sockets =
            QDir(runtime_).entryList({QStringLiteral("*.socket")}, QDir::System);
        return sockets.size() == 1 ? QDir(runtime_).filePath(sockets[0]) : QString();
    }

    QTemporaryDir home_;
    QString runtime_;
    QString pdf_;
};

TEST_F(Instances, ALaterStartHandsItsDocumentsToTheRunningOneAndEnds) {
    const std::unique_ptr<QProcess> first = Launch({});
    QByteArray err;
    ASSERT_TRUE(WaitForLine(*first, err, QStringLiteral("Corvelle : AppInit Done")));

    const auto [status, secondErr] = Run({pdf_});
    EXPECT_EQ(status, 0) << secondErr.toStdString();
    EXPECT_TRUE(secondErr.contains("Corvelle : documents handed to the running Marquillo"));
    // The later start never opened the database.
    EXPECT_FALSE(secondErr.contains("Corvelle : AppInit Done"));
    EXPECT_TRUE(WaitForLine(*first, err,
                            QStringLiteral("Corvelle : received from another start : ") + pdf_));
    EXPECT_TRUE(WaitForLine(*first, err, QStringLiteral("Corvelle : Doc opened")));

    // A start without documents asks the running one to come forward, and
    // says so.
    const auto [forward, forwardErr] = Run({});
    EXPECT_EQ(forward, 0);
    EXPECT_TRUE(forwardErr.contains("Corvelle : the running Marquillo brought forward"))
        << forwardErr.toStdString();
    EXPECT_FALSE(forwardErr.contains("documents handed"));
    EXPECT_TRUE(WaitForLine(*first, err,
                            QStringLiteral("Corvelle : another start asked for this instance")));

    // A command-line run always runs on its own, on the same database.
    const auto [cli, cliErr] = Run({QStringLiteral("--")});
    EXPECT_EQ(cli, static_cast<int>(ExitCode::NoDocument)) << cliErr.toStdString();
    EXPECT_TRUE(cliErr.contains("Corvelle : AppInit Done"));
    Quit(*first);
}

// The running instance works in a folder of its own: names relative to the
// later start's folder are made absolute by that start, and a start whose
// documents none exist says so and fails.
TEST_F(Instances, RelativeNamesOfALaterStartInAnotherFolderAreOpened) {
    const QDir folder(QDir(home_.path()).filePath(QStringLiteral("case")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("sub")));
    const QStringList names = {QStringLiteral("file.pdf"), QStringLiteral("./other.pdf"),
                               QStringLiteral("sub/file.pdf")};
    for (const QString& name : names)
        ASSERT_TRUE(
            fixtures::WritePdfFixture(folder.filePath(name), fixtures::PdfFixtureOfPages(1)));
    const std::unique_ptr<QProcess> first = Launch({}, home_.path());
    QByteArray err;
    ASSERT_TRUE(WaitForLine(*first, err, QStringLiteral("Corvelle : AppInit Done")));

    const auto [status, secondErr] = Run(names, folder.path());
    EXPECT_EQ(status, 0) << secondErr.toStdString();
    EXPECT_FALSE(secondErr.contains("not an existing file")) << secondErr.toStdString();
    for (const QString& name : names) {
        const QString path = QFileInfo(folder.filePath(name)).canonicalFilePath();
        EXPECT_TRUE(WaitForLine(*first, err,
                                QStringLiteral("Corvelle : received from another start : ") + path))
            << name.toStdString();
    }

    const auto [missing, missingErr] = Run({QStringLiteral("missing.pdf")}, folder.path());
    EXPECT_EQ(missing, static_cast<int>(ExitCode::DocumentUnreadable));
    const QString canonicalFolder = QFileInfo(folder.path()).canonicalFilePath();
    EXPECT_TRUE(missingErr.contains(
        ("Corvelle : not an existing file : " + canonicalFolder + "/missing.pdf").toUtf8()))
        << missingErr.toStdString();
    EXPECT_TRUE(missingErr.contains("Corvelle : nothing was opened"));
    Quit(*first);
}

TEST_F(Instances, AMalformedMessageIsIgnored) {
    const std::unique_ptr<QProcess> first = Launch({});
    QByteArray err;
    ASSERT_TRUE(WaitForLine(*first, err, QStringLiteral("Corvelle : AppInit Done")));
    const QString socket = SocketFile();
    ASSERT_FALSE(socket.isEmpty());
    for (const QByteArray& message :
         {QByteArrayLiteral("open /etc/passwd\n"), QByteArrayLiteral("MQOPEN1 \x7f\xff\xff\xff")}) {
        QLocalSocket peer;
        peer.connectToServer(socket);
        ASSERT_TRUE(peer.waitForConnected(20000));
        peer.write(message);
        ASSERT_TRUE(peer.waitForBytesWritten(20000));
        peer.waitForDisconnected(60000); // the running instance drops it
        ASSERT_TRUE(WaitForLine(*first, err,
                                QStringLiteral("Corvelle : ignored a message from another start")));
        err.clear();
    }
    EXPECT_FALSE(err.contains("received from another start"));
    // It still takes documents afterwards.
    EXPECT_EQ(Run({pdf_}).first, 0);
    EXPECT_TRUE(WaitForLine(*first, err,
                            QStringLiteral("Corvelle : received from another start : ") + pdf_));
    Quit(*first);
}

// An instance that ended abruptly leaves its socket file and lock behind; the
// next start takes them over and runs itself.
TEST_F(Instances, AStartAfterAnAbruptEndTakesOver) {
    const std::unique_ptr<QProcess> first = Launch({});
    QByteArray err;
    ASSERT_TRUE(WaitForLine(*first, err, QStringLiteral("Corvelle : AppInit Done")));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(60000));
    ASSERT_FALSE(SocketFile().isEmpty());

    const std::unique_ptr<QProcess> next = Launch({pdf_});
    QByteArray nextErr;
    ASSERT_TRUE(WaitForLine(*next, nextErr, QStringLiteral("Corvelle : AppInit Done")));
    EXPECT_TRUE(WaitForLine(*next, nextErr, QStringLiteral("Corvelle : Doc opened")));
    EXPECT_EQ(Run({pdf_}).first, 0); // and it is now the one that takes documents
    Quit(*next);
}

// On Linux a program without a window cannot be reached: once its last
// window has closed, it ends as File > Quit ends it, with status 0, and a
// later start runs on its own.
TEST_F(Instances, TheProgramEndsWithItsLastWindow) {
#ifdef NDEBUG
    GTEST_SKIP() << "the window is closed by a switch of debug builds";
#endif
    std::unique_ptr<QProcess> program;
    {
        const testsupport::ScopedEnv close("MARQUILLO_TEST_CLOSE_SHOWN_DOCUMENT",
                                           QStringLiteral("1"));
        program = Launch({pdf_});
    }
    QByteArray err;
    EXPECT_TRUE(WaitForLine(*program, err, QStringLiteral("Corvelle : Doc opened")));
    const bool ended = program->waitForFinished(120000);
    err += program->readAllStandardError();
    if (!ended) {
        program->kill();
        program->waitForFinished();
    }
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(err.contains("Corvelle : the last window closed")) << err.toStdString();
    EXPECT_TRUE(err.contains("Corvelle : Close ")) << err.toStdString();

    const std::unique_ptr<QProcess> next = Launch({pdf_});
    QByteArray nextErr;
    EXPECT_TRUE(WaitForLine(*next, nextErr, QStringLiteral("Corvelle : Doc opened")));
    EXPECT_FALSE(nextErr.contains("handed to the running Marquillo"));
    Quit(*next);
}

} // namespace
