#pragma once

// Repairs of a file's structure, made with qpdf in memory before anything
// else reads the file: what makes a library loop, explode or refuse is
// found with visited sets and limits and set right, so that the document
// shown (a copy qpdf writes) and the document written are the same sound
// one. The file itself is never changed.
//
// - Page tree: loops, nodes that are not dictionaries or a tree that yields
//   no page: the tree is rebuilt flat from the pages found (or, when none is
//   reachable, from every page object in the file), inherited attributes
//   moved onto the pages. The root is a node wherever it has /Kids, whatever
//   its /Type says. A page (or a node) listed twice is kept at every
//   entry, as other readers count it: the second entry becomes a page of its
//   own that shares the first one's content and resources. An entry without
//   /Kids is a page, whatever its /Type says. An entry whose
//   object cannot be read becomes an empty page of its inherited size. An
//   object listed that is neither a page nor a node (a page's content
//   stream, a font, the catalogue: by its /Type, or a stream that does not
//   say it is one) is left out, and stays what it is to whatever else uses
//   it. A value written in /Kids itself (a number, a name, a string, null, a
//   dictionary that is no page) refers to no object and is left out too. A
//   node that cannot be read, whose pages the counts of the tree tell, leaves
//   an empty page for each of them. The tree is walked to its end at any
//   depth; a sound tree deeper than any a program writes is made flat too
//   (no repair: the pages stay what they are), since qpdf's own walks of it
//   go down one call per level.
// - Form-field tree: a field listed twice (at any depth) or a loop makes
//   readers walk it an exponential number of times: each field is kept once;
//   a tree deeper or larger than any real form is dropped.
// - Outline: loops are cut.
// - A stream where a dictionary belongs (a page, a page-tree node, a field,
//   resources): it becomes the dictionary of the stream.
// - A page content that is neither a stream nor an array of streams: the
//   parts that are not streams are dropped; a page left with none is empty.
// - Cross-references qpdf cannot rebuild (no trailer to be found): a trailer
//   naming the document catalogue is added to a copy in memory, and the
//   objects of the object streams found in the file are read (a table
//   rebuilt by scanning finds only the objects outside them); the catalogue
//   is looked for among those too.
// - Objects the pages are made of that qpdf reads as null while the file
//   holds them: marked free in the cross-reference table (or past its end),
//   the table is rebuilt by scanning the file, as poppler does; given up on
//   (a stream written inside a dictionary), they are read again past what
//   no object may hold; held as a cross-reference stream (one read where an
//   offset points into another object's header, and taken for the object
//   that header seems to name), they are read again where the table places
//   them.
// - A page whose content draws a picture or font that its resources, as
//   read, lack or hold as an object that cannot be read is counted among the
//   pages whose content was not read whole.

#include "platform/RegularFile.h"

#include <qpdf/QPDF.hh>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// A PDF file as its readers take it: opened once, and never opened again by
// its name. A file of at most some 64 MiB is read whole, once, through its
// descriptor; a larger one is read as it is needed, each reader through a
// descriptor of its own on that same file.
struct PdfInput {
    QString path;                           // names the file to qpdf and in messages
    std::shared_ptr<const OpenedFile> file; // null for bytes alone
    QByteArray bytes;                       // the whole file, when `whole`
    bool whole = false;
};

struct PdfInputRead {
    PdfInput input;
    FileRefusal refusal = FileRefusal::None;
};

// `file` (opened from `path`) as PdfInput. A file whose size says it is small
// enough to be read whole but that yields more than that limit (a file of
// /proc of size 0, a file that grows while it is read) is refused as
// TooLarge rather than read on.
PdfInputRead PdfReadInput(const QString& path, std::shared_ptr<const OpenedFile> file);

// Opens `input` with qpdf (warnings collected, not printed). When qpdf cannot
// read the file as it is, a copy with a rebuilt trailer is tried; `repairs`
// then says so. Throws what qpdf throws when nothing works (a wrong password
// included). `bytesRead`, when given, gets the whole file's bytes (shared
// with the reader, not copied) when it was read whole and as it is, so that
// whoever else needs them (the display) does not read and hold them again.
std::unique_ptr<QPDF> PdfOpenRepaired(const PdfInput& input, const std::string& password,
                                      QStringList& repairs, QByteArray* bytesRead = nullptr);
// The same over `bytes`, the file at `path` as PdfOpenRepaired read it.
std::unique_ptr<QPDF> PdfOpenRepairedBytes(const QString& path, const QByteArray& bytes,
                                           const std::string& password, QStringList& repairs);

// The page tree as the file lists it: what the pages of a repaired document
// are checked against.
struct PdfPageTreeCount {
    // Every page entry of the tree, a page listed twice counted twice (as
    // poppler and qpdf count them); 0 for a tree that leads to no page.
    int entries = 0;
    // False when the tree lists more pages than any document has and was
    // not walked to its end.
    bool complete = true;
    // The entries (from 0) whose object could not be read: empty pages
    // stand in for them.
    std::vector<int> standIns;
    // The pages (from 0) whose content refers to an object that could not
    // be read, or draws a picture or font their resources lack: they show
    // what remains of it.
    std::vector<int> unreadContents;
};

// Sets right the structures above in `pdf`, before any page is read from
// it. Returns what was repaired, in words for the log; empty when the
// structure was sound. `count`, when given, gets the page tree as listed.
// Deterministic: two readers of the same file repaired alike have the same
// pages.
QStringList PdfRepairStructure(QPDF& pdf, PdfPageTreeCount* count = nullptr);

// Whether qpdf's own walks of the page tree of `pdf` (its list of pages,
// its moving of inherited attributes onto them), which go down one call per
// level and follow no set of what they met, end, and end well within any
// stack: the tree, read as qpdf reads it (an entry with /Kids is a node),
// lists no node twice (so neither loops nor repeats itself), its root names
// no parent, and it is no deeper than a page tree as PdfRepairStructure
// leaves it. True of every tree PdfRepairStructure has set right; to be
// asked of a tree changed since, before those walks.
bool PdfPageTreeIsWalkable(QPDF& pdf);

} // namespace platform
