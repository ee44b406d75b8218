#include "platform/pdf/PdfPictureEncoder.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <unordered_map>

namespace platform {

namespace {

constexpr int kFlateLevel = 6;

struct Candidate {
    QImage image;
    PdfPictureMask mask;
    size_t hash = 0;
};

size_t pixelHash(const QImage& image) {
    size_t seed = qHash(image.width()) ^ (qHash(image.height()) << 1);
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        seed = qHashBits(image.constScanLine(y), static_cast<size_t>(rowBytes), seed);
    return seed;
}

bool samePixels(const Candidate& a, const Candidate& b) {
    return a.mask == b.mask && a.image.format() == b.image.format() && a.image == b.image;
}

} // namespace

QByteArray PdfFlate(const QByteArray& data) {
    // qCompress writes the uncompressed length in 4 bytes before the zlib
    // stream.
    return qCompress(data, kFlateLevel).mid(4);
}

PdfEncodedPicture PdfEncodePicture(const QImage& source, PdfPictureMask mask) {
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    const int w = image.width(), h = image.height();
    QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
    QByteArray alpha(qsizetype(w) * h, Qt::Uninitialized);
    auto* c = reinterpret_cast<uchar*>(rgb.data());
    auto* a = reinterpret_cast<uchar*>(alpha.data());
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            *c++ = p[0];
            *c++ = p[1];
            *c++ = p[2];
            const uchar value = mask == PdfPictureMask::WhiteTransparent
                                    ? ((p[0] & p[1] & p[2]) == 0xFF ? 0 : 0xFF)
                                    : p[3];
            opaque = opaque && value == 0xFF;
            *a++ = value;
        }
    }
    PdfEncodedPicture encoded;
    encoded.width = w;
    encoded.height = h;
    encoded.rgb = PdfFlate(rgb);
    if (!opaque)
        encoded.alpha = PdfFlate(alpha);
    return encoded;
}

PdfEncodedPictures PdfEncodePictures(const std::vector<const PdfPicture*>& pictures) {
    PdfEncodedPictures result;
    result.indexOf.assign(pictures.size(), -1);

    // The same QImage handed for many pages is recognised for free; pictures
    // made apart but equal are found by a hash of their pixels, computed in
    // parallel, and confirmed pixel by pixel.
    std::vector<Candidate> candidates;
    std::vector<int> candidateOf(pictures.size(), -1);
    QHash<QPair<qint64, int>, int> byKey;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PdfPicture* picture = pictures[i];
        if (!picture || picture->image.isNull())
            continue;
        const auto key = qMakePair(picture->image.cacheKey(), static_cast<int>(picture->mask));
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            found = byKey.insert(key, static_cast<int>(candidates.size()));
            candidates.push_back({picture->image, picture->mask});
        }
        candidateOf[i] = *found;
    }
    QtConcurrent::blockingMap(candidates, [](Candidate& c) { c.hash = pixelHash(c.image); });

    std::unordered_multimap<size_t, int> byHash;
    std::vector<int> uniqueOf(candidates.size(), -1);
    std::vector<const Candidate*> toEncode;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const auto [first, last] = byHash.equal_range(candidates[k].hash);
        for (auto it = first; it != last && uniqueOf[k] < 0; ++it) {
            if (samePixels(*toEncode[static_cast<size_t>(it->second)], candidates[k]))
                uniqueOf[k] = it->second;
        }
        if (uniqueOf[k] < 0) {
            uniqueOf[k] = static_cast<int>(toEncode.size());
            byHash.emplace(candidates[k].hash, uniqueOf[k]);
            toEncode.push_back(&candidates[k]);
        }
    }
    result.unique = QtConcurrent::blockingMapped<std::vector<PdfEncodedPicture>>(
        toEncode, [](const Candidate* c) { return PdfEncodePicture(c->image, c->mask); });

    for (size_t i = 0; i < pictures.size(); ++i) {
        if (candidateOf[i] >= 0)
            result.indexOf[i] = uniqueOf[static_cast<size_t>(candidateOf[i])];
    }
    return result;
}

} // namespace platform
