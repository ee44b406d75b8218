#pragma once

// The program itself (bin/marquillo beside the test program) run as another
// process in a home folder of the test's own: offscreen, its data and runtime
// folders there, with a database key of the test's.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace programtest {

// bin/marquillo beside the running test program.
QString ProgramPath();

// The environment of a run in `home`: the offscreen platform, the data
// folder and the (private) runtime folder in `home`, and `key` as the
// database key when it is not empty.
QProcessEnvironment Environment(const QString& home, const QByteArray& key = {});

struct Result {
    bool ended = false;   // false: it did not end within the bound and was killed
    bool crashed = false; // ended by a signal
    int exitCode = -1;
    QString err; // what it wrote to stderr
};

// Runs the program with `arguments` and waits for its end, at most
// `boundMs` (a bound against a hang, not a speed figure); in `folder` when
// one is given, else in the test's own working folder.
Result Run(const QStringList& arguments, const QProcessEnvironment& env, int boundMs = 120000,
           const QString& folder = {});

} // namespace programtest
