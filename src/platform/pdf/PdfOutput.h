#pragma once

// The last step of every PDF the application writes: document information,
// document ID, PDF version, and the bytes written to a temporary file in the
// target's folder that replaces the target only once complete.

#include "platform/pdf/PdfDocument.h"

#include <qpdf/QPDF.hh>

#include <QString>

#include <string>

namespace platform {

// Writes `pdf` to `path`. Never throws: library and file errors come back in
// the result, and the target is then left as it was. `minimumVersion` is the
// lowest PDF version the output may declare ("1.4").
PdfWriteResult PdfWriteOutput(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                              const std::string& minimumVersion);

// A text string object (PDFDocEncoding or UTF-16, as the text needs).
QPDFObjectHandle PdfTextString(const QString& text);

} // namespace platform
