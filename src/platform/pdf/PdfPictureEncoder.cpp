#include "platform/pdf/PdfPictureEncoder.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {

// Deflate is most of the cost of writing stamps. On stamp pictures (palette
// indices, long runs of white) level 3 is about three times as fast as the
// usual 6 for about a tenth more bytes.
constexpr int kFlateLevel = 3;

using Candidate = PdfPictureEncoder::Candidate;

// Encoding is deterministic and lossless: two pictures are written the same
// exactly when their encoded data are equal, and hashing those few kilobytes
// is much cheaper than hashing the pixels.
size_t encodedHash(const PdfEncodedPicture& p) {
    size_t seed = qHash(p.width) ^ (qHash(p.height) << 1) ^ (qHash(p.alphaBits) << 2);
    for (const QByteArray* data : {&p.samples, &p.palette, &p.alpha})
        seed = qHash(*data, seed);
    return seed;
}

bool sameEncoding(const PdfEncodedPicture& a, const PdfEncodedPicture& b) {
    return a.width == b.width && a.height == b.height && a.alphaBits == b.alphaBits &&
           a.samples == b.samples && a.palette == b.palette && a.alpha == b.alpha;
}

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

// 0 or 255 per pixel to 1 bit per pixel, rows padded to a byte. Branch-free:
// the top bit of each alpha is the mask bit.
QByteArray packBits(const QByteArray& alpha, int w, int h) {
    const int rowBytes = (w + 7) / 8;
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

// A deflater per worker thread, with its output buffer: each picture would
// otherwise allocate and clear a compressor state and large buffers.
class Deflater {
public:
    Deflater() {
        stream_ = {};
        ok_ = deflateInit(&stream_, kFlateLevel) == Z_OK;
    }
    ~Deflater() {
        if (ok_)
            deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    QByteArray compress(const uchar* data, size_t size) {
        if (!ok_ || deflateReset(&stream_) != Z_OK)
            throw std::runtime_error("cannot compress a picture");
        output_.resize(deflateBound(&stream_, static_cast<uLong>(size)));
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        stream_.next_out = output_.data();
        stream_.avail_out = static_cast<uInt>(output_.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("cannot compress a picture");
        return QByteArray(reinterpret_cast<const char*>(output_.data()),
                          static_cast<qsizetype>(stream_.total_out));
    }

private:
    z_stream stream_;
    bool ok_ = false;
    std::vector<Bytef> output_;
};

} // namespace

QByteArray PdfFlate(const QByteArray& data) {
    thread_local Deflater deflater;
    return deflater.compress(reinterpret_cast<const uchar*>(data.constData()),
                             static_cast<size_t>(data.size()));
}

namespace {

struct Scan {
    bool indexed = true;
    bool opaque = true;
    bool binary = true; // every alpha 0 or 255
};

// One pass over the pixels: palette indices (while there are at most 256
// colours) and alpha. The mode is a template argument, so that the inner
// loop has no branch on it.
template <PdfPictureMask Mode, bool HasAlpha>
Scan scanPixels(const QImage& image, Palette& palette, uchar* index, uchar* alpha) {
    Scan scan;
    uchar all = 0xFF, partial = 0;
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb rgb = line[x] & 0xFFFFFF;
            uchar value = 0xFF;
            if constexpr (Mode == PdfPictureMask::WhiteTransparent) {
                value = rgb == 0xFFFFFF ? 0 : 0xFF;
            } else if constexpr (HasAlpha) {
                value = static_cast<uchar>(qAlpha(line[x]));
                if (value == 0)
                    rgb = 0xFFFFFF; // unseen: one colour for all, for the palette's sake
                partial |= static_cast<uchar>(value != 0 && value != 0xFF);
            }
            all &= value;
            *alpha++ = value;
            if (scan.indexed) {
                const int i = palette.indexOf(rgb);
                scan.indexed = i >= 0;
                *index++ = static_cast<uchar>(i);
            }
        }
    }
    scan.opaque = all == 0xFF;
    scan.binary = partial == 0;
    return scan;
}

} // namespace

PdfEncodedPicture PdfEncodePicture(const QImage& source, PdfPictureMask mask) {
    // RGB32 and ARGB32 are read as they are; other formats (premultiplied
    // ones included) are converted to plain ARGB32 first.
    const QImage image =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    Palette palette;
    // Scratch buffers kept by each worker thread from picture to picture.
    thread_local QByteArray indices, alpha;
    indices.resize(qsizetype(w) * h);
    alpha.resize(qsizetype(w) * h);
    auto* i = reinterpret_cast<uchar*>(indices.data());
    auto* a = reinterpret_cast<uchar*>(alpha.data());
    const Scan scan =
        mask == PdfPictureMask::WhiteTransparent
            ? scanPixels<PdfPictureMask::WhiteTransparent, false>(image, palette, i, a)
        : image.format() == QImage::Format_ARGB32
            ? scanPixels<PdfPictureMask::OwnAlpha, true>(image, palette, i, a)
            : scanPixels<PdfPictureMask::OwnAlpha, false>(image, palette, i, a);

    PdfEncodedPicture encoded;
    encoded.width = w;
    encoded.height = h;
    if (scan.indexed) {
        encoded.palette = palette.triples();
        encoded.paletteSize = palette.size();
        encoded.samples = PdfFlate(indices);
    } else {
        encoded.samples = PdfFlate(rgbSamples(image));
    }
    if (!scan.opaque) {
        encoded.alphaBits = scan.binary ? 1 : 8;
        encoded.alpha = PdfFlate(scan.binary ? packBits(alpha, w, h) : alpha);
    }
    // Scratch space is kept for stamp-sized pictures only, not for a scan.
    constexpr qsizetype kKeep = 4 << 20;
    if (indices.size() > kKeep) {
        indices = QByteArray();
        alpha = QByteArray();
    }
    return encoded;
}

PdfPictureEncoder::PdfPictureEncoder(const std::vector<const PdfPicture*>& pictures) {
    // The same picture handed for many pages is recognised here, for free;
    // pictures made apart but equal are found once encoded (canonical()).
    std::vector<int> distinctOf(pictures.size(), -1);
    std::map<std::pair<RowSharedImage::Key, int>, int> byKey;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PdfPicture* picture = pictures[i];
        if (!picture || picture->image.isNull())
            continue;
        const auto [found, added] =
            byKey.try_emplace({picture->image.key(), static_cast<int>(picture->mask)},
                              static_cast<int>(pictures_.size()));
        if (added)
            pictures_.push_back({picture->image, picture->mask});
        distinctOf[i] = found->second;
    }
    PdfPictureCuts cuts = PdfCutIntoBands(pictures_);
    candidates_ = std::move(cuts.pieces);
    partsOf_.resize(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (distinctOf[i] >= 0)
            partsOf_[i] = cuts.partsOf[static_cast<size_t>(distinctOf[i])];
    }
    future_ = QtConcurrent::mapped(candidates_, [](const Candidate& c) {
        Encoded result;
        // A piece whose rows lie in several images becomes one here, for
        // the time of its encoding only.
        result.picture = PdfEncodePicture(c.image.toImage(), c.mask);
        result.hash = encodedHash(result.picture);
        return result;
    });
}

PdfPictureEncoder::~PdfPictureEncoder() {
    // The workers read candidates_: they must be done before it goes.
    future_.cancel();
    future_.waitForFinished();
}

PdfEncodedPicture PdfPictureEncoder::encoded(int candidate) const {
    return future_.resultAt(candidate).picture;
}

int PdfPictureEncoder::canonical(int candidate) {
    if (canonical_.empty())
        findEqualPictures();
    return canonical_.at(static_cast<size_t>(candidate));
}

// Each candidate maps to the first candidate with the same encoding.
void PdfPictureEncoder::findEqualPictures() {
    future_.waitForFinished();
    std::unordered_multimap<size_t, int> byHash;
    canonical_.assign(candidates_.size(), -1);
    for (size_t k = 0; k < candidates_.size(); ++k) {
        const Encoded& encoded = future_.resultAt(static_cast<int>(k));
        const auto [first, last] = byHash.equal_range(encoded.hash);
        for (auto it = first; it != last && canonical_[k] < 0; ++it) {
            if (sameEncoding(future_.resultAt(it->second).picture, encoded.picture))
                canonical_[k] = it->second;
        }
        if (canonical_[k] < 0) {
            canonical_[k] = static_cast<int>(k);
            byHash.emplace(encoded.hash, static_cast<int>(k));
        }
    }
}

} // namespace platform
