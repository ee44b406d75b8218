#include "platform/pdf/PdfPageWriter.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <charconv>
#include <cstdio>

namespace platform {

// A number in content-stream syntax: fixed notation, no exponent.
std::string PdfNumberText(double value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// "a b c d e f cm".
std::string PdfMatrixOperator(const PdfMatrix& m) {
    return PdfNumberText(m.a) + " " + PdfNumberText(m.b) + " " + PdfNumberText(m.c) + " " +
           PdfNumberText(m.d) + " " + PdfNumberText(m.e) + " " + PdfNumberText(m.f) + " cm";
}

QPDFObjectHandle PdfRectangleObject(const PdfRect& r) {
    return QPDFObjectHandle::newFromRectangle({r.x0, r.y0, r.x1, r.y1});
}

// The page's own /Resources and /XObject dictionaries, copied when shared.
QPDFObjectHandle PdfOwnXObjects(QPDFObjectHandle page) {
    QPDFObjectHandle resources = page.getKey("/Resources");
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    page.replaceKey("/Resources", resources);
    return resources;
}

} // namespace platform
