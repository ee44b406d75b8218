#pragma once

// The outline (table of contents) of a PDF file, read with qpdf one level at a
// time: the first level when it is read, the children of an entry when they
// are asked for, as the outline list opens its rows.
//
// Outlines are untrusted: an entry may point back at one of its ancestors, a
// sibling chain may loop, a tree may hold millions of entries or be nested
// thousands deep. Every entry is taken once (a visited set over the whole
// outline), at most kPdfOutlineMaxItems entries are read in all and no entry
// deeper than kPdfOutlineMaxDepth gets children; a damaged part of the tree
// reads as no entries there. Titles are plain text.
//
// Threads: the outline reads the file's qpdf document, so it is used on the
// thread that owns the document, never while that document is being written.

#include <QString>

#include <memory>
#include <vector>

namespace platform {

class PdfPage;
class PdfSource;

inline constexpr int kPdfOutlineMaxItems = 10000;
inline constexpr int kPdfOutlineMaxDepth = 64;

// One outline entry.
struct PdfOutlineItem {
    int id = -1;   // the entry's handle in its outline, for children()
    QString title; // plain text, control characters removed
    // The page the entry leads to, as an index in its file (0-based); -1 when
    // the entry has no destination or names no page of the file.
    int sourcePage = -1;
    // True when the entry has children that children() may give.
    bool hasChildren = false;
};

class PdfOutline {
public:
    // No outline: no entries.
    PdfOutline();
    ~PdfOutline();
    PdfOutline(const PdfOutline&);
    PdfOutline& operator=(const PdfOutline&);

    // The outline of the file `source`; an empty outline when it has none or
    // its outline cannot be read. Never throws.
    static PdfOutline ofSource(std::shared_ptr<PdfSource> source);
    // The outline of the file that `page` comes from.
    static PdfOutline ofFileOf(const PdfPage& page);

    // The first level, in order.
    std::vector<PdfOutlineItem> topLevel() const;
    // The children of the entry `id`, in order; the same list at every call.
    // None for an unknown id.
    std::vector<PdfOutlineItem> children(int id) const;
    // Number of entries read so far.
    int itemsRead() const;

private:
    struct Walk;
    std::shared_ptr<Walk> walk_; // shared by copies: entries are read once
};

} // namespace platform
