/*
 * Hands each produced file to the command set in the preferences, one after the other. Send has
 * Build turn the settings and the file's path into a program with arguments, logs the command, and
 * lets RunOne start it and wait in a local event loop, so events are still handled meanwhile. The
 * program is started directly, without a shell; the escaped path is only for the log. A failed
 * command is logged and the next file still gets its turn.
 */
#include "tools/LinkCommand.h"

#include "common/ProgramState.h"
#include "platform/QuitSignals.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace LinkCommand {

namespace {

void Log(ProgramState& state, const QString& line) {
    state.WriteCommandLineDebugLog(line);
}

QString ShellError(const QString& output) {
    return QStringLiteral("Corvelle : Shell Error : ") + output.left(kMaxLoggedOutput);
}

// Takes what the process has printed so far: the first kMaxLoggedOutput
// bytes are kept, the rest read and dropped, so that a command that prints
// without end holds no more of the program's memory than that.
void TakeOutput(QProcess& process, QByteArray& kept) {
    char chunk[16 * 1024];
    for (qint64 got; (got = process.read(chunk, sizeof chunk)) > 0;) {
        // With room for 100 bytes and 16384 read, 100 are kept; after that the loop only empties
        // the process's buffer.
        const qint64 room = kMaxLoggedOutput - kept.size();
        if (room > 0)
            kept.append(chunk, static_cast<qsizetype>(std::min(room, got)));
    }
}

// Runs one command to its end; its output when it failed, none when it
// succeeded.
std::optional<QString> RunOne(const Invocation& invocation, const QString& file,
                              const std::function<void(QProcess&, const QString&)>& running) {
    QProcess process;
    process.setProgram(invocation.program);
    process.setArguments(invocation.arguments);
    // Error output joins standard output, so one reader sees both in the order they arrive. With
    // the null device as input, a command that waits for input meets its end at once.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    platform::UnblockQuitSignalsInChild(process);
    QByteArray kept;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { TakeOutput(process, kept); });
    QEventLoop loop;
    // A failed start can be reported while start() is still running, when quitting the loop has no
    // effect yet. Without this flag the loop could then be entered with nothing left to end it.
    bool ended = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    QObject::connect(&process, &QProcess::finished, &loop, end);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // Qt sends no finished signal after a failed start, so that error has to end the wait;
        // after a crash finished still comes.
        if (e == QProcess::FailedToStart)
            end();
    });
    process.start();
    if (running)
        running(process, file);
    // The callback above may have handled events until the process ended, in which case there is
    // nothing to wait for.
    if (!ended && process.state() != QProcess::NotRunning)
        loop.exec();
    // Picks up what arrived after the last read signal.
    TakeOutput(process, kept);
    const QString output = QString::fromLocal8Bit(kept);
    if (process.error() == QProcess::FailedToStart)
        return process.errorString();
    // A crash or a nonzero exit code counts as failure. A command that fails without printing
    // anything is described by Qt's error text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? process.errorString() : output;
    return std::nullopt;
}

} // namespace

std::optional<Invocation> Build(const QString& commandLine, const QString& argumentSetting,
                                const QString& path) {
    Invocation invocation;
    const QFileInfo named(commandLine);
    // A command line that names an executable file as a whole is taken unsplit, so a program path
    // with spaces needs no quotes. Otherwise it is split into words: lpr -P "Front Desk" gives the
    // program lpr and the arguments -P and Front Desk.
    if (named.isFile() && named.isExecutable()) {
        invocation.program = commandLine;
    } else {
        QStringList words = QProcess::splitCommand(commandLine);
        if (words.isEmpty())
            return std::nullopt;
        invocation.program = words.takeFirst();
        invocation.shown = words;
    }
    if (invocation.program.isEmpty())
        return std::nullopt;
    invocation.arguments = invocation.shown + QProcess::splitCommand(argumentSetting);
    // Added after the splitting, so a path with spaces stays one argument, and always last. It is
    // absolute because RunOne changes the working directory.
    invocation.arguments << QFileInfo(path).absoluteFilePath();
    return invocation;
}

QString RenderPath(const QString& path, bool quoted) {
    QString rendered;
    const QString special =
        quoted ? QStringLiteral("\"\\$`") : QStringLiteral(" \t\n\"'\\|&;()<>$`*?[]#~=%!{}");
    for (const QChar c : path) {
        if (special.contains(c))
            rendered += QLatin1Char('\\');
        rendered += c;
    }
    return quoted ? QLatin1Char('"') + rendered + QLatin1Char('"') : rendered;
}

void Send(ProgramState& state, const QStringList& files,
          const std::function<void(QProcess&, const QString&)>& running) {
    for (const QString& file : files) {
        const std::optional<Invocation> invocation =
            Build(state.Pref_CommandLine, state.Pref_CmdLineArguments, file);
        if (!invocation) {
            // An empty command runs nothing: never the produced file itself.
            Log(state, ShellError(QStringLiteral("no command configured")));
            // Ends the whole run, not just this file, so the message is logged once.
            return;
        }
        QStringList shown{invocation->program};
        shown << invocation->shown
              << RenderPath(QFileInfo(file).absoluteFilePath(), state.Pref_LinkCmdUseGuil);
        Log(state, QStringLiteral("Corvelle : Shell Cmd : ") + shown.join(QLatin1Char(' ')));
        if (const std::optional<QString> failure = RunOne(*invocation, file, running))
            Log(state, ShellError(*failure));
    }
}

} // namespace LinkCommand
