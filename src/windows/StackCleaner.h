#pragma once

// Readable lines for the error report's call stack.
//
// CleanMangledFunction and ParseParams read the compact entry form "name %
// return codes % parameter codes" ("mErr.GetSystem%s%" reads "Function
// mErr.GetSystem() as string"), in which type codes stand for the parameter
// and result types. CleanStack takes the frames of a captured stack, already
// demangled, and leaves out the frames of the program's start and of the
// event loop, which every report would share.
//
// Pure functions, no state.

#include <QString>
#include <QStringList>

namespace StackCleaner {

// The frames worth reading, in order: empty frames, the start frames
// (_start, __libc_start_main, main...) and the event loop's own frames
// (QCoreApplication::exec, QEventLoop::exec...) are left out.
QStringList CleanStack(const QStringList& frames);

// The readable line of one entry of the compact form; empty when the entry
// is dropped (a start frame, or fewer than three "%"-separated parts).
QString CleanMangledFunction(const QString& entry);

// One readable type name per recognised code, in order ("A1s" gives
// "string()", "&i8" gives "byref int64").
QStringList ParseParams(const QString& codes);

} // namespace StackCleaner
