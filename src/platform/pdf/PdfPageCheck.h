#pragma once

// A second reader judges the pages of a file that needed repair. Poppler,
// which renders the pages shown, reads the file as it is, on its own; every
// page it shows must be one of the pages read here (and so written), with
// that content. A page it shows that none of them is, is looked for among
// the page objects of the file that the page tree, as repaired, does not
// lead to (a page below the depth any walk here goes, say): taken only when
// one of them, and no other, shows the same words at the same size, it
// takes its place among the pages; otherwise it is named. Pages without
// text count as much as the others.
//
// Sound files are never judged: nothing here runs unless the file was
// repaired. The judgement costs little when both readers agree on the
// pages' number and sizes; only when they do not are the pages' words
// compared (poppler's, of the file and of a copy of the pages read).
//
// Poppler runs in a program of its own (PdfShownPages), within a time
// limit: when it crashes, hangs or answers nonsense, the pages are not
// judged, and the check says so (`unchecked`), so that the run does not end
// as a success.

#include <qpdf/QPDF.hh>

#include <QByteArray>
#include <QSizeF>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct PdfPageCheck {
    // The pages poppler shows with content (from 0, as it numbers them)
    // that no page read shows and that were not found in the file.
    std::vector<int> missing;
    // The page objects found in the file for others that poppler shows,
    // each with the place (from 0, among the pages read) it is to take; in
    // the order of their places.
    std::vector<std::pair<int, QPDFObjGen>> found;
    // The readers disagree and the pages could not be judged: the second
    // reader failed, or ran out of time.
    bool unchecked = false;
};

// Opens the file again, repaired as the pages read were.
using PdfReaderOpener = std::function<std::unique_ptr<QPDF>()>;

// Judges the pages read of the file `bytes` (opened with `password`): their
// displayed sizes (the rotation applied) in `read`, `named` those already
// named as not read whole (their content is not looked for again).
// `openReader` gives the reader whose copy poppler reads for the pages'
// texts.
PdfPageCheck PdfCheckPages(const QByteArray& bytes, const std::string& password,
                           const std::vector<QSizeF>& read, const std::vector<int>& named,
                           const PdfReaderOpener& openReader);

// Puts `found` (PdfPageCheck::found) into the page tree of `pdf`, a reader
// whose pages are those judged: the tree becomes flat, each page keeping
// what it inherited.
void PdfInsertFoundPages(QPDF& pdf, const std::vector<std::pair<int, QPDFObjGen>>& found);

} // namespace platform
