#pragma once

// Set-up shared by every use of the PDF libraries: poppler's messages go to
// our log, and poppler is warmed up once on the calling thread (its first
// renders on several threads at once could crash on a lazily built colour
// profile).

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

class QPDF;

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcPdf)

// Idempotent and thread-safe; PdfDocument::open calls it. Call it on the main
// thread at start-up, before workers render, to be sure.
void PdfLibraryInit();

// The file name shown in messages: the name without its folder.
QString PdfDisplayName(const QString& path);

// `pdf` written to memory for poppler to read: unencrypted, each stream as
// it is stored (neither decoded nor compressed again), so that poppler sees
// the same objects the program read.
QByteArray PdfCopyForPoppler(QPDF& pdf);

} // namespace platform
