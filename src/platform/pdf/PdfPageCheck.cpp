#include "platform/pdf/PdfPageCheck.h"

#include "platform/pdf/PdfLibrary.h"

#include <poppler-qt6.h>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace platform {

namespace {

// Past this, poppler's reading is given up and the file is not judged.
constexpr int kCheckTimeLimitMs = 60000;
// Pages poppler may show beyond those read that are looked at.
constexpr size_t kMaxExtraPages = 1000;
// Page objects outside the tree looked at for the pages poppler shows.
constexpr size_t kMaxLoosePages = 1000;
// How far past the last page matched a page read is looked for, when there
// are too many to match otherwise.
constexpr size_t kMatchWindow = 64;
// Deeper than any tree a program writes (the walk of the repair stops
// sooner).
constexpr int kMaxAncestors = 1000;
// Sizes that differ by less are the same.
constexpr double kSizeTolerance = 1.0;

const char* const kInheritable[] = {"/MediaBox", "/CropBox", "/Resources", "/Rotate"};

// One page as poppler shows it.
struct ShownPage {
    bool shown = false; // poppler reads it
    QSizeF size;        // crop box, its rotation applied
    QStringList words;  // of its text, sorted; empty when not asked for
};
using ShownPages = std::vector<ShownPage>;

QStringList wordsOf(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words = text.split(space, Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// What poppler shows of the first `limit` pages of `bytes`; nothing when it
// cannot open the file.
std::optional<ShownPages> popplerPages(const QByteArray& bytes, const QByteArray& password,
                                       size_t limit, bool texts) {
    const std::unique_ptr<Poppler::Document> doc =
        Poppler::Document::loadFromData(bytes, password, password);
    if (!doc || doc->isLocked())
        return std::nullopt;
    ShownPages pages(std::min(static_cast<size_t>(std::max(doc->numPages(), 0)), limit));
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::unique_ptr<Poppler::Page> page = doc->page(static_cast<int>(i));
        if (!page)
            continue;
        pages[i].shown = true;
        pages[i].size = page->pageSizeF();
        if (texts)
            pages[i].words = wordsOf(page->text(QRectF()));
    }
    return pages;
}

// Poppler's reading on a thread of its own, which is given up (left to end
// on its own, its result dropped) when it takes longer than the limit.
class PopplerReading {
public:
    PopplerReading(QByteArray bytes, QByteArray password, size_t limit, bool texts)
        : state_(std::make_shared<State>()) {
        std::thread([state = state_, bytes = std::move(bytes), password = std::move(password),
                     limit, texts] {
            std::optional<ShownPages> pages = popplerPages(bytes, password, limit, texts);
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->pages = std::move(pages);
            state->done = true;
            state->finished.notify_all();
        }).detach();
    }

    // The pages, or nothing when poppler cannot read them by `deadline`.
    std::optional<ShownPages> wait(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(state_->mutex);
        if (!state_->finished.wait_until(lock, deadline, [this] { return state_->done; })) {
            qCWarning(lcPdf) << "Poppler took too long to read the pages; they are not judged";
            return std::nullopt;
        }
        return std::move(state_->pages);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::optional<ShownPages> pages;
    };
    std::shared_ptr<State> state_;
};

std::chrono::steady_clock::time_point deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kCheckTimeLimitMs);
}

bool sameSize(const QSizeF& a, const QSizeF& b) {
    return std::abs(a.width() - b.width()) < kSizeTolerance &&
           std::abs(a.height() - b.height()) < kSizeTolerance;
}

// Whether poppler shows the pages read, one for one, each of its size.
bool agree(const ShownPages& shown, const std::vector<QSizeF>& read) {
    if (shown.size() != read.size())
        return false;
    for (size_t i = 0; i < read.size(); ++i) {
        if (!shown[i].shown || !sameSize(shown[i].size, read[i]))
            return false;
    }
    return true;
}

// Whether `page` shows every word of `shown` (both sorted).
bool shows(const QStringList& page, const QStringList& shown) {
    return std::includes(page.begin(), page.end(), shown.begin(), shown.end());
}

// `page` with every attribute it inherits from the nodes above it set on
// itself, the nearest node's winning: what it shows once it is a direct
// kid of the root.
void keepInherited(QPDFObjectHandle page) {
    std::set<QPDFObjGen> met;
    QPDFObjectHandle node = page.getKey("/Parent");
    for (int depth = 0; node.isDictionary() && depth < kMaxAncestors; ++depth) {
        if (node.isIndirect() && !met.insert(node.getObjGen()).second)
            break;
        for (const char* key : kInheritable) {
            if (!page.hasKey(key) && node.hasKey(key))
                page.replaceKey(key, node.getKey(key));
        }
        node = node.getKey("/Parent");
    }
}

// Whether `object` is a page that draws something: a dictionary without
// /Kids whose content is a stream or an array, typed as a page or not at
// all (as the page tree's readers take it).
bool isPageWithContent(QPDFObjectHandle object) {
    if (!object.isDictionary() || object.getKey("/Kids").isArray())
        return false;
    QPDFObjectHandle type = object.getKey("/Type");
    if (!type.isNull() && !type.isNameAndEquals("/Page") && !type.isNameAndEquals("/Pages"))
        return false;
    QPDFObjectHandle contents = object.getKey("/Contents");
    return contents.isStream() || contents.isArray();
}

// The page objects of `pdf` with content that are none of `pages`.
std::vector<QPDFObjectHandle> loosePages(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages) {
    std::set<QPDFObjGen> read;
    for (const QPDFObjectHandle& page : pages)
        read.insert(page.getObjGen());
    std::vector<QPDFObjectHandle> loose;
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (loose.size() >= kMaxLoosePages)
            break;
        if (!read.count(object.getObjGen()) && isPageWithContent(object))
            loose.push_back(object);
    }
    return loose;
}

// Makes `kids` the pages of `pdf`, as direct kids of its root.
void setFlatTree(QPDF& pdf, std::vector<QPDFObjectHandle> kids) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    if (!root.isDictionary() || !root.isIndirect()) {
        root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        pdf.getRoot().replaceKey("/Pages", root);
    }
    for (QPDFObjectHandle& kid : kids) {
        kid.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        kid.replaceKey("/Parent", root);
    }
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(kids.size())));
    root.replaceKey("/Kids", QPDFObjectHandle::newArray(kids));
    pdf.updateAllPagesCache();
}

// The pages of `pdf`.
std::vector<QPDFObjectHandle> pagesOf(QPDF& pdf) {
    std::vector<QPDFObjectHandle> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
        pages.push_back(page.getObjectHandle());
    return pages;
}

// Makes the pages of `pdf` and `more` (page objects outside its tree, which
// go before the page of `pdf` at their place, or after the last) the pages
// of a flat tree, each keeping what it inherited.
void flattenWith(QPDF& pdf, const std::vector<std::pair<size_t, QPDFObjectHandle>>& more) {
    // What the pages outside the tree inherit is set on them before the
    // tree's nodes give theirs to their own pages, and keep none.
    for (const auto& entry : more)
        keepInherited(entry.second);
    const std::vector<QPDFObjectHandle> pages = pagesOf(pdf);
    QPDFPageDocumentHelper(pdf).pushInheritedAttributesToPage();
    std::vector<QPDFObjectHandle> kids;
    auto next = more.begin();
    for (size_t i = 0; i <= pages.size(); ++i) {
        for (; next != more.end() && next->first <= i; ++next)
            kids.push_back(next->second);
        if (i < pages.size())
            kids.push_back(pages[i]);
    }
    setFlatTree(pdf, kids);
}

// The pages read and the loose pages of one reader, and a copy of the file
// whose pages are those, in that order, for poppler to read.
struct PagesCopy {
    size_t read = 0;
    std::vector<QPDFObjGen> loose;
    QByteArray bytes;
};

PagesCopy copyOfPages(QPDF& pdf, size_t read) {
    PagesCopy copy;
    const std::vector<QPDFObjectHandle> pages = pagesOf(pdf);
    if (pages.size() != read)
        return copy;
    copy.read = read;
    std::vector<std::pair<size_t, QPDFObjectHandle>> loose;
    for (QPDFObjectHandle& page : loosePages(pdf, pages)) {
        copy.loose.push_back(page.getObjGen());
        loose.emplace_back(read, page);
    }
    flattenWith(pdf, loose);
    copy.bytes = PdfCopyForPoppler(pdf);
    return copy;
}

// Two lists of pages, each page by the words it shows, and a list of the
// pairs (a page of each) that show the same, in order, as many as there
// can be.
class CommonPages {
public:
    using Pairs = std::vector<std::pair<size_t, size_t>>;

    CommonPages(const std::vector<const QStringList*>& a, const std::vector<const QStringList*>& b)
        : a_(a), b_(b), hashA_(hashes(a)), hashB_(hashes(b)) {}

    // The common start and end, then what lies between them.
    Pairs pairs() const {
        Pairs pairs;
        size_t start = 0;
        while (start < a_.size() && start < b_.size() && same(start, start)) {
            pairs.emplace_back(start, start);
            ++start;
        }
        size_t endA = a_.size(), endB = b_.size();
        Pairs tail;
        while (endA > start && endB > start && same(endA - 1, endB - 1))
            tail.emplace_back(--endA, --endB);
        if (endA > start && endB > start) {
            if ((endA - start) * (endB - start) <= kMaxTableCells)
                longestBetween(start, endA, start, endB, pairs);
            else
                firstBetween(start, endA, start, endB, pairs);
        }
        pairs.insert(pairs.end(), tail.rbegin(), tail.rend());
        return pairs;
    }

private:
    // Larger middles than this (pages of one list times pages of the other)
    // are matched page by page, not through a table.
    static constexpr size_t kMaxTableCells = 4'000'000;

    static std::vector<size_t> hashes(const std::vector<const QStringList*>& pages) {
        std::vector<size_t> hashes;
        for (const QStringList* words : pages)
            hashes.push_back(qHash(*words));
        return hashes;
    }

    bool same(size_t i, size_t j) const { return hashA_[i] == hashB_[j] && *a_[i] == *b_[j]; }

    // A longest common part of a_[a0, a1) and b_[b0, b1), through the table
    // of the longest common part of every two ends.
    void longestBetween(size_t a0, size_t a1, size_t b0, size_t b1, Pairs& pairs) const {
        const size_t m = a1 - a0, n = b1 - b0;
        std::vector<uint32_t> longest((m + 1) * (n + 1), 0);
        const auto at = [n](size_t i, size_t j) { return i * (n + 1) + j; };
        for (size_t i = m; i-- > 0;) {
            for (size_t j = n; j-- > 0;) {
                longest[at(i, j)] = same(a0 + i, b0 + j)
                                        ? longest[at(i + 1, j + 1)] + 1
                                        : std::max(longest[at(i + 1, j)], longest[at(i, j + 1)]);
            }
        }
        for (size_t i = 0, j = 0; i < m && j < n;) {
            if (same(a0 + i, b0 + j)) {
                pairs.emplace_back(a0 + i++, b0 + j++);
            } else if (longest[at(i + 1, j)] >= longest[at(i, j + 1)]) {
                ++i;
            } else {
                ++j;
            }
        }
    }

    // Each page of a_[a0, a1) with the first of b_[b0, b1), not far past the
    // last one taken, that shows the same.
    void firstBetween(size_t a0, size_t a1, size_t b0, size_t b1, Pairs& pairs) const {
        size_t next = b0;
        for (size_t i = a0; i < a1; ++i) {
            const size_t end = std::min(b1, next + kMatchWindow);
            for (size_t j = next; j < end; ++j) {
                if (same(i, j)) {
                    pairs.emplace_back(i, j);
                    next = j + 1;
                    break;
                }
            }
        }
    }

    const std::vector<const QStringList*>& a_;
    const std::vector<const QStringList*>& b_;
    std::vector<size_t> hashA_, hashB_;
};

// Judges each page poppler shows with text (`source`) by the pages read
// (the first pages of `copy`): a page read that shows the same text is it.
// Between two pages so matched, a page read left over is one poppler shows
// in part (it shows every word poppler shows), or one already named; else
// a loose page that shows every word of it is found for it, and failing
// that it is missing.
PdfPageCheck match(const ShownPages& source, const ShownPages& copy, const PagesCopy& pages,
                   const std::set<int>& named) {
    std::vector<size_t> shown, read; // the pages with text, of each
    std::vector<const QStringList*> shownWords, readWords;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i].shown && !source[i].words.isEmpty()) {
            shown.push_back(i);
            shownWords.push_back(&source[i].words);
        }
    }
    for (size_t j = 0; j < pages.read; ++j) {
        if (!copy[j].words.isEmpty()) {
            read.push_back(j);
            readWords.push_back(&copy[j].words);
        }
    }
    // By page poppler shows with text, the page read that is it.
    std::vector<std::optional<size_t>> matched(shown.size());
    std::vector<bool> taken(pages.read, false);
    for (const auto& [i, j] : CommonPages(shownWords, readWords).pairs()) {
        matched[i] = read[j];
        taken[read[j]] = true;
    }
    PdfPageCheck check;
    std::vector<bool> used(pages.loose.size(), false);
    size_t after = 0; // the first page read past the last one matched
    for (size_t k = 0; k < shown.size(); ++k) {
        if (matched[k]) {
            after = *matched[k] + 1;
            continue;
        }
        size_t before = pages.read; // the next page read matched
        for (size_t next = k + 1; next < shown.size(); ++next) {
            if (matched[next]) {
                before = *matched[next];
                break;
            }
        }
        const QStringList& words = source[shown[k]].words;
        const auto leftOver = [&](const auto& fits) {
            for (size_t j = after; j < before; ++j) {
                if (!taken[j] && fits(j)) {
                    taken[j] = true;
                    return true;
                }
            }
            return false;
        };
        if (leftOver([&](size_t j) { return shows(copy[j].words, words); }) ||
            leftOver([&](size_t j) { return named.count(static_cast<int>(j)) > 0; }))
            continue;
        size_t loose = 0;
        while (loose < pages.loose.size() &&
               (used[loose] || !shows(copy[pages.read + loose].words, words)))
            ++loose;
        if (loose < pages.loose.size()) {
            used[loose] = true;
            check.found.emplace_back(static_cast<int>(after), pages.loose[loose]);
        } else {
            check.missing.push_back(static_cast<int>(shown[k]));
        }
    }
    return check;
}

} // namespace

PdfPageCheck PdfCheckPages(const QByteArray& bytes, const std::string& password,
                           const std::vector<QSizeF>& read, const std::vector<int>& named,
                           const PdfReaderOpener& openReader) {
    const QByteArray secret = QByteArray::fromStdString(password);
    const size_t limit = std::max(2 * read.size(), read.size() + kMaxExtraPages);
    const std::optional<ShownPages> shown =
        PopplerReading(bytes, secret, limit, false).wait(deadline());
    const auto showsAny = [](const ShownPages& pages) {
        return std::any_of(pages.begin(), pages.end(), [](const ShownPage& p) { return p.shown; });
    };
    if (!shown || !showsAny(*shown) || agree(*shown, read))
        return {};
    // The readers disagree: the texts tell which page is which.
    qCDebug(lcPdf) << "Poppler shows" << shown->size() << "pages," << read.size()
                   << "were read: their texts are compared";
    PagesCopy copy;
    try {
        const std::unique_ptr<QPDF> reader = openReader();
        copy = copyOfPages(*reader, read.size());
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "The pages read cannot be copied to be judged:" << e.what();
        return {};
    }
    if (copy.bytes.isEmpty())
        return {};
    const auto until = deadline();
    PopplerReading sourceTexts(bytes, secret, limit, true);
    PopplerReading copyTexts(copy.bytes, {}, copy.read + copy.loose.size(), true);
    const std::optional<ShownPages> source = sourceTexts.wait(until);
    const std::optional<ShownPages> copied = copyTexts.wait(until);
    if (!source || !copied || copied->size() != copy.read + copy.loose.size())
        return {};
    return match(*source, *copied, copy, std::set<int>(named.begin(), named.end()));
}

void PdfInsertFoundPages(QPDF& pdf, const std::vector<std::pair<int, QPDFObjGen>>& found) {
    std::vector<std::pair<size_t, QPDFObjectHandle>> more;
    for (const auto& [place, og] : found) {
        QPDFObjectHandle page = pdf.getObject(og);
        if (isPageWithContent(page))
            more.emplace_back(static_cast<size_t>(std::max(place, 0)), page);
    }
    if (!more.empty())
        flattenWith(pdf, more);
}

} // namespace platform
