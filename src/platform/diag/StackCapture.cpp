#include "platform/diag/StackCapture.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace platform::StackCapture {

namespace {

constexpr int kMaxFrames = 64;

struct Recorded {
    std::array<void*, kMaxFrames> frames{};
    int count = 0;
};

thread_local Recorded lastThrow;

// backtrace loads its unwinder on first use, which allocates: done once at
// start, never inside a throw (which may be a bad_alloc).
[[maybe_unused]] const int kPrimed = [] {
    std::array<void*, 2> frames{};
    return backtrace(frames.data(), int(frames.size()));
}();

QString Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? QString::fromUtf8(readable.get()) : QString::fromUtf8(name);
}

QStringList Names(void* const* frames, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || !info.dli_sname)
            continue; // no name to show; an address alone is not for a report
        const QString name = Demangle(info.dli_sname);
        if (name == QLatin1String("__cxa_throw") ||
            name.startsWith(QLatin1String("platform::StackCapture::")))
            continue; // the recording itself
        names << name;
    }
    return names;
}

} // namespace

void RecordThrow() {
    lastThrow.count = backtrace(lastThrow.frames.data(), kMaxFrames);
}

QStringList LastThrow() {
    return Names(lastThrow.frames.data(), lastThrow.count);
}

QStringList Current() {
    std::array<void*, kMaxFrames> frames{};
    const int count = backtrace(frames.data(), kMaxFrames);
    return Names(frames.data(), count);
}

QString TypeName(const std::type_info& type) {
    return Demangle(type.name());
}

QString CurrentExceptionType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? TypeName(*type) : QString();
}

} // namespace platform::StackCapture
