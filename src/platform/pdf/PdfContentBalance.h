#pragma once

// How a page's content uses the graphics-state stack, so that what the
// writer draws after it is drawn in the page's initial graphics state
// (PdfPageWriter.h), whether it reads cleanly as operators with their
// operands, and what it draws from the page's resources by name.

#include <string>
#include <utility>
#include <vector>

namespace platform {

// The resource dictionaries that content names things from.
enum class PdfResourceKind { XObject, Font, ExtGState, Shading, ColorSpace };

// A resource that content draws by name: the operand name of Do (a picture
// or form), of Tf when text is shown in that font (the font belongs to the
// graphics state: Q brings back the one chosen before its q), of gs, sh, cs
// or CS (a colour space that is not a device one).
struct PdfDrawnName {
    PdfResourceKind kind;
    std::string name; // as a key of the dictionary: "/F1"
    bool operator==(const PdfDrawnName&) const = default;
    auto operator<=>(const PdfDrawnName&) const = default;
};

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
//
// `drawn` holds each name drawn once, in order of kind and name; content that
// is not clean still gives the names read before and after its fault.
struct PdfStateBalance {
    int lowest = 0;
    int final = 0;
    bool clean = true;
    std::vector<PdfDrawnName> drawn;
};
// Read from the page's content as qpdf pipes it, tokenised apart from any
// document, so that pages can be tokenised on worker threads at once.
PdfStateBalance PdfContentStateBalance(const std::string& content);
// The operators to put before and after such content so that what follows
// it is drawn in the page's initial graphics state.
std::pair<std::string, std::string> PdfIsolatingOperators(const PdfStateBalance& balance);

} // namespace platform
