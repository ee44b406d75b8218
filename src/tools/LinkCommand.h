#pragma once

// The user's command of the external link, run once per file handed over.
// It is never a shell line: the program and its arguments go to the system
// as a list, so that no character of a file name (blanks, quotes, "$(…)",
// ";", a leading "-") is read as anything but itself, and no produced file
// is ever run.
//
// The program is the command setting itself when it names an executable file
// (a path chosen in the preferences may hold blanks), else its first word;
// its other words, then the words of the arguments setting, come next, split
// as Qt splits a command (double quotes group, nothing is expanded); the
// file's absolute path is the last argument, unchanged.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QProcess;
struct ProgramState;

namespace LinkCommand {

struct Invocation {
    QString program;
    QStringList arguments; // the command's own words, the setting's, the path
    QStringList shown;     // the command's own words (the log line's)
};

// The command for the file `path`; none when the command setting is empty.
std::optional<Invocation> Build(const QString& commandLine, const QString& argumentSetting,
                                const QString& path);

// The path as the log shows it: every character a shell treats specially
// preceded by a backslash, or, `quoted`, between double quotes with only ",
// \, $ and ` escaped.
QString RenderPath(const QString& path, bool quoted);

// At most this much of a failed command's output is logged (and held while it
// runs: the rest is read as it comes and dropped).
constexpr int kMaxLoggedOutput = 64 * 1024;

// Runs the command once per file, in order, each waited for before the
// next; a command that cannot start, crashes or ends with a status other
// than 0 logs "Corvelle : Shell Error : " and its output, and the next file
// runs all the same. `running` is told of each process while it runs (it
// may kill it).
void Send(ProgramState& state, const QStringList& files,
          const std::function<void(QProcess& process, const QString& file)>& running = {});

} // namespace LinkCommand
