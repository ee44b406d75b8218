#pragma once

// Whether a page's content draws what its resources do not hold: a picture
// or form (the operand of Do), or text shown in a font (the first operand of
// Tf), whose name the page's /XObject or /Font resources lack, or hold as an
// object that could not be read. Such a page cannot be drawn whole by any
// reader.

#include <qpdf/QPDFObjectHandle.hh>

namespace platform {

// `page` is a page dictionary, `resources` the resources it has (its own or
// inherited). Content that cannot be parsed names nothing here (its own
// damage is found where it is decoded).
bool PdfContentNamesWhatItLacks(QPDFObjectHandle page, QPDFObjectHandle resources);

} // namespace platform
