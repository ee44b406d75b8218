#pragma once

// What a written document keeps of the file it was opened from, besides its
// pages: the outline, named destinations, links between pages, document
// information and metadata, form fields with their values, viewer settings.
//
// The writer copies pages into a new document; qpdf maps a reference to a
// page of the source onto that page's copy only when the page was copied
// before the reference, and makes it null otherwise. So the writer first
// copies every page (telling this class which source page became which
// output page), and the document-level objects are copied afterwards, with
// every destination rewritten through that map:
// - an outline entry leading to a page that is not written is dropped, its
//   children taking its place; entries without a page destination stay;
// - a named destination of such a page is dropped from the name tree;
// - a link to such a page, or to a page copied after the link, is made
//   inert or pointed at the right copy (links of every source, not only the
//   main one);
// - a form field whose widgets are all on pages that are not written leaves
//   the form.
// Outlines and name trees are untrusted: every entry is taken once and the
// walk is bounded (kPdfOutlineMaxItems, kPdfOutlineMaxDepth).

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <set>
#include <vector>

namespace platform {

class PdfSource;

class PdfDocumentStructure {
public:
    // `out` is the document being written; `main` the file the document was
    // opened from (its structure is the one kept). For an `assembly` of
    // several documents, no document-level structure is kept, and links by
    // name of every source are resolved to the written page itself.
    PdfDocumentStructure(QPDF& out, PdfSource& main, bool assembly = false);

    // Source page `foreign` (a page object of `source`) was written as
    // `local`. The first output page made from a source page is the one
    // destinations lead to.
    void notePage(PdfSource& source, QPDFObjectHandle foreign, QPDFObjectHandle local);

    // Once every page is copied: points the links of every written page at
    // the copies of their target pages, or makes them inert.
    void relinkAnnotations();
    // Copies the catalogue's structures and the document information of the
    // main file, destinations rewritten; its information only when
    // `keepInfo` (the caller may give its own).
    void copyDocumentLevel(bool keepInfo);
    // For an assembly, before relinkAnnotations: every written page gets
    // private copies of its annotations, and the form fields of every source
    // join the output's form, clashing names made distinct.
    void keepFieldsOfEverySource();

private:
    struct WrittenPage {
        PdfSource* source;
        QPDFObjectHandle foreign;
        QPDFObjectHandle local;
    };
    using PageMap = std::map<QPDFObjGen, QPDFObjectHandle>;

    QPDFObjectHandle mapped(PdfSource* source, QPDFObjectHandle page) const;
    QPDFObjectHandle targetPage(PdfSource* source, QPDFObjectHandle dest, int depth = 0);
    QPDFObjectHandle namedDestination(PdfSource* source, QPDFObjectHandle name);
    QPDFObjectHandle rewriteDest(PdfSource* source, QPDFObjectHandle dest);
    QPDFObjectHandle copyValue(QPDFObjectHandle value, int depth = 0);
    void relinkAnnotation(PdfSource* source, QPDFObjectHandle foreign, QPDFObjectHandle local);
    QPDFObjectHandle destinationOf(QPDFObjectHandle item) const;

    void copyOutline();
    int copyOutlineLevel(QPDFObjectHandle first, QPDFObjectHandle parent,
                         std::vector<QPDFObjectHandle>& made, int depth);
    QPDFObjectHandle outlineItem(QPDFObjectHandle foreign);
    void linkSiblings(QPDFObjectHandle parent, std::vector<QPDFObjectHandle> items);
    void copyNames();
    void pruneFields();
    QPDFObjectHandle keptFields(QPDFObjectHandle fields, const std::set<QPDFObjGen>& widgets,
                                std::set<QPDFObjGen>& seen, int& budget, int depth);
    QPDFObjectHandle prunedNameTree(QPDFObjectHandle tree);
    QPDFObjectHandle prunedDests(QPDFObjectHandle dests);

    QPDF& out_;
    PdfSource& main_;
    bool assembly_ = false;
    std::map<PdfSource*, PageMap> pages_;
    std::vector<WrittenPage> written_;
    std::set<QPDFObjGen> seenOutline_;
    int outlineItems_ = 0;
};

} // namespace platform
