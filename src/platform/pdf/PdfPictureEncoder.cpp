#include "platform/pdf/PdfPictureEncoder.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {

using Candidate = PdfPictureEncoder::Candidate;

// Encoding is deterministic and lossless: two pictures are written the same
// exactly when their encoded data are equal, and hashing those few kilobytes
// is much cheaper than hashing the pixels.
size_t encodedHash(const PdfEncodedPicture& p) {
    size_t seed = qHash(p.width) ^ (qHash(p.height) << 1) ^ (qHash(p.alphaBits) << 2) ^
                  (qHash(p.whiteKeyed) << 3);
    for (const QByteArray& data : {p.sampleBytes(), p.palette, p.alpha})
        seed = qHash(data, seed);
    return seed;
}

bool sameEncoding(const PdfEncodedPicture& a, const PdfEncodedPicture& b) {
    return a.width == b.width && a.height == b.height && a.alphaBits == b.alphaBits &&
           a.whiteKeyed == b.whiteKeyed && a.palette == b.palette && a.alpha == b.alpha &&
           a.sampleBytes() == b.sampleBytes();
}

} // namespace

PdfEncodedPicture PdfEncodePicture(const QImage& image, PdfPictureMask mask) {
    return PackImage(image, mask == PdfPictureMask::WhiteTransparent ? PackAlpha::WhiteKey
                                                                     : PackAlpha::Own);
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
        // A picture held packed (a placed stamp, its band of own rows) is
        // written as it is held: packing it again would give the same data.
        // A piece whose rows lie in several images becomes one here, for
        // the time of its encoding only.
        const PackedImage* packed = c.image.packedAsIs();
        result.picture = packed && c.mask == PdfPictureMask::OwnAlpha
                             ? *packed
                             : PdfEncodePicture(c.image.toImage(), c.mask);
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
