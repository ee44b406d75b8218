#include "platform/pdf/PdfPageCheck.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfShownPages.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>

namespace platform {

namespace {

// Poppler is given this long to read a file's pages, and this much longer a
// page read: past it the pages are not judged, and the run says so.
constexpr std::chrono::milliseconds kCheckTimeLimit{60000};
constexpr std::chrono::microseconds kCheckTimePerPage{1000};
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

constexpr size_t kInheritableCount = 4;
const char* const kInheritable[kInheritableCount] = {"/MediaBox", "/CropBox", "/Resources",
                                                     "/Rotate"};

using ShownPages = PdfShownPageList;

PdfDeadline deadline(size_t pages) {
    const std::optional<std::chrono::milliseconds> forTests = PdfPageReaderDeadlineForTests();
    const std::chrono::microseconds allowed =
        forTests ? std::chrono::microseconds(*forTests)
                 : std::chrono::microseconds(kCheckTimeLimit) +
                       kCheckTimePerPage * static_cast<std::chrono::microseconds::rep>(pages);
    return std::chrono::steady_clock::now() + allowed;
}

PdfPageCheck unchecked() {
    PdfPageCheck check;
    check.unchecked = true;
    return check;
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

// Every page below the root of `pdf` given what it inherits from the nodes
// above it, the nearest node winning, and the nodes left with nothing to
// give. The tree is walked down without recursion, and a node met again (a
// loop, a node listed twice) is not gone into again, so that no tree,
// however damaged, can exhaust a stack (the library's own walk recurses).
void pushInheritedDown(QPDF& pdf) {
    using Inherited = std::array<QPDFObjectHandle, kInheritableCount>;
    std::vector<std::pair<QPDFObjectHandle, Inherited>> stack;
    stack.emplace_back(pdf.getRoot().getKey("/Pages"), Inherited{});
    std::set<QPDFObjGen> met;
    std::vector<QPDFObjectHandle> nodes;
    while (!stack.empty()) {
        auto [node, inherited] = std::move(stack.back());
        stack.pop_back();
        if (!node.isDictionary())
            continue;
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) {
            for (size_t k = 0; k < kInheritableCount; ++k) {
                if (!node.hasKey(kInheritable[k]) && inherited[k].isInitialized())
                    node.replaceKey(kInheritable[k], inherited[k]);
            }
            continue;
        }
        if (node.isIndirect() && !met.insert(node.getObjGen()).second)
            continue;
        nodes.push_back(node);
        for (size_t k = 0; k < kInheritableCount; ++k) {
            if (node.hasKey(kInheritable[k]))
                inherited[k] = node.getKey(kInheritable[k]);
        }
        const std::vector<QPDFObjectHandle> items = kids.getArrayAsVector();
        for (auto kid = items.rbegin(); kid != items.rend(); ++kid)
            stack.emplace_back(*kid, inherited);
    }
    for (QPDFObjectHandle& node : nodes) {
        for (const char* key : kInheritable)
            node.removeKey(key);
    }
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
    pushInheritedDown(pdf);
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

// Whether `a` and `b` show the same: the same words, and pages without
// words the same size too.
bool sameShown(const PdfShownPage& a, const PdfShownPage& b) {
    return a.shown && b.shown && a.words == b.words &&
           (!a.words.isEmpty() || sameSize(a.size, b.size));
}

// Two lists of pages, each page by what it shows, and a list of the pairs
// (a page of each) that show the same, in order, as many as there can be.
class CommonPages {
public:
    using Pairs = std::vector<std::pair<size_t, size_t>>;

    CommonPages(const std::vector<const PdfShownPage*>& a,
                const std::vector<const PdfShownPage*>& b)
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

    static std::vector<size_t> hashes(const std::vector<const PdfShownPage*>& pages) {
        std::vector<size_t> hashes;
        hashes.reserve(pages.size());
        for (const PdfShownPage* page : pages)
            hashes.push_back(qHash(page->words));
        return hashes;
    }

    bool same(size_t i, size_t j) const {
        return hashA_[i] == hashB_[j] && sameShown(*a_[i], *b_[j]);
    }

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

    const std::vector<const PdfShownPage*>& a_;
    const std::vector<const PdfShownPage*>& b_;
    std::vector<size_t> hashA_, hashB_;
};

// A page poppler shows that no page read is, with the place (among the
// pages read) it would take.
struct Unmatched {
    size_t shown = 0; // among the pages poppler shows
    size_t place = 0;
};

// The loose pages (from 0, among `pages.loose`) that show what `page` shows:
// the same words at the same size.
std::vector<size_t> candidates(const PdfShownPage& page, const ShownPages& copy,
                               const PagesCopy& pages) {
    std::vector<size_t> found;
    for (size_t l = 0; l < pages.loose.size(); ++l) {
        if (sameShown(copy[pages.read + l], page))
            found.push_back(l);
    }
    return found;
}

// Each page poppler shows that is none of the pages read is taken for a
// loose page only when that page shows what it shows and nothing else does:
// no other loose page shows the same, and no other page poppler shows is
// that loose page. Every other one is missing.
void findLoose(const std::vector<Unmatched>& unmatched, const ShownPages& source,
               const ShownPages& copy, const PagesCopy& pages, PdfPageCheck& check) {
    std::vector<std::vector<size_t>> fits;
    std::vector<size_t> wanted(pages.loose.size(), 0);
    for (const Unmatched& u : unmatched) {
        fits.push_back(candidates(source[u.shown], copy, pages));
        for (size_t l : fits.back())
            ++wanted[l];
    }
    for (size_t k = 0; k < unmatched.size(); ++k) {
        if (fits[k].size() == 1 && wanted[fits[k].front()] == 1)
            check.found.emplace_back(static_cast<int>(unmatched[k].place),
                                     pages.loose[fits[k].front()]);
        else
            check.missing.push_back(static_cast<int>(unmatched[k].shown));
    }
}

// Judges each page poppler shows (`source`), text or not, by the pages read
// (the first pages of `copy`): a page read that shows the same is it.
// Between two pages so matched, a page read left over is one poppler shows
// in part (it shows every word poppler shows, and is written whole), or one
// already named; else it is looked for among the loose
// pages (findLoose), and failing that it is missing. So every page poppler
// shows is read, found or named.
PdfPageCheck match(const ShownPages& source, const ShownPages& copy, const PagesCopy& pages,
                   const std::set<int>& named) {
    std::vector<size_t> shown; // the pages poppler shows
    std::vector<const PdfShownPage*> shownPages, readPages;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i].shown) {
            shown.push_back(i);
            shownPages.push_back(&source[i]);
        }
    }
    for (size_t j = 0; j < pages.read; ++j)
        readPages.push_back(&copy[j]);
    // By page poppler shows, the page read that is it.
    std::vector<std::optional<size_t>> matched(shown.size());
    std::vector<bool> taken(pages.read, false);
    for (const auto& [i, j] : CommonPages(shownPages, readPages).pairs()) {
        matched[i] = j;
        taken[j] = true;
    }
    std::vector<Unmatched> unmatched;
    size_t after = 0;  // the first page read past the last one matched
    size_t before = 0; // the next page read matched, past `after`
    for (size_t k = 0; k < shown.size(); ++k) {
        if (matched[k]) {
            after = *matched[k] + 1;
            continue;
        }
        if (before < k + 1)
            before = k + 1;
        while (before < shown.size() && !matched[before])
            ++before;
        const size_t until = before < shown.size() ? *matched[before] : pages.read;
        const PdfShownPage& page = source[shown[k]];
        const auto leftOver = [&](const auto& fits) {
            for (size_t j = after; j < until; ++j) {
                if (!taken[j] && fits(j)) {
                    taken[j] = true;
                    return true;
                }
            }
            return false;
        };
        const auto inPart = [&](size_t j) { return shows(copy[j].words, page.words); };
        if (leftOver(inPart) ||
            leftOver([&](size_t j) { return named.count(static_cast<int>(j)) > 0; }))
            continue;
        unmatched.push_back({shown[k], after});
    }
    PdfPageCheck check;
    findLoose(unmatched, source, copy, pages, check);
    return check;
}

// The pages read and the loose pages of `openReader`'s reader, copied for
// poppler; an empty copy when they cannot be.
PagesCopy copyOf(const PdfReaderOpener& openReader, size_t read) {
    try {
        const std::unique_ptr<QPDF> reader = openReader();
        return copyOfPages(*reader, read);
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "The pages read cannot be copied to be judged:" << e.what();
        return {};
    }
}

// Each reader of a shared reading takes at least this many pages, and there
// are at most so many readers.
constexpr size_t kPagesPerReader = 2500;
constexpr size_t kMaxReaders = 4;

// The pages [0, count) of `bytes` with their words, found by several readers
// at once, each with its share of the pages: poppler's reading of the words
// takes most of the check's time.
class SharedReading {
public:
    SharedReading(const QByteArray& bytes, const QByteArray& password, size_t count,
                  PdfDeadline until) {
        const size_t cores = static_cast<size_t>(std::max(QThread::idealThreadCount(), 1));
        const size_t shares =
            std::clamp<size_t>(count / kPagesPerReader, 1, std::min(kMaxReaders, cores));
        for (size_t k = 0; k < shares; ++k) {
            const size_t from = count * k / shares, to = count * (k + 1) / shares;
            readers_.push_back(
                {std::make_unique<PdfPageReader>(bytes, password, from, to, true, until),
                 to - from});
        }
    }

    // Every page, or a failure when any reader fails.
    PdfShownPages pages() {
        PdfShownPages all;
        for (Share& share : readers_) {
            if (share.reader->sizes().outcome != PdfShownOutcome::Shown)
                return {};
            PdfShownPages words = share.reader->words();
            if (words.outcome != PdfShownOutcome::Shown || words.pages.size() != share.pages)
                return {};
            std::move(words.pages.begin(), words.pages.end(), std::back_inserter(all.pages));
        }
        all.outcome = PdfShownOutcome::Shown;
        return all;
    }

private:
    struct Share {
        std::unique_ptr<PdfPageReader> reader;
        size_t pages = 0;
    };
    std::vector<Share> readers_;
};

bool showsAny(const ShownPages& pages) {
    return std::any_of(pages.begin(), pages.end(), [](const PdfShownPage& p) { return p.shown; });
}

} // namespace

PdfPageCheck PdfCheckPages(const QByteArray& bytes, const std::string& password,
                           const std::vector<QSizeF>& read, const std::vector<int>& named,
                           const PdfReaderOpener& openReader) {
    const QByteArray secret = QByteArray::fromStdString(password);
    const size_t limit = std::max(2 * read.size(), read.size() + kMaxExtraPages);
    const PdfDeadline until = deadline(read.size());
    std::optional<PdfPageReader> first(std::in_place, bytes, secret, 0, limit, false, until);
    const PdfShownPages shown = first->sizes();
    first.reset();
    if (shown.outcome == PdfShownOutcome::Failed)
        return unchecked();
    if (shown.outcome == PdfShownOutcome::NotOpened || !showsAny(shown.pages) ||
        agree(shown.pages, read))
        return {};
    // The readers disagree: what the pages show tells which page is which.
    // Poppler finds the words of the file's pages while the copy is made.
    qCDebug(lcPdf) << "Poppler shows" << shown.pages.size() << "pages," << read.size()
                   << "were read: what they show is compared";
    SharedReading source(bytes, secret, shown.pages.size(), until);
    QElapsedTimer clock;
    clock.start();
    const PagesCopy copy = copyOf(openReader, read.size());
    if (copy.bytes.isEmpty())
        return unchecked();
    qCDebug(lcPdf) << "The copy of the pages read was made in" << clock.elapsed() << "ms";
    const size_t copied = copy.read + copy.loose.size();
    const PdfShownPages copyWords = SharedReading(copy.bytes, {}, copied, until).pages();
    qCDebug(lcPdf) << "Poppler read the copy's words by" << clock.elapsed() << "ms";
    const PdfShownPages sourceWords = source.pages();
    qCDebug(lcPdf) << "Poppler read the file's words by" << clock.elapsed() << "ms";
    if (sourceWords.outcome != PdfShownOutcome::Shown ||
        copyWords.outcome != PdfShownOutcome::Shown || copyWords.pages.size() != copied ||
        sourceWords.pages.size() != shown.pages.size())
        return unchecked();
    return match(sourceWords.pages, copyWords.pages, copy,
                 std::set<int>(named.begin(), named.end()));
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
