/*
 * Turns numbers, matrices and boxes into PDF syntax and objects, and prepares the resource
 * dictionaries and form XObjects through which PdfPageWriter draws pictures on a page. The
 * resource helpers return handles to dictionaries that the caller goes on filling, so a name added
 * later shows up wherever that dictionary was already placed. No state is kept here: coordinates
 * go through the PdfSharedValues that the caller passes in.
 */
#include "platform/pdf/PdfPageWriter.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <memory>

#include <charconv>
#include <cstdio>

namespace platform {

// A number in content-stream syntax: fixed notation, no exponent.
std::string PdfNumberText(double value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    // The buffer is too short only for huge magnitudes, some 58 digits before the point.
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // Four decimals are always written for a finite value, so the zeros stop at the point at the
    // latest: 100.0000 becomes "100." and then "100", while 12.5000 becomes "12.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative value such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    return text == "-0" ? "0" : text;
}

// "a b c d e f cm".
std::string PdfMatrixOperator(const PdfMatrix& m) {
    return PdfNumberText(m.a) + " " + PdfNumberText(m.b) + " " + PdfNumberText(m.c) + " " +
           PdfNumberText(m.d) + " " + PdfNumberText(m.e) + " " + PdfNumberText(m.f) + " cm";
}

namespace {

// A coordinate as qpdf writes a real (six decimals, trailing zeros dropped),
// formatted without the stream that qpdf's own conversion sets up for every
// number: a page's boxes are written for every page copied. The pages of a
// document mostly share their coordinates, and so their objects.
QPDFObjectHandle PdfCoordinateObject(double value, PdfSharedValues& values) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (ec != std::errc())
        return QPDFObjectHandle::newReal(value);
    std::string text(buffer, end);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return values.real(text);
}

} // namespace

QPDFObjectHandle PdfRectangleObject(const PdfRect& r, PdfSharedValues& values) {
    return QPDFObjectHandle::newArray(
        {PdfCoordinateObject(r.x0, values), PdfCoordinateObject(r.y0, values),
         PdfCoordinateObject(r.x1, values), PdfCoordinateObject(r.y1, values)});
}

QPDFObjectHandle PdfOwnXObjectsOf(QPDFObjectHandle resources) {
    // The copy is shallow: the entries inside, /XObject among them, are still the shared ones,
    // hence the second copy below.
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    return resources;
}

// The page's own /Resources and /XObject dictionaries, copied when shared.
QPDFObjectHandle PdfOwnXObjects(QPDFObjectHandle page) {
    QPDFObjectHandle resources = PdfOwnXObjectsOf(page.getKey("/Resources"));
    page.replaceKey("/Resources", resources);
    // The same dictionary that the page now holds, so names the caller adds to it reach the page.
    return resources;
}

void PdfMakeForm(QPDFObjectHandle stream, const PdfRect& box, QPDFObjectHandle resources,
                 PdfSharedValues& values) {
    // Edited in place: other keys, such as the /Filter of a copied content stream, stay, so its
    // stored bytes can still be decoded. No /Matrix is set here, and /BBox clips what is drawn to
    // the box.
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", PdfRectangleObject(box, values));
    dict.replaceKey("/Resources", resources);
}

bool PdfHasDefaultColourSpaces(QPDFObjectHandle resources) {
    if (!resources.isDictionary())
        return false;
    QPDFObjectHandle spaces = resources.getKey("/ColorSpace");
    if (!spaces.isDictionary())
        return false;
    for (const char* key : {"/DefaultRGB", "/DefaultGray", "/DefaultCMYK"}) {
        // A missing key reads as null, and one default space is enough.
        if (!spaces.getKey(key).isNull())
            return true;
    }
    return false;
}

QPDFObjectHandle PdfPictureFormResources() {
    QPDFObjectHandle spaces = QPDFObjectHandle::newDictionary();
    spaces.replaceKey("/DefaultRGB", QPDFObjectHandle::newName("/DeviceRGB"));
    spaces.replaceKey("/DefaultGray", QPDFObjectHandle::newName("/DeviceGray"));
    spaces.replaceKey("/DefaultCMYK", QPDFObjectHandle::newName("/DeviceCMYK"));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    // Must exist, though empty: picturesOperators() fetches this dictionary and adds the image
    // names to it.
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.replaceKey("/ColorSpace", spaces);
    return resources;
}

bool PdfContentUnread(const PdfPage& page) {
    const std::vector<int>& unread = page.source()->unreadContentPages();
    // The binary search needs the list in ascending order. It holds page indexes of the source,
    // not of the output, so a source page written twice is found both times.
    return std::binary_search(unread.begin(), unread.end(), page.sourceIndex());
}

} // namespace platform
