// The user's command of the external link: the program and its arguments as
// a list, the file's path the last argument whatever it holds, never a shell;
// failures logged and the next file run; an empty command runs nothing.

#include "ProgramFixture.h"

#include "document/DocumentsList.h"
#include "platform/Folders.h"
#include "tools/LinkCommand.h"
#include "tools/LinkSteps.h"
#include "tools/StampSplitRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class LinkCommandTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        record = dir.filePath("argv.bin");
        // The recorder sits in a folder with a blank, as a program chosen in
        // the preferences may.
        QDir(dir.path()).mkpath("My Tool");
        recorder = dir.filePath("My Tool/record");
        // The script writes each argument followed by a NUL and ends each run with a newline. NUL
        // cannot occur inside an argument, so blanks and quotes come back exactly. It appends, so
        // several runs gather in one record until a test removes it.
        WriteScript(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '" +
                                  record.toUtf8() + "'\nprintf '\\n' >> '" + record.toUtf8() +
                                  "'\n");
        out = dir.filePath("out");
        QDir().mkpath(out);
    }

    // ASSERT_TRUE leaves the function without a value, so a helper that uses it has to return
    // void.
    static void WriteScript(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes the text out and gives up the write handle, both of which must happen
        // before the script can be run.
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // Makes a small file in the output folder and gives its full path, the form in which files are
    // handed to the command.
    QString Produced(const QString& name) {
        QFile file(QDir(out).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        return file.fileName();
    }

    // Each run's arguments, as the recorder received them.
    std::vector<QStringList> Recorded() const {
        QFile file(record);
        std::vector<QStringList> runs;
        // No record means that the recorder never ran, which is told as an empty list and not as a
        // failure.
        if (!file.open(QIODevice::ReadOnly))
            return runs;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The newline after the last run leaves an empty piece at the end. A run without any
            // argument would be skipped here too, so the tests pass at least one.
            if (line.isEmpty())
                continue;
            QStringList args;
            // "--mode", NUL, "x", NUL splits into "--mode", "x" and an empty piece. Only that last
            // piece is dropped, so an empty argument in the middle would be kept.
            for (const QByteArray& arg : line.split('\0'))
                args << QString::fromUtf8(arg);
            args.removeLast(); // after the last NUL
            runs.push_back(args);
        }
        return runs;
    }

    QStringList LogLines() const { return app.AppCommandLineResult.Text().split("\r\n"); }

    QTemporaryDir dir;
    QString record, recorder, out;
};

} // namespace

TEST_F(LinkCommandTest, EveryPathArrivesAsOneArgumentUnchangedAndNothingElseRuns) {
    // This output file is itself an executable script. If it were run instead of being passed on,
    // it would leave RAN in the test's folder, whatever the working directory.
    WriteScript(QDir(out).filePath("run.pdf"),
                "#!/bin/sh\ntouch '" + dir.filePath("RAN").toUtf8() + "'\n");
    const QStringList names = {"a b.pdf",       "q\"u'o.pdf", "$(touch P).pdf",
                               "x;touch R.pdf", "-rf.pdf",    "run.pdf"};
    QStringList files;
    for (const QString& name : names)
        files << (name == "run.pdf" ? QDir(out).filePath(name) : Produced(name));
    app.Pref_CommandLine = recorder;
    // The quotes group two words and are then removed, so the program receives "two words" as one
    // argument.
    app.Pref_CmdLineArguments = "--flag \"two words\"";
    // The quoting preference may change how the log shows a path but not what the program
    // receives, so both rounds expect the same arguments.
    for (const bool quoted : {false, true}) {
        // The recorder appends, so without this the second round would count the first round's
        // runs as well.
        QFile::remove(record);
        app.Pref_LinkCmdUseGuil = quoted;
        LinkCommand::Send(app, files);
        const auto runs = Recorded();
        // Each file has a run of its own. The sizes must agree before the loop below uses one
        // index for both lists.
        ASSERT_EQ(runs.size(), files.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i], (QStringList{"--flag", "two words", files[i]}))
                << files[i].toStdString();
    }
    for (const char* made : {"P", "R", "RAN"}) {
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(made))) << made;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(made))) << made;
    }
    EXPECT_FALSE(app.AppCommandLineResult.Text().contains("Shell Error"));
}

TEST_F(LinkCommandTest, ACommandOfWordsGivesItsProgramThenItsWordsAndTheLogShowsThePath) {
    const QString tool = dir.filePath("rec");
    QFile::copy(recorder, tool);
    // Reading is needed besides executing, because the shell named in the script's first line has
    // to open the file.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    // The program stands in quotes and words follow it. The first word after unquoting is the
    // program and the rest come before the file's path. The log lines below show the program
    // without its quotes.
    app.Pref_CommandLine = "\"" + tool + "\" --mode x";
    app.Pref_CmdLineArguments = QString();
    const QString file = Produced("a b$c.pdf");
    // The same file is sent in both modes, giving two runs with equal arguments but two different
    // log lines.
    app.Pref_LinkCmdUseGuil = false;
    LinkCommand::Send(app, {file});
    app.Pref_LinkCmdUseGuil = true;
    LinkCommand::Send(app, {file});
    const auto runs = Recorded();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (QStringList{"--mode", "x", file}));
    EXPECT_EQ(runs[1], runs[0]);
    const QString escaped = QString(file).replace(" ", "\\ ").replace("$", "\\$");
    EXPECT_TRUE(LogLines().contains("Corvelle : Shell Cmd : " + tool + " --mode x " + escaped));
    // Inside double quotes a blank needs no escape but "$" still does, so the name ends as a
    // b\$c.pdf before the closing quote.
    const QString quoted = "\"" + QString(file).replace("$", "\\$") + "\"";
    EXPECT_TRUE(LogLines().contains("Corvelle : Shell Cmd : " + tool + " --mode x " + quoted));
}

TEST_F(LinkCommandTest, FailuresAreLoggedWithTheirOutputAndTheNextFileStillRuns) {
    const QString failing = dir.filePath("fail");
    // The message goes to standard output, and the exit code of 3 is what makes the run a failure
    // whose output is logged.
    WriteScript(failing, "#!/bin/sh\necho \"cannot take $1\"\nexit 3\n");
    const QStringList files = {Produced("one.pdf"), Produced("two.pdf")};
    // Only the start of the first error is compared, so the missing program's line may go on with
    // any reason after the prefix.
    const struct {
        QString command;
        QString logged;
    } cases[] = {
        {failing, "Corvelle : Shell Error : cannot take " + files[0]},
        {dir.filePath("missing-program"), "Corvelle : Shell Error : "},
        {"", "Corvelle : Shell Error : no command configured"},
    };
    for (const auto& c : cases) {
        app.AppCommandLineResult.Clear();
        app.Pref_CommandLine = c.command;
        LinkCommand::Send(app, files);
        const QStringList errors = LogLines().filter("Shell Error");
        // value(0) gives an empty string when nothing was logged, so the check fails instead of
        // reading past the end.
        EXPECT_TRUE(errors.value(0).startsWith(c.logged)) << errors.join('|').toStdString();
        // Without a command one error stands for the whole list and no "Shell Cmd" line is logged.
        // In the other cases both files are tried, so each gives one command line and one error.
        EXPECT_EQ(errors.size(), c.command.isEmpty() ? 1 : 2) << "the next file runs all the same";
        EXPECT_EQ(LogLines().filter("Shell Cmd").size(), c.command.isEmpty() ? 0 : 2);
    }
}

// A command that prints far more than is logged: the first 64 KiB are kept
// for the log, the rest is read as it comes and dropped, so that it never
// waits in the program's memory.
TEST_F(LinkCommandTest, OnlyTheFirst64KiBOfALongOutputAreKeptAndTheRestIsNotHeld) {
    const QString chatty = dir.filePath("chatty");
    // 20000000 characters are printed against the 65536 that are kept. The exit code of 1 is
    // needed for the output to be logged at all.
    WriteScript(chatty, "#!/bin/sh\nhead -c 20000000 /dev/zero | tr '\\0' x\nexit 1\n");
    app.Pref_CommandLine = chatty;
    qint64 mostWaiting = 0;
    qint64 arrivals = 0;
    LinkCommand::Send(app, {Produced("one.pdf")}, [&](QProcess& process, const QString&) {
        // Told after the program's own reader, whenever output arrives.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
            // Counted because mostWaiting would also stay 0 if the signal never came.
            ++arrivals;
            mostWaiting = std::max(mostWaiting, process.bytesAvailable());
        });
    });
    const QStringList errors = LogLines().filter("Shell Error");
    ASSERT_EQ(errors.size(), 1);
    const QString output = errors[0].mid(QStringLiteral("Corvelle : Shell Error : ").size());
    // Compared whole: exactly the kept number of characters, with nothing added to say that the
    // rest was dropped.
    EXPECT_EQ(output, QString(LinkCommand::kMaxLoggedOutput, QLatin1Char('x')));
    EXPECT_GT(arrivals, 0);
    // Zero at every arrival means that the reader connected earlier had already emptied the
    // process's buffer each time.
    EXPECT_EQ(mostWaiting, 0);
}

TEST_F(LinkCommandTest, TheProgramsStepsSendTheTickedNamesToTheCommand) {
    LinkSteps steps(app);
    app.Pref_CommandLine = recorder;
    // The package of the documents list is a folder: it goes to the command.
    const QString file = QDir(out).filePath("Documents List.rtfd");
    // A folder is enough for the command, which only passes the path on, whereas the upload logs
    // such an entry as a folder and does not send it.
    QDir().mkpath(file);
    steps.CmdSend({file});
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0], QStringList{file});

    // With the template in package form, the names list names the package.
    QDir(platform::DataFolder()).mkpath("Documents List.rtfd");
    // In the test's app the list called messages hides the base class's function of that name, so
    // the cast is needed to call the function.
    EXPECT_EQ(DocumentsList::TemplateFileName(static_cast<ProgramState&>(app).messages()),
              "Documents List.rtfd");
    // With the RTF list as the only choice made, the names contain that one entry and nothing from
    // the other outputs.
    StampSplitRun::Choices choices;
    choices.lists.rtf = true;
    EXPECT_EQ(StampSplitRun::OutputNames(app, choices), QStringList{"Documents List.rtfd"});
}

TEST(LinkCommandPaths, RenderedForTheLogInBothModes) {
    // The escaped form puts a backslash before blanks, both kinds of quote, "$", backquotes and
    // parentheses. The quoted form wraps the path in double quotes and escapes only what keeps its
    // meaning there: the double quote, "$" and the backquote.
    const struct {
        QString path;
        QString escaped, quoted;
    } cases[] = {
        {"/a b/c.pdf", "/a\\ b/c.pdf", "\"/a b/c.pdf\""},
        {"/q\"u'o.pdf", "/q\\\"u\\'o.pdf", "\"/q\\\"u'o.pdf\""},
        {"/$(x)`y`.pdf", "/\\$\\(x\\)\\`y\\`.pdf", "\"/\\$(x)\\`y\\`.pdf\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkCommand::RenderPath(c.path, false), c.escaped);
        EXPECT_EQ(LinkCommand::RenderPath(c.path, true), c.quoted);
    }
    // Nothing is built without a program: arguments and a file do not make a command by
    // themselves, and blanks alone count as empty.
    EXPECT_FALSE(LinkCommand::Build("", "x", "/f.pdf"));
    EXPECT_FALSE(LinkCommand::Build("   ", "x", "/f.pdf"));
}
