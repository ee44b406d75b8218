#include "platform/pdf/PdfResourceTrim.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// What tells whether the trim could take nothing off a page: the fonts and
// pictures its resources name, and its content as qpdf reads it.
struct UseCheck {
    std::set<std::string> named;
    std::string content;
};

// The page's check, read on the thread that owns the document; nothing when
// it names a form with resources of its own (which the trim would trim too)
// or cannot be read (the trim reads it again, and says why).
std::optional<UseCheck> ReadUseCheck(QPDFPageObjectHelper page) {
    UseCheck check;
    try {
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        for (const char* kind : kTrimmedKinds) {
            QPDFObjectHandle dictionary = resources.getKey(kind);
            if (!dictionary.isDictionary())
                continue;
            for (auto [name, value] : dictionary.ditems()) {
                if (value.isStream() && value.getDict().getKey("/Resources").isDictionary())
                    return std::nullopt;
                check.named.insert(name);
            }
        }
        Pl_String into("content", nullptr, check.content);
        page.pipeContents(&into);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return check;
}

// Whether the page of `check` draws everything it names. Bytes only: run
// on worker threads.
bool DrawsEverythingNamed(const std::optional<UseCheck>& check) {
    return check && DrawsEveryName(check->content, check->named);
}

// Trims the page unless `drawsAll`, counting it in `result`.
void TrimPage(QPDFPageObjectHelper page, bool drawsAll, PdfTrimResult& result) {
    if (drawsAll) {
        ++result.allUsed;
        return;
    }
    try {
        // qpdf copies a shared dictionary for the page before it removes
        // anything from it, so other pages keep what they use.
        page.removeUnreferencedResources();
        ++result.trimmed;
    } catch (const std::exception& e) {
        ++result.kept;
        qCWarning(lcPdf) << "Resources of a page kept as they were:" << e.what();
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
    std::vector<FilePage> sharing;
    for (const FilePage& page : pages) {
        bool shared = false;
        for (const QPDFObjGen& part : parts[page])
            shared = shared || users[{page.first, part}] > 1;
        if (shared)
            sharing.push_back(page);
    }
    // A page that draws everything it names loses nothing. Its content is
    // read here and tokenised on worker threads, a run of pages at a time
    // (their contents held meanwhile: kRunPages pages at most, and no page
    // more once they hold kRunBytes), only as far as it takes to find that
    // out.
    constexpr size_t kRunPages = 256;
    constexpr size_t kRunBytes = size_t(64) << 20;
    for (size_t start = 0, end = 0; start < sharing.size(); start = end) {
        QList<std::optional<UseCheck>> checks;
        size_t bytes = 0;
        for (end = start; end < sharing.size() && end - start < kRunPages && bytes < kRunBytes;
             ++end) {
            checks.append(ReadUseCheck(sharing[end].first->pageObject(sharing[end].second)));
            bytes += checks.back() ? checks.back()->content.size() : 0;
        }
        const QList<bool> drawsAll = QtConcurrent::blockingMapped(checks, DrawsEverythingNamed);
        for (size_t k = start; k < end; ++k)
            TrimPage(sharing[k].first->pageObject(sharing[k].second),
                     drawsAll[static_cast<qsizetype>(k - start)], result);
    }
    return result;
}

} // namespace platform
