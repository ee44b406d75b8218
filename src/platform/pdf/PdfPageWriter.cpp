#include "platform/pdf/PdfPageWriter.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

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

void PdfMakeForm(QPDFObjectHandle stream, const PdfRect& box, QPDFObjectHandle resources,
                 PdfSharedValues& values) {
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
    resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.replaceKey("/ColorSpace", spaces);
    return resources;
}

bool PdfPipeDecoded(QPDFObjectHandle stream, Pipeline& into) {
    if (!stream.isStream())
        return false;
    try {
        return stream.pipeStreamData(&into, 0, qpdf_dl_specialized);
    } catch (const std::exception& e) {
        qCDebug(lcPdf) << "Page content could not be decoded:" << e.what();
        return false;
    }
}

bool PdfContentUnread(const PdfPage& page) {
    const std::vector<int>& unread = page.source()->unreadContentPages();
    return std::binary_search(unread.begin(), unread.end(), page.sourceIndex());
}

namespace {

// Follows the depth of the graphics-state stack through a content stream,
// and whether the content ends between two objects.
class SaveRestoreCounter : public QPDFObjectHandle::TokenFilter {
public:
    void handleToken(const QPDFTokenizer::Token& token) override {
        switch (token.getType()) {
        case QPDFTokenizer::tt_array_open:
        case QPDFTokenizer::tt_dict_open:
            ++open_;
            break;
        case QPDFTokenizer::tt_array_close:
        case QPDFTokenizer::tt_dict_close:
            open_ = std::max(open_ - 1, 0);
            break;
        case QPDFTokenizer::tt_word:
            countState(token.getValue());
            break;
        default:
            break;
        }
        // A token cut off by the end (a string, a hexadecimal string, an
        // inline image's data) is the last one read.
        lastBad_ = token.getType() == QPDFTokenizer::tt_bad;
    }
    void endUnread() { unread_ = true; }
    PdfStateBalance balance() const {
        return {lowest_, depth_, !unread_ && !lastBad_ && open_ == 0};
    }

private:
    void countState(const std::string& word) {
        if (word == "q")
            ++depth_;
        else if (word == "Q")
            lowest_ = std::min(lowest_, --depth_);
    }

    int depth_ = 0;
    int lowest_ = 0;
    int open_ = 0; // arrays and dictionaries begun and not ended
    bool lastBad_ = false;
    bool unread_ = false;
};

} // namespace

PdfStateBalance PdfContentStateBalance(const std::string& content) {
    // As qpdf's content filter reads content: tokens to the end, an inline
    // image's data read whole after its ID.
    SaveRestoreCounter counter;
    try {
        auto input = std::make_shared<BufferInputSource>("content", content);
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        for (;;) {
            const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
            if (token.getType() == QPDFTokenizer::tt_eof)
                break;
            counter.handleToken(token);
            if (token.getType() == QPDFTokenizer::tt_word && token.getValue() == "ID") {
                char space = ' ';
                input->read(&space, 1);
                tokenizer.expectInlineImage(input);
            }
        }
    } catch (const std::exception& e) {
        qCDebug(lcPdf) << "Page content could not be read through:" << e.what();
        counter.endUnread();
    }
    return counter.balance();
}

std::pair<std::string, std::string> PdfIsolatingOperators(PdfStateBalance balance) {
    // Enough saves before the content that its extra restores never reach
    // the page's initial state, and after it as many restores as leave the
    // stack where it started: whatever the content does or leaves on (a
    // transformation, a clip, a colour), what comes after is drawn in the
    // page's initial graphics state.
    const int saves = 1 - std::min(balance.lowest, 0);
    const int restores = std::max(saves + balance.final, 0);
    std::string before, after = "\n";
    for (int i = 0; i < saves; ++i)
        before += "q\n";
    for (int i = 0; i < restores; ++i)
        after += "Q\n";
    return {before, after};
}

} // namespace platform
