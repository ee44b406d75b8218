#pragma once

// A new PDF made of pictures, one page per picture, the picture filling the
// page: for turning scans and photos into documents that can be stamped.

#include "platform/pdf/PdfDocument.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

enum class PdfPictureEncoding {
    Flate, // lossless
    Jpeg,  // DCT at the given quality; transparency is flattened onto white
};

struct PdfPicturePage {
    QImage picture;
    // Page size in points; empty means one point per pixel.
    QSizeF pageSize;
};

// Writes the pages to `path` atomically (temporary file, then rename). A
// null picture fails the whole write with a message; nothing is written.
PdfWriteResult WritePdfFromPictures(const QString& path, const std::vector<PdfPicturePage>& pages,
                                    PdfPictureEncoding encoding, int jpegQuality = 80,
                                    const PdfWriteOptions& options = {});

// The same with the pages made one at a time by `pageAt` (0 … count - 1), so
// that only one picture is held at once: each is encoded as soon as it is
// made and released before the next.
PdfWriteResult WritePdfFromPictures(const QString& path, int count,
                                    const std::function<PdfPicturePage(int index)>& pageAt,
                                    PdfPictureEncoding encoding, int jpegQuality = 80,
                                    const PdfWriteOptions& options = {});

} // namespace platform
