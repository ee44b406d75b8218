/*
 * Runs the program as a child process and reports how it ended: Environment builds the variables,
 * and Run passes them on and blocks until the child exits or its time is up.
 */
#include "ProgramProcess.h"

#include <QCoreApplication>
#include <QProcess>

namespace programtest {

QString ProgramPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marquillo");
}

QProcessEnvironment Environment(const QString& home, const QByteArray& key) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    // An interface start listens in the runtime folder: a private one.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // With an empty key, a value already in the copied system environment stays.
    if (!key.isEmpty())
        env.insert(QStringLiteral("MARQUILLO_DB_KEY"), QString::fromLatin1(key));
    return env;
}

Result Run(const QStringList& arguments, const QProcessEnvironment& env, int boundMs,
           const QString& folder) {
    QProcess program;
    program.setProcessEnvironment(env);
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    program.start(ProgramPath(), arguments);
    Result result;
    // Two bounds in turn: 20 s to start, then boundMs to finish. If either fails, the result keeps
    // ended false and exitCode -1, without the stderr text.
    if (!program.waitForStarted(20000) || !program.waitForFinished(boundMs)) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    result.ended = true;
    // Read crashed first: exitCode means something only after a normal exit.
    result.crashed = program.exitStatus() != QProcess::NormalExit;
    result.exitCode = program.exitCode();
    result.err = QString::fromUtf8(program.readAllStandardError());
    return result;
}

} // namespace programtest
