#pragma once

// The call stack of the last exception thrown on this thread, for the error
// report. C++ exceptions carry no stack, so every throw records the return
// addresses of its stack (a few microseconds, no allocation) and the report
// reads them back as demangled function names, without addresses.

#include <QString>
#include <QStringList>

#include <typeinfo>

namespace platform {

namespace StackCapture {

// Records the stack of a throw; ThrowRecorder.cpp calls it on every throw.
void RecordThrow();

// The frames of the last throw on this thread, innermost first: each a
// demangled function name ("QObject::event(QEvent*)"); frames without a name
// are left out, and so are the frames of the recording itself. Empty when
// nothing was thrown.
QStringList LastThrow();

// The frames of the caller's own stack, in the same form.
QStringList Current();

// The readable name of a type ("std::out_of_range").
QString TypeName(const std::type_info& type);

// The type of the exception being handled, when called inside a catch
// block; empty otherwise.
QString CurrentExceptionType();

} // namespace StackCapture

} // namespace platform
