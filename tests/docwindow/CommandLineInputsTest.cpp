// The program run from the command line on what is no document to read, and
// stopped by the system half-way: it ends at once, and leaves nothing.

#include "PdfFixtures.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

const QByteArray kKey = QByteArrayLiteral("command-line-inputs-key");

class CommandLineInputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        out_ = home_.filePath("out");
        ASSERT_TRUE(QDir().mkdir(out_));
    }
    QProcessEnvironment Environment() const { return programtest::Environment(home_.path(), kKey); }
    // Everything in the output folder, hidden files included.
    QStringList LeftInOutput() const {
        return QDir(out_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
    }

    // Starts a run that stamps a 20,000-page document and waits until it has
    // taken its numbers, just before the pages are stamped and written.
    void StartLongRun(QProcess& program) {
        const QString document = home_.filePath("long.pdf");
        if (!QFile::exists(document)) {
            ASSERT_TRUE(fixtures::WritePdfFixture(document, fixtures::PdfFixtureOfPages(20000)));
        }
        program.setProcessEnvironment(Environment());
        program.setReadChannel(QProcess::StandardError);
        program.start(
            programtest::ProgramPath(),
            {document, QStringLiteral("--t"), QStringLiteral("--d"), QDir(out_).filePath("o.pdf")});
        ASSERT_TRUE(program.waitForStarted(20000));
        QByteArray err;
        while (!err.contains("numbers taken") && program.waitForReadyRead(60000))
            err += program.readAllStandardError();
        ASSERT_TRUE(err.contains("numbers taken")) << err.toStdString();
    }
    // Stops the run with `sig`: it ends as a killed one and leaves nothing.
    void StopAndExpectNothingLeft(QProcess& program, int sig) {
        ::kill(static_cast<pid_t>(program.processId()), sig);
        // The bound only ends a hang; the run would otherwise go on to write.
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << sig;
        EXPECT_EQ(LeftInOutput(), QStringList()) << sig;
    }

    QTemporaryDir home_;
    QString out_;
};

} // namespace

// A pipe would be waited on for ever, /dev/zero read until memory runs out.
TEST_F(CommandLineInputs, APipeOrADeviceAsTheDocumentIsRefusedAtOnce) {
    const QString pipe = home_.filePath("x.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = home_.filePath("z.pdf");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& document : {pipe, zero}) {
        const QString target = QDir(out_).filePath("o.pdf");
        // The bound only ends a hang; a sound run ends long before.
        const programtest::Result run = programtest::Run(
            {document, QStringLiteral("--t"), QStringLiteral("--d"), target}, Environment(), 60000);
        ASSERT_TRUE(run.ended) << document.toStdString();
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::DocumentUnreadable));
        EXPECT_TRUE(run.err.contains("it is not a regular file")) << run.err.toStdString();
        EXPECT_TRUE(LeftInOutput().isEmpty());
    }
}

// A run stopped while it stamps a long document ends as a killed one: no
// output, not even in part, and no temporary file beside it.
TEST_F(CommandLineInputs, ARunStoppedHalfWayLeavesNoOutputAndNoTemporaryFile) {
    for (const int sig : {SIGTERM, SIGINT}) {
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(StartLongRun(program));
        ASSERT_NO_FATAL_FAILURE(StopAndExpectNothingLeft(program, sig));
    }
}

// Every thread of a run blocks SIGTERM, SIGINT and SIGHUP (its own, Qt's, the
// libraries' pools): only the thread that writes handles them, so that the
// undo of a replace never runs beside the step it undoes. Stopped so, it
// ends at once and leaves nothing.
TEST_F(CommandLineInputs, EveryThreadOfARunBlocksTheQuitSignals) {
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(StartLongRun(program));
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(program.processId()));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    constexpr quint64 kQuit = (1u << (SIGTERM - 1)) | (1u << (SIGINT - 1)) | (1u << (SIGHUP - 1));
    EXPECT_GE(threads.size(), 2);
    for (const QString& thread : threads) {
        QFile status(tasks.filePath(thread + QStringLiteral("/status")));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly)) << thread.toStdString();
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("SigBlk:");
        ASSERT_GE(at, 0);
        const quint64 blocked =
            text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
        EXPECT_EQ(blocked & kQuit, kQuit) << thread.toStdString() << ": " << text.toStdString();
    }
    StopAndExpectNothingLeft(program, SIGHUP);
}
