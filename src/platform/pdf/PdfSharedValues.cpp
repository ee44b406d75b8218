/*
 * Each call does one try_emplace: a new key is filled with a freshly made handle, a known key
 * returns the stored one.
 */
#include "platform/pdf/PdfSharedValues.h"

namespace platform {

QPDFObjectHandle PdfSharedValues::name(const std::string& name) {
    auto [at, made] = names_.try_emplace(name);
    if (made)
        at->second = QPDFObjectHandle::newName(name);
    return at->second;
}

QPDFObjectHandle PdfSharedValues::integer(long long value) {
    auto [at, made] = integers_.try_emplace(value);
    if (made)
        at->second = QPDFObjectHandle::newInteger(value);
    return at->second;
}

// Keyed by the text, so "0.5" and "0.50" stay two values.
QPDFObjectHandle PdfSharedValues::real(const std::string& text) {
    auto [at, made] = reals_.try_emplace(text);
    if (made)
        at->second = QPDFObjectHandle::newReal(text);
    return at->second;
}

} // namespace platform
