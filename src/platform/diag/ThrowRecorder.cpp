// Every throw of the program passes here first: its stack is recorded, then
// the runtime's own throw (or a tool's wrapper of it) takes over. The type
// argument is spelt void*, as the compiler itself declares the function.

#include "platform/diag/StackCapture.h"

#include <dlfcn.h>

#include <cstdlib>

extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, void*, void (*)(void*));
    static const Throw next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    platform::StackCapture::RecordThrow();
    next(thrown, type, destroy);
    std::abort(); // the runtime's throw never returns
}
