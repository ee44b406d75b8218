#pragma once

// The report of an error that no code handled: the system, the module, the
// exception's type and the call stack, shown in the report window and put on
// the clipboard, with the program's widgets and the memory in use. It holds
// no exception message, address, environment or preference value: what a
// message says may come from the user's data (a password, a path).

#include <QString>

namespace mErr {

// Builds the report, shows it in ErrWin (made when none is open), puts it on
// the clipboard and lists the widgets. `typeName` is the exception's type
// ("std::out_of_range"), `stack` the cleaned call stack, one frame a line.
void Display(const QString& module, const QString& typeName, const QString& stack);

// The report's text: "System : ", the system, two line ends, the module,
// the type, then the stack; lines end with "\n".
QString Report(const QString& module, const QString& typeName, const QString& stack);

// The running system: its name and its kernel ("Debian GNU/Linux 12
// (bookworm) - linux 6.1.0"), read without starting a process.
QString GetSystem();

// The memory in use by the program's allocations, in bytes.
quint64 MemoryInUse();

} // namespace mErr
