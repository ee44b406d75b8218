#include "platform/pdf/PdfResourceTrim.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>
#include <utility>

namespace platform {

PdfTrimResult PdfTrimUnusedResources(const PdfDocument& document) {
    PdfTrimResult result;
    // A file page shown twice is trimmed once.
    std::set<std::pair<const PdfSource*, int>> done;
    for (int i = 0; i < document.pageCount(); ++i) {
        const std::shared_ptr<PdfPage> page = document.page(i);
        if (!page || !page->source() ||
            !done.insert({page->source().get(), page->sourceIndex()}).second)
            continue;
        try {
            // qpdf copies a shared dictionary for the page before it removes
            // anything from it, so other pages keep what they use.
            page->source()->pageObject(page->sourceIndex()).removeUnreferencedResources();
            ++result.trimmed;
        } catch (const std::exception& e) {
            ++result.kept;
            qCWarning(lcPdf) << "Resources of page" << i + 1 << "kept as they were:" << e.what();
        }
    }
    return result;
}

} // namespace platform
