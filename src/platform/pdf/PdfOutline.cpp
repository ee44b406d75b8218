/*
 * Reads a PDF's outline lazily through qpdf and turns it into plain item lists. `ofSource` maps
 * page objects to page indexes, reads the first level and keeps the result in a shared `Walk`;
 * `children` later reads one more level for an id handed out earlier. Both go through `readLevel`,
 * which registers each entry in `makeItem`, so ids, the visited set and the item cap span the
 * whole outline. Copies of a `PdfOutline` share that state, so a level read through one is there
 * for the others.
 */
#include "platform/pdf/PdfOutline.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <map>
#include <set>

namespace platform {

namespace {

constexpr int kMaxTitleLength = 1000;

// Outline titles are shown as one line of plain text: line breaks and other
// control characters become spaces.
QString plainTitle(QPDFObjectHandle title) {
    if (!title.isString())
        return {};
    // The cut comes before the clean-up, so a huge title costs no more than 1000 UTF-16 units of
    // work; the result can be shorter still, as `simplified` trims the ends and merges runs of
    // spaces.
    QString text = QString::fromStdString(title.getUTF8Value()).left(kMaxTitleLength);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text.simplified();
}

} // namespace

// The outline as read so far. Entries are read once, level by level, and kept:
// ids index `nodes`, children are cached by id.
struct PdfOutline::Walk {
    std::shared_ptr<PdfSource> source;
    std::vector<QPDFObjectHandle> nodes;
    // Parallel to `nodes`: `depths[id]` is the level of `nodes[id]`, 0 for the first level.
    std::vector<int> depths;
    std::map<int, std::vector<PdfOutlineItem>> children;
    std::vector<PdfOutlineItem> top;
    // Object ids of the entries taken so far, plus the outline root. Direct objects have no id of
    // their own and are never put here.
    std::set<QPDFObjGen> visited;
    std::map<QPDFObjGen, int> pageIndexes;

    void indexPages();
    std::vector<PdfOutlineItem> readLevel(QPDFObjectHandle first, int depth);
    PdfOutlineItem makeItem(QPDFObjectHandle node, int depth);
    bool mayDescend(QPDFObjectHandle node, int depth) const;
    int destinationPage(QPDFObjectHandle node);
    QPDFObjectHandle namedDestination(QPDFObjectHandle name);
    int pageOf(QPDFObjectHandle destination) const;
};

void PdfOutline::Walk::indexPages() {
    // Must run before any level is read, since `pageOf` resolves page references through this map.
    // If a page object is listed twice, `emplace` keeps the lower index.
    for (int i = 0; i < source->pageCount(); ++i)
        pageIndexes.emplace(source->pageObject(i).getObjectHandle().getObjGen(), i);
}

// The entries of one sibling chain. A chain that loops, reaches an entry read
// before or passes the caps ends there.
std::vector<PdfOutlineItem> PdfOutline::Walk::readLevel(QPDFObjectHandle first, int depth) {
    std::vector<PdfOutlineItem> items;
    try {
        // The cap counts `nodes`, so it covers all levels read so far, not this chain alone. It is
        // also what ends a chain of direct objects, which the visited test cannot recognise.
        for (QPDFObjectHandle node = first;
             node.isDictionary() && static_cast<int>(nodes.size()) < kPdfOutlineMaxItems;
             node = node.getKey("/Next")) {
            if (node.isIndirect() && !visited.insert(node.getObjGen()).second)
                break;
            items.push_back(makeItem(node, depth));
        }
    } catch (const std::exception& e) {
        // Entries gathered before the exception are still returned.
        qCInfo(lcPdf) << "Outline partly unreadable:" << e.what();
    }
    return items;
}

PdfOutlineItem PdfOutline::Walk::makeItem(QPDFObjectHandle node, int depth) {
    PdfOutlineItem item;
    // The id is the index the node is about to get, so it has to be taken before the `push_back`.
    item.id = static_cast<int>(nodes.size());
    nodes.push_back(node);
    depths.push_back(depth);
    item.title = plainTitle(node.getKey("/Title"));
    item.sourcePage = destinationPage(node);
    item.hasChildren = mayDescend(node, depth);
    return item;
}

bool PdfOutline::Walk::mayDescend(QPDFObjectHandle node, int depth) const {
    // With a limit of 64, an entry at depth 62 may have children at depth 63, but one at depth 63
    // may not.
    if (depth + 1 >= kPdfOutlineMaxDepth)
        return false;
    QPDFObjectHandle first = node.getKey("/First");
    // Only looks, without marking the child as visited; `readLevel` does that when the level is
    // opened. If another branch takes the child first, `children` gives an empty list despite
    // `hasChildren`.
    return first.isDictionary() && !(first.isIndirect() && visited.count(first.getObjGen()));
}

// The page an entry leads to: its /Dest, or the destination of its GoTo
// action; a name or string is looked up among the named destinations.
int PdfOutline::Walk::destinationPage(QPDFObjectHandle node) {
    try {
        QPDFObjectHandle dest = node.getKey("/Dest");
        if (dest.isNull()) {
            QPDFObjectHandle action = node.getKey("/A");
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
                dest = action.getKey("/D");
        }
        if (dest.isName() || dest.isString())
            dest = namedDestination(dest);
        // A named destination may be a dictionary that wraps the actual array in /D.
        if (dest.isDictionary())
            dest = dest.getKey("/D");
        return pageOf(dest);
    } catch (const std::exception& e) {
        qCInfo(lcPdf) << "Outline destination unreadable:" << e.what();
        // A bad destination costs the entry only its page; its title and children stay usable.
        return -1;
    }
}

QPDFObjectHandle PdfOutline::Walk::namedDestination(QPDFObjectHandle name) {
    QPDF& pdf = source->qpdf();
    QPDFObjectHandle root = pdf.getRoot();
    // qpdf returns names with their leading slash, while name tree keys have none: "/Chap1" is
    // looked up as "Chap1", and the slash is put back for the /Dests dictionary below.
    const std::string key = name.isName() ? name.getName().substr(1) : name.getUTF8Value();
    QPDFObjectHandle found;
    QPDFObjectHandle names = root.getKey("/Names");
    if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
        // The name tree is tried first, then the catalog's own /Dests dictionary, where a missing
        // key gives null and so ends as page -1.
        QPDFNameTreeObjectHelper tree(names.getKey("/Dests"), pdf);
        if (tree.findObject(key, found))
            return found;
    }
    QPDFObjectHandle dests = root.getKey("/Dests");
    if (dests.isDictionary())
        return dests.getKey("/" + key);
    return QPDFObjectHandle::newNull();
}

int PdfOutline::Walk::pageOf(QPDFObjectHandle destination) const {
    if (!destination.isArray() || destination.getArrayNItems() < 1)
        return -1;
    QPDFObjectHandle target = destination.getArrayItem(0);
    if (target.isIndirect()) {
        // A reference to an object that is not a page of this file gives -1.
        const auto found = pageIndexes.find(target.getObjGen());
        return found == pageIndexes.end() ? -1 : found->second;
    }
    // Some producers write a page number where a page belongs.
    if (target.isInteger() && target.getIntValue() >= 0 &&
        target.getIntValue() < source->pageCount())
        return static_cast<int>(target.getIntValue());
    return -1;
}

PdfOutline::PdfOutline() = default;
PdfOutline::~PdfOutline() = default;
PdfOutline::PdfOutline(const PdfOutline&) = default;
PdfOutline& PdfOutline::operator=(const PdfOutline&) = default;

PdfOutline PdfOutline::ofSource(std::shared_ptr<PdfSource> source) {
    PdfOutline outline;
    // `walk_` stays null here, which the accessors treat as an outline without entries.
    if (!source)
        return outline;
    auto walk = std::make_shared<Walk>();
    walk->source = std::move(source);
    try {
        walk->indexPages();
        QPDFObjectHandle outlines = walk->source->qpdf().getRoot().getKey("/Outlines");
        if (outlines.isDictionary()) {
            // Marking the root as visited ends a chain that leads back to it.
            if (outlines.isIndirect())
                walk->visited.insert(outlines.getObjGen());
            walk->top = walk->readLevel(outlines.getKey("/First"), 0);
        }
    } catch (const std::exception& e) {
        qCInfo(lcPdf) << "Outline unreadable:" << e.what();
    }
    outline.walk_ = std::move(walk);
    return outline;
}

PdfOutline PdfOutline::ofFileOf(const PdfPage& page) {
    return ofSource(page.source());
}

std::vector<PdfOutlineItem> PdfOutline::topLevel() const {
    return walk_ ? walk_->top : std::vector<PdfOutlineItem>{};
}

std::vector<PdfOutlineItem> PdfOutline::children(int id) const {
    if (!walk_ || id < 0 || id >= static_cast<int>(walk_->nodes.size()))
        return {};
    // The cache is needed for correctness, not just speed: a second `readLevel` would find the
    // first child already visited and return nothing.
    const auto cached = walk_->children.find(id);
    if (cached != walk_->children.end())
        return cached->second;
    const int depth = walk_->depths[static_cast<size_t>(id)];
    std::vector<PdfOutlineItem> items;
    if (depth + 1 < kPdfOutlineMaxDepth) {
        try {
            items =
                walk_->readLevel(walk_->nodes[static_cast<size_t>(id)].getKey("/First"), depth + 1);
        } catch (const std::exception& e) {
            qCInfo(lcPdf) << "Outline entry unreadable:" << e.what();
        }
    }
    // Empty and failed reads are cached too, so they are not tried again.
    walk_->children.emplace(id, items);
    return items;
}

int PdfOutline::itemsRead() const {
    return walk_ ? static_cast<int>(walk_->nodes.size()) : 0;
}

} // namespace platform
