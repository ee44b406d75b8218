#include "common/RunLog.h"

#include <cstdio>

// Lines of the system log go to stderr, one per line, as they are written.
void RunLog::SystemLog(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void RunLog::Write(const QString& line) {
    SystemLog(line);
    Append(line);
}
