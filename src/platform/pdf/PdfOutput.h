#pragma once

// The last step of every PDF the application writes: document information,
// document ID, PDF version, and the bytes written to a temporary file in the
// target's folder that replaces the target only once complete.

#include "platform/WriteTarget.h"
#include "platform/pdf/PdfDocument.h"

#include <qpdf/QPDF.hh>

#include <QString>

#include <memory>
#include <string>

namespace platform {

class PdfSource;

// What a written file must be: how many pages it has, the file whose
// encryption (method, passwords, permissions) it keeps, if any, and what it
// may replace (by default the regular file its target leads to).
struct PdfOutputRequirements {
    int pages = 0;
    PdfSource* protection = nullptr; // kept only when encrypted
    Replaceable replaceable;
};

// Writes `pdf` to `path`. Never throws: library and file errors come back in
// the result, and the target is then left as it was. `minimumVersion` is the
// lowest PDF version the output may declare ("1.4"). The written file is
// read back before it replaces the target: unless it has exactly
// `required.pages` pages, the write fails and the target stays as it was.
PdfWriteResult PdfWriteOutput(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                              const std::string& minimumVersion,
                              const PdfOutputRequirements& required);

class PdfWrittenFile;

// The write without its last step: the bytes of `pdf` for `path`, which
// `written` gets when the result is ok; its finish() writes what it holds,
// checks the file and puts it in place (PdfWrittenFile.h). On failure nothing
// is left behind.
PdfWriteResult PdfWriteUnfinished(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                                  const std::string& minimumVersion,
                                  const PdfOutputRequirements& required,
                                  std::unique_ptr<PdfWrittenFile>& written);

struct PackedImage;
using PdfEncodedPicture = PackedImage;

class PdfSharedValues;

// A stream holding `data`, already encoded with `filter` ("/FlateDecode").
// The names and numbers of the objects below come from `values`, the pool
// of the document being written (PdfSharedValues.h).
QPDFObjectHandle PdfFilteredStream(QPDF& pdf, const QByteArray& data, QPDFObjectHandle dict,
                                   const char* filter, PdfSharedValues& values);
// The dictionary of an image XObject.
QPDFObjectHandle PdfImageDictionary(int width, int height, QPDFObjectHandle colourSpace,
                                    int bitsPerComponent, PdfSharedValues& values);
// The image object of an encoded picture, with its soft mask when it has one.
QPDFObjectHandle PdfImageObject(QPDF& pdf, const PdfEncodedPicture& picture,
                                PdfSharedValues& values);
// Makes `stream`, a stream of `pdf`, that image object.
void PdfFillImageObject(QPDF& pdf, QPDFObjectHandle stream, const PdfEncodedPicture& picture,
                        PdfSharedValues& values);

// A text string object (PDFDocEncoding or UTF-16, as the text needs).
QPDFObjectHandle PdfTextString(const QString& text);

} // namespace platform
