/*
 * Times a piece of work with General_Utilities::Ticks(): Start notes the count, Stop subtracts it
 * and reports the difference.
 */
#include "common/DebugMessage.h"

#include "common/General_Utilities.h"

#include <cstdio>

void DebugMessage::Start(const QString& name) {
    if (!name.isEmpty()) {
        Name = name;
    }
    Debut = General_Utilities::Ticks();
}

QString DebugMessage::Stop() {
    Fin = General_Utilities::Ticks() - Debut;
    // 90 ticks print as 1.5 seconds. Debut is kept, so a second Stop measures from the same Start.
    const QString line = QString::number(Fin) + QStringLiteral(" Ticks, ") +
                         QString::number(double(Fin) / 60.0) + QStringLiteral(" seconds, for  ") +
                         Name;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    return line;
}
