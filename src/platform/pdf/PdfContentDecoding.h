#pragma once

// A page's content streams decoded as readers decode them, by qpdf's own
// filters: where qpdf and the readers that draw pages (poppler, mupdf)
// read a stream's filters differently, as the readers do.

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

namespace platform {

// Whether `stream` has decode parameters that readers give to none of its
// filters: anything but an array beside an array of filters, anything but
// a dictionary beside one filter. Poppler and mupdf decode such a stream
// with each filter's defaults; qpdf gives a dictionary to every filter of
// an array (which a filter that takes none refuses), and the one item of an
// array to a single filter.
bool PdfHasParmsReadersIgnore(QPDFObjectHandle stream);
// Writes `stream` decoded, as readers decode it, into `into`, as far as it
// decodes; false when it does not decode whole.
bool PdfPipeDecoded(QPDFObjectHandle stream, Pipeline& into);
// Appends `stream` decoded (PdfPipeDecoded) to `content`, on a line of its
// own as qpdf joins a page's streams; false, and nothing appended, when it
// does not decode whole.
bool PdfAppendDecoded(QPDFObjectHandle stream, std::string& content);

} // namespace platform
