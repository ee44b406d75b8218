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
    const QString document = home_.filePath("long.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(document, fixtures::PdfFixtureOfPages(20000)));
    for (const int sig : {SIGTERM, SIGINT}) {
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.setReadChannel(QProcess::StandardError);
        program.start(
            programtest::ProgramPath(),
            {document, QStringLiteral("--t"), QStringLiteral("--d"), QDir(out_).filePath("o.pdf")});
        ASSERT_TRUE(program.waitForStarted(20000));
        // The numbers are taken just before the pages are stamped and
        // written: stop it then.
        QByteArray err;
        while (!err.contains("numbers taken") && program.waitForReadyRead(60000))
            err += program.readAllStandardError();
        ASSERT_TRUE(err.contains("numbers taken")) << err.toStdString();
        ::kill(static_cast<pid_t>(program.processId()), sig);
        // The bound only ends a hang; the run would otherwise go on to write.
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended) << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << sig;
        EXPECT_EQ(LeftInOutput(), QStringList()) << sig;
    }
}
