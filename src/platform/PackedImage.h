#pragma once

// Pictures packed without loss, in the form a PDF image object holds them:
// palette indices when the picture has at most 256 colours (a stamp's text
// and frame over white usually has), else RGB triples, and the alpha apart
// (none when opaque; 1 bit per pixel when every pixel is see-through or
// opaque, else 8), each compressed as a zlib stream. A placed stamp keeps its
// pixels this way until it is painted or written, a few kilobytes instead of
// hundreds, and the PDF writer takes the packed data as it is.
//
// Compression is libdeflate's: it makes zlib streams (what /FlateDecode
// reads) several times faster than zlib at the same size.
//
// Thread-safe: every function may run on any thread at once.

#include "platform/SpillFile.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>

namespace platform {

struct PackedImage {
    int width = 0;
    int height = 0;
    // The palette's RGB triples; empty for an RGB picture.
    QByteArray palette;
    int paletteSize = 0;
    // zlib stream of the samples: width*height palette indices, or
    // width*height RGB triples. Empty when they were set aside in a spill
    // file (spilledSamples), as the stamps of a long batch are.
    QByteArray samples;
    SpilledBytes spilledSamples;
    // zlib stream of the alpha, rows of `alphaBits` per pixel (1 or 8), each
    // row padded to a byte; empty when the picture is opaque or white keyed.
    QByteArray alpha;
    int alphaBits = 8;
    // The see-through pixels are exactly the pure white ones: the alpha is
    // not kept, as the colours tell it, and is written as a colour key (white
    // masked out) instead of a soft mask.
    bool whiteKeyed = false;

    bool isNull() const { return width <= 0 || height <= 0; }
    // The bytes it holds in memory.
    qsizetype bytes() const { return palette.size() + samples.size() + alpha.size(); }
    // The samples, read back when they were set aside; a null array when
    // they cannot be read.
    QByteArray sampleBytes() const { return spilledSamples ? spilledSamples.read() : samples; }
    bool operator==(const PackedImage& other) const = default;
};

// Where the alpha comes from.
enum class PackAlpha {
    Own,      // the picture's alpha (none for an opaque picture); the colour
              // under a fully see-through pixel is taken as white
    WhiteKey, // pure white (0xFFFFFF) see-through, every other pixel opaque
};

// `image` packed (any format; others than RGB32 and ARGB32 are read as
// ARGB32). `exact`, when given, tells whether UnpackImage gives back the very
// pixels of `image`: an RGB32 or ARGB32 picture with Own alpha whose fully
// see-through pixels are all 0x00FFFFFF.
PackedImage PackImage(const QImage& image, PackAlpha alpha, bool* exact = nullptr);

// The pixels of a packed picture, as `format` (RGB32 or ARGB32, the format
// it was packed from). Null when the data are damaged or no memory is left.
QImage UnpackImage(const PackedImage& packed, QImage::Format format);

// Sets the samples of `packed` aside in `file`, no longer held; they stay
// held when they cannot be written there (a full disk).
void SpillSamples(PackedImage& packed, const std::shared_ptr<SpillFile>& file);

// A zlib stream of `size` bytes at `data`, and back (`size` bytes expected).
QByteArray ZlibCompress(const uchar* data, size_t size);
bool ZlibDecompress(const QByteArray& stream, uchar* out, size_t size);

} // namespace platform
