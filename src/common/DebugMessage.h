#pragma once

// A developer's stopwatch: measures the ticks (sixtieths of a second) between
// Start and Stop and writes them to the system log (stderr).

#include <QString>

class DebugMessage {
public:
    qint64 Debut = 0; // tick count at Start
    qint64 Fin = 0;   // elapsed ticks, set by Stop
    QString Name;     // label of the timed work

    // Begins a measurement; an empty name keeps the previous one.
    void Start(const QString& name);
    // Measures from the last Start and writes the line
    // "<ticks> Ticks, <seconds> seconds, for  <name>"; returns it.
    QString Stop();
};
