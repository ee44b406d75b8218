#pragma once

// Values that many objects of one written document hold alike (/Type
// /XObject, a width of 400, a page coordinate of 612), made once and shared
// by every dictionary and array that holds them. qpdf holds each value as an
// object of its own, some 200 bytes: the image dictionaries and page boxes
// of a document of 10,000 stamped pages held some 30 MB of copies of a
// dozen values. What is written is the same.
//
// Only names and numbers are shared: nothing changes them in place. Arrays
// and dictionaries, which can be changed, are always made anew. One pool
// serves one document, on the thread that builds it.

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>

namespace platform {

class PdfSharedValues {
public:
    QPDFObjectHandle name(const std::string& name);
    QPDFObjectHandle integer(long long value);
    // A real as written: `text` is its content-stream form ("612", "0.5").
    QPDFObjectHandle real(const std::string& text);

private:
    std::map<std::string, QPDFObjectHandle> names_;
    std::map<long long, QPDFObjectHandle> integers_;
    std::map<std::string, QPDFObjectHandle> reals_;
};

} // namespace platform
