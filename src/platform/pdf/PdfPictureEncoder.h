#pragma once

// Pictures turned into the data of PDF image objects: 8-bit RGB samples and,
// when the picture is not opaque, 8-bit soft-mask samples, each compressed
// with Flate (lossless: white keying and sharp text need exact pixels).
//
// Identical pictures are encoded once. Converting and compressing run on
// worker threads (deflate is the cost of writing stamps); the caller makes
// the PDF objects on its own thread.

#include "platform/pdf/PdfDocument.h"

#include <QByteArray>

#include <vector>

namespace platform {

struct PdfEncodedPicture {
    int width = 0;
    int height = 0;
    QByteArray rgb;   // zlib stream of width*height*3 bytes
    QByteArray alpha; // zlib stream of width*height bytes; empty when opaque
};

struct PdfEncodedPictures {
    std::vector<PdfEncodedPicture> unique;
    // For each picture given, the index of its data in `unique`, or -1 for a
    // null picture.
    std::vector<int> indexOf;
};

PdfEncodedPictures PdfEncodePictures(const std::vector<const PdfPicture*>& pictures);

// One picture's samples split into colour and alpha and compressed.
PdfEncodedPicture PdfEncodePicture(const QImage& image, PdfPictureMask mask);

// A zlib stream (what /FlateDecode reads) of `data`, at the default level:
// level 9 costs several times more for a few per cent.
QByteArray PdfFlate(const QByteArray& data);

} // namespace platform
