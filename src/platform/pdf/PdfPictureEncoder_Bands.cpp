// Cutting pictures that differ only in a band of rows (a counter over one
// seal) into shared parts and their own bands, so that what they share is
// compressed and written once.

#include "platform/pdf/PdfPictureEncoder.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace platform {

namespace {

using Candidate = PdfPictureEncoder::Candidate;

// Rows of a band drawn over the shared parts above and below it. Those rows
// are the same in both, so that where the edge of one image falls inside a
// device pixel the other draws the same there: no seam shows. A picture that
// shares rows keeps as many around its own, so that its band is found packed.
constexpr int kOverlapRows = kRowsKeptAroundOwnRows;

// Cutting pays off over many pictures (a counter stamp on many pages): for
// fewer rows, or fewer pictures differing from the first, it would add
// objects for little gain.
constexpr int kMinimumRows = 16;
constexpr int kMinimumDiffering = 2;

// Rows `first` to `end` of a picture differ from its group's first picture;
// first == end when none does.
using Difference = RowSpan;

bool hasFourBytesPerPixel(const RowSharedImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Drawing rows twice leaves them as drawn once only when each of their
// pixels is either opaque or see-through. `pixels` is the picture's, with
// every row at hand.
bool opaqueOrSeeThrough(const Candidate& c, const RowSharedImage& pixels, int first, int end) {
    if (c.mask == PdfPictureMask::WhiteTransparent || c.image.format() == QImage::Format_RGB32)
        return true;
    for (int y = first; y < end; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255)
                return false;
        }
    }
    return true;
}

// The rows in which `c` differs from `reference`, whose pixels are
// `referencePixels`.
Difference differingRows(const Candidate& c, const Candidate& reference,
                         const RowSharedImage& referencePixels) {
    if (&c == &reference)
        return {};
    // A picture that shares its rows with the reference differs from it in
    // its own rows, and in those only: nothing to compare.
    if (reference.image.isWhole() && !c.image.isWhole() &&
        c.image.baseKey() == reference.image.key()) {
        const int first = c.image.ownFirstRow();
        return {first, first + c.image.ownRowCount()};
    }
    const RowSharedImage pixels = c.image.withPixels();
    if (pixels.isNull() || referencePixels.isNull())
        return {0, c.image.height()}; // no memory to compare them: all its own
    const size_t bytes = static_cast<size_t>(c.image.width()) * 4;
    auto same = [&](int y) {
        // Rows that two pictures share are the same row.
        const uchar* a = pixels.constScanLine(y);
        const uchar* b = referencePixels.constScanLine(y);
        return a == b || std::memcmp(a, b, bytes) == 0;
    };
    return DifferingRows(c.image.height(), same);
}

// Rows of a picture, sharing its pixels (the pictures outlive the encoder).
RowSharedImage rowsOf(const RowSharedImage& image, int first, int rows) {
    return image.rows(first, rows);
}

// Pictures that can be compared row by row: one size, one pixel format and
// one mask. The key of a picture that cannot be cut is left empty.
using GroupKey = std::tuple<int, int, int, int>;

std::vector<PdfPicturePart> whole(std::vector<Candidate>& pieces, const Candidate& c) {
    pieces.push_back(c);
    return {{static_cast<int>(pieces.size()) - 1, 0, c.image.height()}};
}

// Cuts the members of one group at rows `first` (shared part above) and
// `end` (shared part below), adding the pieces and each member's parts.
// The parts are drawn from the top down: a renderer may widen an image by a
// device pixel at its lower edge, which the part below then covers.
void cutGroup(const std::vector<Candidate>& pictures, const std::vector<size_t>& members, int first,
              int end, PdfPictureCuts& cuts) {
    const Candidate& reference = pictures[members.front()];
    const int h = reference.image.height();
    PdfPicturePart above, below;
    if (first > 0) {
        cuts.pieces.push_back({rowsOf(reference.image, 0, first), reference.mask});
        above = {static_cast<int>(cuts.pieces.size()) - 1, 0, first};
    }
    if (end < h) {
        cuts.pieces.push_back({rowsOf(reference.image, end, h - end), reference.mask});
        below = {static_cast<int>(cuts.pieces.size()) - 1, end, h - end};
    }
    const int bandFirst = std::max(0, first - kOverlapRows);
    const int bandRows = std::min(h, end + kOverlapRows) - bandFirst;
    for (size_t k : members) {
        const Candidate& c = pictures[k];
        cuts.pieces.push_back({rowsOf(c.image, bandFirst, bandRows), c.mask});
        std::vector<PdfPicturePart>& parts = cuts.partsOf[k];
        if (above.candidate >= 0)
            parts.push_back(above);
        parts.push_back({static_cast<int>(cuts.pieces.size()) - 1, bandFirst, bandRows});
        if (below.candidate >= 0)
            parts.push_back(below);
    }
}

} // namespace

PdfPictureCuts PdfCutIntoBands(const std::vector<Candidate>& pictures) {
    PdfPictureCuts cuts;
    cuts.partsOf.resize(pictures.size());

    // Each picture is compared with the first picture of its group.
    std::map<GroupKey, std::vector<size_t>> groups;
    std::vector<size_t> referenceOf(pictures.size());
    for (size_t k = 0; k < pictures.size(); ++k) {
        const RowSharedImage& image = pictures[k].image;
        referenceOf[k] = k;
        if (!hasFourBytesPerPixel(image) || image.height() < kMinimumRows)
            continue;
        auto& group = groups[{image.width(), image.height(), static_cast<int>(image.format()),
                              static_cast<int>(pictures[k].mask)}];
        group.push_back(k);
        referenceOf[k] = group.front();
    }
    std::vector<size_t> compared;
    for (const auto& [key, members] : groups) {
        if (members.size() > 1)
            compared.insert(compared.end(), members.begin(), members.end());
    }
    // Each reference's pixels, unpacked once for all its group.
    std::map<size_t, RowSharedImage> referencePixels;
    for (size_t k : compared)
        referencePixels.try_emplace(referenceOf[k], pictures[referenceOf[k]].image.withPixels());
    const QList<Difference> differences = QtConcurrent::blockingMapped(
        QList<size_t>(compared.begin(), compared.end()), [&](size_t k) {
            return differingRows(pictures[k], pictures[referenceOf[k]],
                                 referencePixels.at(referenceOf[k]));
        });
    std::vector<Difference> differenceOf(pictures.size());
    for (qsizetype i = 0; i < differences.size(); ++i)
        differenceOf[compared[static_cast<size_t>(i)]] = differences[i];

    std::vector<bool> done(pictures.size(), false);
    for (const auto& [key, members] : groups) {
        if (members.size() < 2)
            continue;
        const int h = std::get<1>(key);
        // The band holds the rows where any member differs; a member whose
        // own differences span more than half the picture stays whole.
        std::vector<size_t> cut;
        int first = h, end = 0, differing = 0;
        for (size_t k : members) {
            const Difference& d = differenceOf[k];
            if ((d.end - d.first) * 2 > h)
                continue;
            cut.push_back(k);
            if (d.first < d.end) {
                ++differing;
                first = std::min(first, d.first);
                end = std::max(end, d.end);
            }
        }
        if (differing < kMinimumDiffering || (end - first + 2 * kOverlapRows) * 2 > h)
            continue;
        // The rows drawn twice are the same in every member cut.
        const Candidate& reference = pictures[cut.front()];
        const RowSharedImage pixels = reference.image.withPixels();
        if (pixels.isNull() ||
            !opaqueOrSeeThrough(reference, pixels, std::max(0, first - kOverlapRows), first) ||
            !opaqueOrSeeThrough(reference, pixels, end, std::min(h, end + kOverlapRows)))
            continue;
        cutGroup(pictures, cut, first, end, cuts);
        for (size_t k : cut)
            done[k] = true;
    }
    for (size_t k = 0; k < pictures.size(); ++k) {
        if (!done[k])
            cuts.partsOf[k] = whole(cuts.pieces, pictures[k]);
    }
    return cuts;
}

} // namespace platform
