#pragma once

// The run log of a program run: every line written through Write goes to
// stderr at once and is kept, each preceded by CR LF, for the CommandLine row
// that other programs read at the end of a command-line run.

#include <QString>

class RunLog {
public:
    // Writes the line to stderr and appends CR LF and the line to the log.
    void Write(const QString& line);
    // Appends CR LF and the line to the log only (it went to stderr already).
    void Append(const QString& line) { text_ += QStringLiteral("\r\n") + line; }
    // Everything written so far.
    const QString& Text() const { return text_; }
    void Clear() { text_.clear(); }

    // Writes one line to the system log (stderr) only.
    static void SystemLog(const QString& line);

private:
    QString text_;
};
