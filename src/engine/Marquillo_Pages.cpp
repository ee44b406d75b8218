#include "engine/Marquillo.h"

#include "model/PicturesToDraw.h"
#include "platform/pdf/PdfDocument.h"

#include <algorithm>

namespace Marquillo {

bool MacPdfMovePage(int fromIndex, int toIndex, platform::PdfDocument& doc,
                    std::vector<PicturesToDraw>& pages) {
    const int count = doc.pageCount();
    if (static_cast<int>(pages.size()) != count || fromIndex < 0 || fromIndex >= count ||
        toIndex < 0 || toIndex >= count) {
        return false;
    }
    if (!doc.movePage(fromIndex, toIndex)) {
        return false;
    }
    // The stamp list follows its page, so entry i stays the list of page i.
    const auto from = pages.begin() + fromIndex;
    const auto to = pages.begin() + toIndex;
    if (fromIndex < toIndex) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    return true;
}

} // namespace Marquillo
