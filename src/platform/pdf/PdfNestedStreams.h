#pragma once

// Pictures and forms written whole inside a page's /XObject resources: a
// stream's dictionary, "stream", its data and "endstream" where a reference
// to a stream object belongs. PDF allows streams only as objects of their
// own, yet poppler reads such a stream and draws it. qpdf keeps the
// dictionary alone: it reads the keyword and the data after it as strings
// under keys it makes up (/QPDFFake1 …), or gives up on the object, which
// is then read again passing over them (PdfRepair.cpp). A page copied from
// it would draw a picture that is no stream. The stream is read again from
// the file, as poppler reads it, and becomes an object of its own under its
// name.
//
// Only files that qpdf warned about are looked at: a file that parses
// cleanly holds no such stream. An encrypted file's nested data, one in an
// object stream, and one whose length does not lead to "endstream" are left
// as they are: the page then draws a picture that is no stream, and is named
// when it is written (PdfContentNames.h).

#include "platform/pdf/PdfRepair.h"

#include <qpdf/QPDF.hh>

#include <QStringList>

namespace platform {

// Makes every stream found written inside the /XObject resources of the
// pages of `pdf` (their own or their page-tree nodes') an object of its own,
// its data read from `input`, the file `pdf` was read from. Returns what was
// repaired, in words for the log. Never throws.
QStringList PdfKeepNestedStreams(QPDF& pdf, const PdfInput& input);

} // namespace platform
