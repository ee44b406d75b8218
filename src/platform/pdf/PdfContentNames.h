#pragma once

// Whether a page's content draws what its resources do not hold: a picture
// or form (the operand of Do), text shown in a font (the first operand of
// Tf), a graphics state (gs), a shading (sh) or a colour space (cs, CS)
// whose name the page's resources lack, hold as an object that could not be
// read, or hold as an object of another kind (a picture that is no stream).
// Such a page cannot be drawn whole by any reader.

#include "platform/pdf/PdfContentBalance.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <vector>

namespace platform {

// `page` is a page dictionary, `resources` the resources it has (its own or
// inherited). Content that cannot be parsed names nothing here (its own
// damage is found where it is decoded).
bool PdfContentNamesWhatItLacks(QPDFObjectHandle page, QPDFObjectHandle resources);

// Whether `resources` lack any of the names `drawn` (as the tokenising of
// the content found them, PdfContentStateBalance).
bool PdfResourcesLack(QPDFObjectHandle resources, const std::vector<PdfDrawnName>& drawn);

} // namespace platform
