#include "platform/PackedImage.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// Stamp pictures are palette indices or colours in long runs of white.
// libdeflate's level 5 compresses them smaller than zlib's level 3 did, in
// less than half its time; level 6 makes a seal's counter band 0.5% smaller
// for a quarter more time, and that deflate is most of a batch's work.
constexpr int kCompressionLevel = 5;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Up to 256 colours, found by an open-addressed table; the colour of the
// previous pixel is remembered, as pictures run in long spans of one colour.
class Palette {
public:
    Palette() { keys_.fill(0); }

    // The colour's index, added when new; -1 once more than 256 colours.
    int indexOf(QRgb rgb) {
        if (rgb == lastColour_)
            return lastIndex_;
        const quint32 key = rgb + 1; // 0 marks an empty slot
        size_t slot = (key * 2654435761u) >> (32 - kBits);
        while (keys_[slot] != 0 && keys_[slot] != key)
            slot = (slot + 1) & (kSlots - 1);
        if (keys_[slot] == 0) {
            if (colours_.size() == 256)
                return -1;
            keys_[slot] = key;
            indices_[slot] = static_cast<uchar>(colours_.size());
            colours_.push_back(rgb);
        }
        lastColour_ = rgb;
        lastIndex_ = indices_[slot];
        return lastIndex_;
    }

    int size() const { return static_cast<int>(colours_.size()); }

    QByteArray triples() const {
        QByteArray bytes;
        bytes.reserve(qsizetype(colours_.size()) * 3);
        for (QRgb c : colours_) {
            bytes.append(char(qRed(c)));
            bytes.append(char(qGreen(c)));
            bytes.append(char(qBlue(c)));
        }
        return bytes;
    }

private:
    static constexpr int kBits = 10; // 1024 slots for at most 256 colours
    static constexpr size_t kSlots = size_t(1) << kBits;
    std::array<quint32, kSlots> keys_;
    std::array<uchar, kSlots> indices_{};
    std::vector<QRgb> colours_;
    QRgb lastColour_ = 0xFF000000; // not a 24-bit colour: never matches
    int lastIndex_ = -1;
};

QByteArray rgbSamples(const QImage& image) {
    const int w = image.width(), h = image.height();
    QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
    auto* c = reinterpret_cast<uchar*>(rgb.data());
    const bool hasAlpha = image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = hasAlpha && qAlpha(line[x]) == 0 ? 0xFFFFFFFF : line[x];
            *c++ = static_cast<uchar>(qRed(p));
            *c++ = static_cast<uchar>(qGreen(p));
            *c++ = static_cast<uchar>(qBlue(p));
        }
    }
    return rgb;
}

int bitRowBytes(int w) {
    return (w + 7) / 8;
}

// 0 or 255 per pixel to 1 bit per pixel, rows padded to a byte. Branch-free:
// the top bit of each alpha is the mask bit.
QByteArray packBits(const QByteArray& alpha, int w, int h) {
    const int rowBytes = bitRowBytes(w);
    QByteArray bits(qsizetype(rowBytes) * h, '\0');
    const auto* a = reinterpret_cast<const uchar*>(alpha.constData());
    auto* out = reinterpret_cast<uchar*>(bits.data());
    for (int y = 0; y < h; ++y, out += rowBytes) {
        for (int x = 0; x < w; x += 8) {
            const int n = std::min(8, w - x);
            uchar byte = 0;
            for (int k = 0; k < n; ++k)
                byte = static_cast<uchar>(byte | ((a[k] >> 7) << (7 - k)));
            out[x >> 3] = byte;
            a += n;
        }
    }
    return bits;
}

struct Scan {
    bool indexed = true;
    bool opaque = true;
    bool binary = true;        // every alpha 0 or 255
    bool hiddenColour = false; // a see-through pixel that is not 0x00FFFFFF
    bool opaqueWhite = false;  // an opaque pixel of pure white
};

// Each pixel's alpha, and what the alphas are like. Branch-free, with its
// flags in registers: the mode is a template argument, and no palette is
// looked up here.
template <PackAlpha Mode, bool HasAlpha>
void scanAlpha(const QImage& image, uchar* alpha, Scan& scan) {
    uchar all = 0xFF, partial = 0, hidden = 0, opaqueWhite = 0;
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = line[x];
            const bool white = (pixel & 0xFFFFFF) == 0xFFFFFF;
            uchar value = 0xFF;
            if constexpr (Mode == PackAlpha::WhiteKey)
                value = white ? 0 : 0xFF;
            else if constexpr (HasAlpha)
                value = static_cast<uchar>(qAlpha(pixel));
            all &= value;
            partial |= static_cast<uchar>(value != 0 && value != 0xFF);
            hidden |= static_cast<uchar>(value == 0 && !white);
            opaqueWhite |= static_cast<uchar>(value == 0xFF && white);
            *alpha++ = value;
        }
    }
    scan.opaque = all == 0xFF;
    scan.binary = partial == 0;
    scan.hiddenColour = hidden != 0;
    scan.opaqueWhite = opaqueWhite != 0;
}

// Palette indices, while there are at most 256 colours: false at the first
// pixel past them. A see-through pixel is white, one colour for all unseen
// ones, for the palette's sake.
bool indexPixels(const QImage& image, const uchar* alpha, Palette& palette, uchar* index) {
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb rgb = *alpha++ == 0 ? 0xFFFFFF : line[x] & 0xFFFFFF;
            const int i = palette.indexOf(rgb);
            if (i < 0)
                return false;
            *index++ = static_cast<uchar>(i);
        }
    }
    return true;
}

// One look at the pixels: their alphas, then their palette indices.
Scan scanPixels(const QImage& image, PackAlpha mode, Palette& palette, uchar* index, uchar* alpha) {
    Scan scan;
    if (mode == PackAlpha::WhiteKey)
        scanAlpha<PackAlpha::WhiteKey, false>(image, alpha, scan);
    else if (image.format() == QImage::Format_ARGB32)
        scanAlpha<PackAlpha::Own, true>(image, alpha, scan);
    else
        scanAlpha<PackAlpha::Own, false>(image, alpha, scan);
    scan.indexed = indexPixels(image, alpha, palette, index);
    return scan;
}

} // namespace

QByteArray ZlibCompress(const uchar* data, size_t size) {
    // One compressor per thread, with its output buffer: each picture would
    // otherwise allocate and clear a compressor's state.
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    thread_local std::vector<uchar> output;
    if (!compressor)
        throw std::bad_alloc();
    output.resize(libdeflate_zlib_compress_bound(compressor.get(), size));
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), data, size, output.data(), output.size());
    if (written == 0)
        throw std::runtime_error("cannot compress a picture");
    return QByteArray(reinterpret_cast<const char*>(output.data()), qsizetype(written));
}

bool ZlibDecompress(const QByteArray& stream, uchar* out, size_t size) {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    size_t produced = 0;
    return libdeflate_zlib_decompress(decompressor.get(), stream.constData(), size_t(stream.size()),
                                      out, size, &produced) == LIBDEFLATE_SUCCESS &&
           produced == size;
}

PackedImage PackImage(const QImage& source, PackAlpha mode, bool* exact) {
    // RGB32 and ARGB32 are read as they are; other formats (premultiplied
    // ones included) are converted to plain ARGB32 first.
    const bool direct =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage image = direct ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    Palette palette;
    // Scratch buffers kept by each thread from picture to picture.
    thread_local QByteArray indices, alpha;
    indices.resize(qsizetype(w) * h);
    alpha.resize(qsizetype(w) * h);
    auto* i = reinterpret_cast<uchar*>(indices.data());
    auto* a = reinterpret_cast<uchar*>(alpha.data());
    const Scan scan = scanPixels(image, mode, palette, i, a);

    PackedImage packed;
    packed.width = w;
    packed.height = h;
    if (scan.indexed) {
        packed.palette = palette.triples();
        packed.paletteSize = palette.size();
        packed.samples = ZlibCompress(reinterpret_cast<const uchar*>(indices.constData()),
                                      size_t(qsizetype(w) * h));
    } else {
        const QByteArray rgb = rgbSamples(image);
        packed.samples =
            ZlibCompress(reinterpret_cast<const uchar*>(rgb.constData()), size_t(rgb.size()));
    }
    if (!scan.opaque) {
        packed.alphaBits = scan.binary ? 1 : 8;
        packed.whiteKeyed = scan.binary && !scan.opaqueWhite;
    }
    if (!scan.opaque && !packed.whiteKeyed) {
        const QByteArray bits = scan.binary ? packBits(alpha, w, h) : alpha;
        packed.alpha =
            ZlibCompress(reinterpret_cast<const uchar*>(bits.constData()), size_t(bits.size()));
    }
    if (exact)
        *exact = direct && mode == PackAlpha::Own && !scan.hiddenColour;
    // Scratch space is kept for stamp-sized pictures only, not for a scan.
    constexpr qsizetype kKeep = 4 << 20;
    if (indices.size() > kKeep) {
        indices = QByteArray();
        alpha = QByteArray();
    }
    return packed;
}

void SpillSamples(PackedImage& packed, const std::shared_ptr<SpillFile>& file) {
    if (!file || packed.spilledSamples || packed.samples.isEmpty())
        return;
    const std::optional<qint64> at = file->put(packed.samples);
    if (!at)
        return;
    packed.spilledSamples = {file, *at, packed.samples.size()};
    packed.samples = QByteArray();
}

QImage UnpackImage(const PackedImage& packed, QImage::Format format) {
    const int w = packed.width, h = packed.height;
    const size_t pixels = size_t(w) * size_t(h);
    const bool indexed = !packed.palette.isEmpty();
    std::vector<uchar> samples;
    std::vector<uchar> alpha;
    const int alphaRow = packed.alphaBits == 1 ? bitRowBytes(w) : w;
    try {
        samples.resize(indexed ? pixels : pixels * 3);
        if (!packed.alpha.isEmpty())
            alpha.resize(size_t(alphaRow) * size_t(h));
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (packed.isNull() || !ZlibDecompress(packed.sampleBytes(), samples.data(), samples.size()) ||
        (!alpha.empty() && !ZlibDecompress(packed.alpha, alpha.data(), alpha.size())))
        return {};
    QImage image(w, h, format);
    if (image.isNull())
        return image;
    const auto* palette = reinterpret_cast<const uchar*>(packed.palette.constData());
    const int colours = packed.palette.size() / 3;
    const uchar* s = samples.data();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* a = alpha.empty() ? nullptr : alpha.data() + size_t(y) * size_t(alphaRow);
        for (int x = 0; x < w; ++x) {
            QRgb rgb;
            if (indexed) {
                const int index = std::min<int>(*s++, colours - 1);
                rgb = qRgb(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]);
            } else {
                rgb = qRgb(s[0], s[1], s[2]);
                s += 3;
            }
            int value = 0xFF;
            if (a)
                value = packed.alphaBits == 1 ? ((a[x >> 3] >> (7 - (x & 7))) & 1) * 0xFF : a[x];
            else if (packed.whiteKeyed && (rgb & 0xFFFFFF) == 0xFFFFFF)
                value = 0;
            line[x] = (rgb & 0xFFFFFF) | (QRgb(value) << 24);
        }
    }
    return image;
}

} // namespace platform
