#include "platform/pdf/PdfResourceTrim.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

using FilePage = std::pair<PdfSource*, int>;

// The objects a page's resources are made of that another page may name
// too: its /Resources, the dictionaries in it, and the objects those name
// (pictures, fonts, forms…), when they are objects of their own. A page
// whose own dictionary names every picture of its document shares them as
// much as one whose dictionary is shared.
//
// A page whose resources name nothing (every kind empty, or only a
// /ProcSet array, as many writers share one such dictionary between all
// pages) has nothing a trim could take off: it has no parts to share.
std::vector<QPDFObjGen> SharableParts(QPDFObjectHandle page) {
    std::vector<QPDFObjGen> parts;
    QPDFObjectHandle resources = page.getKey("/Resources");
    if (resources.isIndirect())
        parts.push_back(resources.getObjGen());
    if (!resources.isDictionary())
        return {};
    bool namesAnything = false;
    for (auto [kind, dictionary] : resources.ditems()) {
        if (dictionary.isIndirect())
            parts.push_back(dictionary.getObjGen());
        if (!dictionary.isDictionary())
            continue;
        for (const auto& [name, value] : dictionary.ditems()) {
            namesAnything = true;
            if (value.isIndirect())
                parts.push_back(value.getObjGen());
        }
    }
    return namesAnything ? parts : std::vector<QPDFObjGen>{};
}

// The kinds of resources a trim takes names off (qpdf's trim filters these
// two; the other kinds stay as they are).
constexpr std::array<const char*, 2> kTrimmedKinds = {"/Font", "/XObject"};

// Whether `word` is an operator that draws a resource named by the operand
// before it (a font, a picture or form, a colour space, a pattern, a
// shading, a graphics state, marked-content properties).
bool DrawsNamedResource(std::string_view word) {
    static constexpr std::array<std::string_view, 10> kOperators = {"Tf",  "Do", "CS", "cs",  "SCN",
                                                                    "scn", "gs", "sh", "BDC", "DP"};
    return std::find(kOperators.begin(), kOperators.end(), word) != kOperators.end();
}

// Whether `content` draws every name of `wanted`, found as qpdf's trim
// finds the names it keeps: an operand name (not inside an array or a
// dictionary) that is the last name before an operator drawing a named
// resource. Read only as far as it takes to find them all. False too when
// the content does not tokenise cleanly before that: the trim then decides.
bool DrawsEveryName(const std::string& content, std::set<std::string> wanted) {
    if (wanted.empty())
        return true;
    try {
        auto input = std::make_shared<BufferInputSource>("content", content);
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        int depth = 0;
        std::string last; // the last operand name
        for (;;) {
            const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
            switch (token.getType()) {
            case QPDFTokenizer::tt_eof:
            case QPDFTokenizer::tt_bad:
            case QPDFTokenizer::tt_brace_open:
            case QPDFTokenizer::tt_brace_close:
                return false;
            case QPDFTokenizer::tt_array_open:
            case QPDFTokenizer::tt_dict_open:
                ++depth;
                break;
            case QPDFTokenizer::tt_array_close:
            case QPDFTokenizer::tt_dict_close:
                if (--depth < 0)
                    return false;
                break;
            case QPDFTokenizer::tt_name:
                if (depth == 0)
                    last = token.getValue();
                break;
            case QPDFTokenizer::tt_word:
                if (depth != 0)
                    return false; // an operator inside an operand
                if (!last.empty() && DrawsNamedResource(token.getValue())) {
                    wanted.erase(last);
                    if (wanted.empty())
                        return true;
                }
                if (token.getValue() == "ID") {
                    char space = ' ';
                    input->read(&space, 1);
                    tokenizer.expectInlineImage(input);
                }
                break;
            default:
                break;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
}

// Whether the trim could take nothing off `page`: its content draws every
// font and picture its resources name, and none of them is a form with
// resources of its own (which the trim would trim too).
bool DrawsEverythingNamed(QPDFPageObjectHelper page) {
    std::set<std::string> named;
    try {
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        for (const char* kind : kTrimmedKinds) {
            QPDFObjectHandle dictionary = resources.getKey(kind);
            if (!dictionary.isDictionary())
                continue;
            for (auto [name, value] : dictionary.ditems()) {
                if (value.isStream() && value.getDict().getKey("/Resources").isDictionary())
                    return false;
                named.insert(name);
            }
        }
        std::string content;
        Pl_String into("content", nullptr, content);
        page.pipeContents(&into);
        return DrawsEveryName(content, std::move(named));
    } catch (const std::exception&) {
        return false; // the trim reads it again, and says why
    }
}

} // namespace

PdfTrimResult PdfTrimUnusedResources(const PdfDocument& document) {
    PdfTrimResult result;
    // Each file page once, however many times the document shows it.
    std::set<FilePage> pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        const std::shared_ptr<PdfPage> page = document.page(i);
        if (page && page->source())
            pages.insert({page->source().get(), page->sourceIndex()});
    }
    std::map<std::pair<PdfSource*, QPDFObjGen>, int> users;
    std::map<FilePage, std::vector<QPDFObjGen>> parts;
    for (const FilePage& page : pages) {
        try {
            parts[page] = SharableParts(page.first->pageObject(page.second).getObjectHandle());
        } catch (const std::exception& e) {
            qCWarning(lcPdf) << "Resources of a page not read:" << e.what();
        }
        for (const QPDFObjGen& part : parts[page])
            ++users[{page.first, part}];
    }
    for (const FilePage& page : pages) {
        bool shared = false;
        for (const QPDFObjGen& part : parts[page])
            shared = shared || users[{page.first, part}] > 1;
        if (!shared)
            continue;
        // A page that uses everything it names loses nothing: its content
        // is read only as far as it takes to find that out.
        if (DrawsEverythingNamed(page.first->pageObject(page.second))) {
            ++result.allUsed;
            continue;
        }
        try {
            // qpdf copies a shared dictionary for the page before it removes
            // anything from it, so other pages keep what they use.
            page.first->pageObject(page.second).removeUnreferencedResources();
            ++result.trimmed;
        } catch (const std::exception& e) {
            ++result.kept;
            qCWarning(lcPdf) << "Resources of a page kept as they were:" << e.what();
        }
    }
    return result;
}

} // namespace platform
