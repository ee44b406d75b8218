#pragma once

// How a page's content uses the graphics-state stack, so that what the
// writer draws after it is drawn in the page's initial graphics state
// (PdfPageWriter.h), and whether it reads cleanly as operators with their
// operands.

#include <string>
#include <utility>

namespace platform {

// How a page's content uses the graphics-state stack: the lowest depth its
// restores (Q) reach, counted from 0 at the start (below 0 when it restores
// more than it saved), and the depth it ends at.
//
// `clean` is false when the content could not be decoded whole, ends where
// more must follow (inside a string, an array, a dictionary or an inline
// image's data, or after operands that no operator takes), holds a token
// that is none (a hexadecimal string with other letters, a stray ")"), or
// an operator that is unknown (outside BX … EX) or has too few or too many
// operands: a reader that joins what comes next to it would read the next
// operators as part of it, or stop drawing before them, so they must not
// follow it in the same content.
struct PdfStateBalance {
    int lowest = 0;
    int final = 0;
    bool clean = true;
};
// Read from the page's content as qpdf pipes it, tokenised apart from any
// document, so that pages can be tokenised on worker threads at once.
PdfStateBalance PdfContentStateBalance(const std::string& content);
// The operators to put before and after such content so that what follows
// it is drawn in the page's initial graphics state.
std::pair<std::string, std::string> PdfIsolatingOperators(PdfStateBalance balance);

} // namespace platform
