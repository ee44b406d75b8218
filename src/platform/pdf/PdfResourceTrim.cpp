#include "platform/pdf/PdfResourceTrim.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <set>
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
