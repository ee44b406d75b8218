/*
 * Carries over to a written PDF what lies outside the page content: links, form fields, outline,
 * named destinations, document information and opening view. notePage() records which copy stands
 * for which source page, and the rewriting steps look their targets up in that map. Pages must
 * therefore be noted before anything is rewritten, as a target not yet noted counts as not
 * written. Destinations pass through targetPage(), mapped() and rewriteDest(), other values
 * through copyValue(). Limits on depth and number, along with sets of objects already seen, end
 * walks over looping or huge structures.
 */
#include "platform/pdf/PdfDocumentStructure.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfOutline.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <memory>

namespace platform {

namespace {

// Document-level entries of the catalogue kept as they are: they name no
// page, or name pages only through objects that the page map already covers.
constexpr const char* kCatalogueKeys[] = {
    "/Metadata", "/ViewerPreferences", "/PageMode",     "/PageLayout",
    "/Lang",     "/MarkInfo",          "/OCProperties", "/AcroForm"};

bool isGoTo(QPDFObjectHandle action) {
    return action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo");
}

// A structure that cannot be read is left out of the output with a warning:
// a damaged outline never costs the user the save itself.
template <typename Step> void tolerate(const char* what, Step step) {
    // What the step changed before it threw stays in the output; only the rest of that step is
    // skipped, and the caller goes on with the next one.
    try {
        step();
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "The" << what << "of the document could not be kept:" << e.what();
    }
}

} // namespace

PdfDocumentStructure::PdfDocumentStructure(QPDF& out, PdfSource& main, bool assembly)
    : out_(out), main_(main), assembly_(assembly) {}

// The map is kept per source because object numbers are unique only within one file. When a page
// is noted again, the first copy stays, so links to it lead to that one.
void PdfDocumentStructure::notePage(PdfSource& source, QPDFObjectHandle foreign,
                                    QPDFObjectHandle local) {
    auto [it, first] = pages_[&source].try_emplace(foreign.getObjGen(), local);
    if (first)
        written_.push_back({&source, foreign, local});
}

QPDFObjectHandle PdfDocumentStructure::mapped(PdfSource* source, QPDFObjectHandle page) const {
    const auto file = pages_.find(source);
    // A direct object has no number of its own to look up, so it gives null like a page that was
    // not written. Callers take null as “drop this target”.
    if (!page.isIndirect() || file == pages_.end())
        return QPDFObjectHandle::newNull();
    const auto it = file->second.find(page.getObjGen());
    return it == file->second.end() ? QPDFObjectHandle::newNull() : it->second;
}

// The page of `source` that a destination leads to; null when none.
QPDFObjectHandle PdfDocumentStructure::targetPage(PdfSource* source, QPDFObjectHandle dest,
                                                  int depth) {
    // A name may lead to a dictionary whose /D is a name again. The limit ends such chains,
    // including ones that loop: depths 0 to 4 are followed, deeper ones lead nowhere.
    if (depth > 4)
        return QPDFObjectHandle::newNull();
    if (dest.isArray() && dest.getArrayNItems() > 0) {
        QPDFObjectHandle page = dest.getArrayItem(0);
        // The first item may also be a plain page number, which is no indirect dictionary and so
        // gives null.
        return page.isIndirect() && page.isDictionary() ? page : QPDFObjectHandle::newNull();
    }
    if (dest.isName() || dest.isString())
        return targetPage(source, namedDestination(source, dest), depth + 1);
    if (dest.isDictionary())
        return targetPage(source, dest.getKey("/D"), depth + 1);
    return QPDFObjectHandle::newNull();
}

// Names are kept for the main file only: a dropped-in file brings no name
// tree, so its links by name lead nowhere in the output. An assembly keeps no
// name tree: the names of every source are resolved to their pages.
QPDFObjectHandle PdfDocumentStructure::namedDestination(PdfSource* source, QPDFObjectHandle name) {
    if (source != &main_ && !assembly_)
        return QPDFObjectHandle::newNull();
    QPDF& file = assembly_ ? source->qpdf() : main_.qpdf();
    QPDFObjectHandle root = file.getRoot();
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    // PDF has two places for named destinations: names are looked up in the catalogue's /Dests
    // dictionary, strings in the name tree under /Names.
    if (name.isName()) {
        QPDFObjectHandle dests = root.getKey("/Dests");
        if (dests.isDictionary())
            found = dests.getKey(name.getName());
    } else {
        QPDFObjectHandle tree = root.getKey("/Names").getKeyIfDict("/Dests");
        if (tree.isDictionary())
            QPDFNameTreeObjectHelper(tree, file, false).findObject(name.getUTF8Value(), found);
    }
    return found;
}

// `dest` with its page replaced by the page's copy; null when its page is not
// written (or it names none).
QPDFObjectHandle PdfDocumentStructure::rewriteDest(PdfSource* source, QPDFObjectHandle dest) {
    // The page is settled first, whatever the form of the destination, so that nothing is copied
    // for a target that is not written.
    QPDFObjectHandle page = mapped(source, targetPage(source, dest));
    if (page.isNull())
        return page;
    if (dest.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        // The page is the first item; the view after it is kept. From [page /XYZ 0 700 0], the
        // copy holds the written page followed by /XYZ 0 700 0.
        copy.appendItem(page);
        for (int i = 1; i < dest.getArrayNItems(); ++i)
            copy.appendItem(copyValue(dest.getArrayItem(i)));
        return copy;
    }
    if (dest.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const std::string& key : dest.getKeys())
            copy.replaceKey(key, key == "/D" ? rewriteDest(source, dest.getKey(key))
                                             : copyValue(dest.getKey(key)));
        return copy;
    }
    if (assembly_) { // no name tree in the output: the destination itself
        QPDFObjectHandle resolved = namedDestination(source, dest);
        // A name may stand for the array itself or for a dictionary holding it under /D. Another
        // name at this point is not followed and gives null.
        if (resolved.isDictionary())
            resolved = resolved.getKey("/D");
        return resolved.isArray() ? rewriteDest(source, resolved) : QPDFObjectHandle::newNull();
    }
    return copyValue(dest); // a name, kept with its (pruned) name tree
}

// A value of the main file as a value of the output. Indirect objects go
// through qpdf's copy (which maps pages already copied); a page itself is
// never copied here: it is its written copy, or null.
QPDFObjectHandle PdfDocumentStructure::copyValue(QPDFObjectHandle value, int depth) {
    // qpdf's copyForeignObject() takes indirect objects only, so direct arrays and dictionaries
    // are rebuilt item by item below. Pages are caught first, because copying one would bring an
    // unwritten page into the output.
    if (value.isIndirect()) {
        if (value.isDictionary() && value.getKey("/Type").isNameAndEquals("/Page"))
            return mapped(&main_, value);
        return out_.copyForeignObject(value);
    }
    // Depth counts nested direct containers; an indirect item leaves this recursion through qpdf's
    // copy.
    if (depth > 32)
        return QPDFObjectHandle::newNull();
    if (value.isArray()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newArray();
        for (const QPDFObjectHandle& item : value.aitems())
            copy.appendItem(copyValue(item, depth + 1));
        return copy;
    }
    if (value.isDictionary()) {
        QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
        for (const auto& [key, item] : value.ditems())
            copy.replaceKey(key, copyValue(item, depth + 1));
        return copy;
    }
    return value.shallowCopy();
}

void PdfDocumentStructure::relinkAnnotations() {
    for (WrittenPage& page : written_) {
        QPDFObjectHandle foreign = page.foreign.getKey("/Annots");
        QPDFObjectHandle local = page.local.getKey("/Annots");
        // Source and copied annotations are paired by position, which holds only while both arrays
        // have the same length. Otherwise the page is left as it was copied, rather than giving a
        // link another link's target.
        if (!foreign.isArray() || !local.isArray() ||
            foreign.getArrayNItems() != local.getArrayNItems())
            continue;
        for (int i = 0; i < foreign.getArrayNItems(); ++i)
            relinkAnnotation(page.source, foreign.getArrayItem(i), local.getArrayItem(i));
    }
}

void PdfDocumentStructure::relinkAnnotation(PdfSource* source, QPDFObjectHandle foreign,
                                            QPDFObjectHandle local) {
    if (!foreign.isDictionary() || !local.isDictionary() ||
        !foreign.getKey("/Subtype").isNameAndEquals("/Link"))
        return;
    // The target is read from the source annotation, whose page references are the keys of the
    // page map, and written into the copy.
    if (foreign.hasKey("/Dest")) {
        QPDFObjectHandle dest = rewriteDest(source, foreign.getKey("/Dest"));
        if (dest.isNull())
            local.removeKey("/Dest"); // inert: its page is not in the output
        else
            local.replaceKey("/Dest", dest);
    }
    QPDFObjectHandle action = foreign.getKey("/A");
    if (isGoTo(action)) {
        QPDFObjectHandle dest = rewriteDest(source, action.getKey("/D"));
        if (dest.isNull()) {
            local.removeKey("/A");
            return;
        }
        // The action is built anew with its type and target alone; other entries of the source
        // action are not carried over.
        QPDFObjectHandle goTo = QPDFObjectHandle::newDictionary();
        goTo.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
        goTo.replaceKey("/D", dest);
        local.replaceKey("/A", goTo);
    }
}

// Adds the form fields behind the copied annotations to the output's form, page by page. The form
// helper of a source is made at its first page with annotations and reused for its later ones. A
// page that fails costs its own fields, not those of the next pages.
void PdfDocumentStructure::keepFieldsOfEverySource() {
    QPDFAcroFormDocumentHelper form(out_);
    std::map<PdfSource*, std::unique_ptr<QPDFAcroFormDocumentHelper>> sourceForms;
    for (WrittenPage& page : written_) {
        if (!page.local.getKey("/Annots").isArray())
            continue;
        tolerate("form fields", [&] {
            auto& sourceForm = sourceForms[page.source];
            if (!sourceForm)
                sourceForm = std::make_unique<QPDFAcroFormDocumentHelper>(page.source->qpdf());
            form.fixCopiedAnnotations(page.local, page.foreign, *sourceForm);
        });
    }
}

void PdfDocumentStructure::copyDocumentLevel(bool keepInfo) {
    QPDFObjectHandle root = main_.qpdf().getRoot();
    QPDFObjectHandle outRoot = out_.getRoot();
    tolerate("document information", [&] {
        QPDFObjectHandle info = main_.qpdf().getTrailer().getKey("/Info");
        if (keepInfo && info.isDictionary()) {
            QPDFObjectHandle copy = copyValue(info);
            // The trailer's /Info has to be an indirect object, while copyValue() gives a direct
            // dictionary for a direct one.
            out_.getTrailer().replaceKey("/Info",
                                         copy.isIndirect() ? copy : out_.makeIndirectObject(copy));
        }
    });
    for (const char* key : kCatalogueKeys) {
        tolerate(key, [&] {
            if (root.hasKey(key))
                outRoot.replaceKey(key, copyValue(root.getKey(key)));
        });
    }
    // This must follow the loop above, which puts /AcroForm into the output: pruneFields() works
    // on that copy and finds nothing to prune before it is there.
    tolerate("form", [&] { pruneFields(); });
    tolerate("outline", [&] { copyOutline(); });
    tolerate("named destinations", [&] { copyNames(); });
    tolerate("opening view", [&] {
        QPDFObjectHandle open = root.getKey("/OpenAction");
        // A destination array and a go-to action both end up as a plain destination. Other actions
        // are copied, and when the target page is not written the output gets no opening view.
        QPDFObjectHandle copy = open.isArray()        ? rewriteDest(&main_, open)
                                : isGoTo(open)        ? rewriteDest(&main_, open.getKey("/D"))
                                : open.isDictionary() ? copyValue(open)
                                                      : QPDFObjectHandle::newNull();
        if (!copy.isNull())
            outRoot.replaceKey("/OpenAction", copy);
    });
}

QPDFObjectHandle PdfDocumentStructure::destinationOf(QPDFObjectHandle item) const {
    // /Dest wins over /A when an entry has both; outlineItem() keeps the same order, so the target
    // tested is the one written.
    if (item.hasKey("/Dest"))
        return item.getKey("/Dest");
    QPDFObjectHandle action = item.getKey("/A");
    return isGoTo(action) ? action.getKey("/D") : QPDFObjectHandle::newNull();
}

void PdfDocumentStructure::copyOutline() {
    QPDFObjectHandle outlines = main_.qpdf().getRoot().getKey("/Outlines");
    if (!outlines.isDictionary())
        return;
    if (outlines.isIndirect()) // an entry leading back to the root ends the walk there
        seenOutline_.insert(outlines.getObjGen());
    // The root is made before its entries because they need it as /Parent. It is put into the
    // catalogue only when at least one entry remains.
    QPDFObjectHandle root = out_.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> items;
    const int visible = copyOutlineLevel(outlines.getKey("/First"), root, items, 0);
    if (items.empty())
        return;
    linkSiblings(root, items);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
    out_.getRoot().replaceKey("/Outlines", root);
}

// Copies the sibling chain from `first` into `made`, under `parent`; gives
// the number of entries it shows when open. An entry leading to a page that
// is not written is dropped and its children take its place.
int PdfDocumentStructure::copyOutlineLevel(QPDFObjectHandle first, QPDFObjectHandle parent,
                                           std::vector<QPDFObjectHandle>& made, int depth) {
    int visible = 0;
    if (depth >= kPdfOutlineMaxDepth)
        return visible;
    for (QPDFObjectHandle item = first; item.isDictionary(); item = item.getKey("/Next")) {
        if (item.isIndirect() && !seenOutline_.insert(item.getObjGen()).second)
            break;
        // The count runs over all levels. Once it passes the limit, every level still being walked
        // stops at its next entry, and the entries made so far are kept.
        if (++outlineItems_ > kPdfOutlineMaxItems)
            break;
        QPDFObjectHandle dest = destinationOf(item);
        // An entry without a destination, such as a heading or a web link, is kept. For a dropped
        // one, the children go into the same list under the same parent, so they appear in its
        // place and in its order.
        if (!dest.isNull() && mapped(&main_, targetPage(&main_, dest)).isNull()) {
            visible += copyOutlineLevel(item.getKey("/First"), parent, made, depth + 1);
            continue;
        }
        QPDFObjectHandle local = outlineItem(item);
        local.replaceKey("/Parent", parent);
        std::vector<QPDFObjectHandle> children;
        const int shown = copyOutlineLevel(item.getKey("/First"), local, children, depth + 1);
        QPDFObjectHandle count = item.getKey("/Count");
        const bool open = !(count.isInteger() && count.getIntValue() < 0);
        if (!children.empty()) {
            linkSiblings(local, children);
            // /Count is the number of entries shown below when open, negative when closed. Three
            // children, one of them open with two of its own, make 5: an open entry gets 5 and
            // adds 6 to its parent's number, a closed one gets -5 and adds 1.
            local.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? shown : -shown));
        }
        made.push_back(local);
        visible += 1 + (open ? shown : 0);
    }
    return visible;
}

// Called after the entry's target was found among the written pages, or when it has none, so a
// rewritten destination is not expected to be lost here. /Parent, /Count and the sibling links are
// the caller's part.
QPDFObjectHandle PdfDocumentStructure::outlineItem(QPDFObjectHandle foreign) {
    QPDFObjectHandle local = out_.makeIndirectObject(QPDFObjectHandle::newDictionary());
    for (const char* key : {"/Title", "/C", "/F"}) {
        if (foreign.hasKey(key))
            local.replaceKey(key, copyValue(foreign.getKey(key)));
    }
    if (foreign.hasKey("/Dest")) {
        local.replaceKey("/Dest", rewriteDest(&main_, foreign.getKey("/Dest")));
    } else if (QPDFObjectHandle action = foreign.getKey("/A"); isGoTo(action)) {
        QPDFObjectHandle goTo = QPDFObjectHandle::newDictionary();
        goTo.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
        goTo.replaceKey("/D", rewriteDest(&main_, action.getKey("/D")));
        local.replaceKey("/A", goTo);
    } else if (action.isDictionary()) {
        local.replaceKey("/A", copyValue(action));
    }
    return local;
}

// The list must not be empty, as front() and back() need an entry; both callers test this. The
// items are handles, so changing the copied vector's items changes the objects themselves. The
// first gets no /Prev and the last no /Next.
void PdfDocumentStructure::linkSiblings(QPDFObjectHandle parent,
                                        std::vector<QPDFObjectHandle> items) {
    parent.replaceKey("/First", items.front());
    parent.replaceKey("/Last", items.back());
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].replaceKey("/Parent", parent);
        if (i > 0)
            items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size())
            items[i].replaceKey("/Next", items[i + 1]);
    }
}

void PdfDocumentStructure::copyNames() {
    QPDFObjectHandle root = main_.qpdf().getRoot();
    QPDFObjectHandle dests = root.getKey("/Dests");
    if (dests.isDictionary())
        out_.getRoot().replaceKey("/Dests", out_.makeIndirectObject(prunedDests(dests)));
    QPDFObjectHandle names = root.getKey("/Names");
    if (!names.isDictionary())
        return;
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    for (const std::string& key : names.getKeys()) {
        // Destinations name pages and need pruning. The other trees, such as embedded files, are
        // copied whole, and one that fails is left out alone.
        if (key == "/Dests")
            copy.replaceKey(key, prunedNameTree(names.getKey(key)));
        else
            tolerate(key.c_str(), [&] { copy.replaceKey(key, copyValue(names.getKey(key))); });
    }
    out_.getRoot().replaceKey("/Names", out_.makeIndirectObject(copy));
}

// The named destinations whose page is written, as a new flat tree.
QPDFObjectHandle PdfDocumentStructure::prunedNameTree(QPDFObjectHandle tree) {
    QPDFNameTreeObjectHelper local = QPDFNameTreeObjectHelper::newEmpty(out_);
    if (!tree.isDictionary())
        return local.getObjectHandle();
    int taken = 0;
    for (const auto& [name, dest] : QPDFNameTreeObjectHelper(tree, main_.qpdf(), false)) {
        // Names read are counted, not names kept, so the limit also bounds the work on a tree
        // whose pages are mostly unwritten.
        if (++taken > kPdfOutlineMaxItems)
            break;
        QPDFObjectHandle copy = rewriteDest(&main_, dest);
        if (!copy.isNull())
            local.insert(name, copy);
    }
    return local.getObjectHandle();
}

QPDFObjectHandle PdfDocumentStructure::prunedDests(QPDFObjectHandle dests) {
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    // The keys come with their leading slash, the form in which replaceKey() expects them.
    for (const auto& [name, dest] : dests.ditems()) {
        QPDFObjectHandle rewritten = rewriteDest(&main_, dest);
        if (!rewritten.isNull())
            copy.replaceKey(name, rewritten);
    }
    return copy;
}

// Works on the output's objects, not on the source's: the annotations are gathered from the pages
// of the output and compared with its fields by object number. The pages must therefore be in the
// output already.
void PdfDocumentStructure::pruneFields() {
    QPDFObjectHandle form = out_.getRoot().getKey("/AcroForm");
    QPDFObjectHandle fields = form.isDictionary() ? form.getKey("/Fields") : form;
    if (!fields.isArray())
        return;
    std::set<QPDFObjGen> widgets; // every annotation of a written page
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(out_).getAllPages()) {
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations())
            widgets.insert(annotation.getObjectHandle().getObjGen());
    }
    std::set<QPDFObjGen> seen;
    // Shared by the whole recursion: wide and deep field trees draw on the same number.
    int budget = kPdfOutlineMaxItems;
    form.replaceKey("/Fields", keptFields(fields, widgets, seen, budget, 0));
}

// The fields of `fields` that have a widget on a written page, their /Kids
// pruned the same way.
QPDFObjectHandle PdfDocumentStructure::keptFields(QPDFObjectHandle fields,
                                                  const std::set<QPDFObjGen>& widgets,
                                                  std::set<QPDFObjGen>& seen, int& budget,
                                                  int depth) {
    QPDFObjectHandle kept = QPDFObjectHandle::newArray();
    for (QPDFObjectHandle field : fields.aitems()) {
        if (!field.isDictionary() || --budget < 0)
            continue;
        // A field met a second time is skipped, which drops duplicates and ends loops through
        // /Kids.
        if (field.isIndirect() && !seen.insert(field.getObjGen()).second)
            continue;
        // A field that is itself an annotation of a written page is kept as it stands, without
        // looking into its /Kids.
        if (field.isIndirect() && widgets.count(field.getObjGen())) {
            kept.appendItem(field);
            continue;
        }
        QPDFObjectHandle kids = field.getKey("/Kids");
        if (!kids.isArray() || depth >= kPdfOutlineMaxDepth)
            continue;
        // A group with one button on a written page and one on an unwritten page keeps the first
        // alone in /Kids. With neither written the list comes back empty, and the group is left
        // out too.
        kids = keptFields(kids, widgets, seen, budget, depth + 1);
        if (kids.getArrayNItems() > 0) {
            field.replaceKey("/Kids", kids);
            kept.appendItem(field);
        }
    }
    return kept;
}

} // namespace platform
