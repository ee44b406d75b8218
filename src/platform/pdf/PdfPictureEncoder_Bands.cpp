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

// Where a member of a group is cut: rows `first` to `end` are its band's
// own rows; the rows above and below come from the group's shared parts.
// A member that holds its own rows packed (a placed stamp of a batch) is cut
// at exactly those rows, so that its band is written as it is held, never
// unpacked and packed again; the others at the rows where any member
// differs (`group`).
RowSpan memberCut(const Candidate& c, const Candidate& reference, Difference group) {
    const RowSharedImage& image = c.image;
    if (image.isWhole() || !image.holdsPackedRows() || c.mask != PdfPictureMask::OwnAlpha ||
        image.ownRowCount() == 0 || image.baseKey() != reference.image.key())
        return group;
    return {image.ownFirstRow(), image.ownFirstRow() + image.ownRowCount()};
}

// The shared parts of one group: the reference's rows above a cut and
// below it, one piece per row at which some member is cut (pieces that come
// out equal are written once anyway).
class SharedParts {
public:
    SharedParts(const Candidate& reference, PdfPictureCuts& cuts)
        : reference_(reference), cuts_(cuts) {}

    // Rows 0 to `first`; none when `first` is 0.
    PdfPicturePart above(int first) {
        if (first <= 0)
            return {};
        return part(above_, first, 0, first);
    }
    // Rows `end` to the last; none when `end` is the picture's height.
    PdfPicturePart below(int end) {
        const int h = reference_.image.height();
        if (end >= h)
            return {};
        return part(below_, end, end, h - end);
    }

private:
    PdfPicturePart part(std::map<int, PdfPicturePart>& made, int key, int first, int rows) {
        const auto found = made.find(key);
        if (found != made.end())
            return found->second;
        cuts_.pieces.push_back({rowsOf(reference_.image, first, rows), reference_.mask});
        const PdfPicturePart added{static_cast<int>(cuts_.pieces.size()) - 1, first, rows};
        made.emplace(key, added);
        return added;
    }

    const Candidate& reference_;
    PdfPictureCuts& cuts_;
    std::map<int, PdfPicturePart> above_, below_;
};

// Cuts the members of one group: each at its cut (memberCut), the rows
// above and below shared by every member cut at the same rows. The parts are
// drawn from the top down: a renderer may widen an image by a device pixel
// at its lower edge, which the part below then covers.
void cutGroup(const std::vector<Candidate>& pictures, const std::vector<size_t>& members,
              const std::vector<RowSpan>& cutOf, PdfPictureCuts& cuts) {
    SharedParts shared(pictures[members.front()], cuts);
    for (size_t m = 0; m < members.size(); ++m) {
        const Candidate& c = pictures[members[m]];
        const int h = c.image.height();
        const auto [first, end] = cutOf[m];
        const PdfPicturePart above = shared.above(first);
        const PdfPicturePart below = shared.below(end);
        const int bandFirst = std::max(0, first - kOverlapRows);
        const int bandRows = std::min(h, end + kOverlapRows) - bandFirst;
        cuts.pieces.push_back({rowsOf(c.image, bandFirst, bandRows), c.mask});
        std::vector<PdfPicturePart>& parts = cuts.partsOf[members[m]];
        if (above.candidate >= 0)
            parts.push_back(above);
        parts.push_back({static_cast<int>(cuts.pieces.size()) - 1, bandFirst, bandRows});
        if (below.candidate >= 0)
            parts.push_back(below);
    }
}

// Whether the rows that the parts of members cut at `cut` draw twice (the
// band's overlap with the shared parts) stay as drawn once: `pixels` are
// the reference's, in which those rows are the same as in every member.
bool overlapDrawsTwiceAlike(const Candidate& reference, const RowSharedImage& pixels, RowSpan cut) {
    const int h = reference.image.height();
    return opaqueOrSeeThrough(reference, pixels, std::max(0, cut.first - kOverlapRows),
                              cut.first) &&
           opaqueOrSeeThrough(reference, pixels, cut.end, std::min(h, cut.end + kOverlapRows));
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
    for (size_t k : compared) {
        // Unpacked once: try_emplace would evaluate its argument every time.
        if (!referencePixels.count(referenceOf[k]))
            referencePixels.emplace(referenceOf[k], pictures[referenceOf[k]].image.withPixels());
    }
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
        if (pixels.isNull())
            continue;
        std::vector<RowSpan> cutOf;
        std::map<std::pair<int, int>, bool> alike; // by cut, checked once
        bool sound = true;
        for (size_t k : cut) {
            const RowSpan at = memberCut(pictures[k], reference, {first, end});
            const auto [found, added] = alike.try_emplace({at.first, at.end}, false);
            if (added)
                found->second = overlapDrawsTwiceAlike(reference, pixels, at);
            sound = sound && found->second;
            cutOf.push_back(at);
        }
        if (!sound)
            continue;
        cutGroup(pictures, cut, cutOf, cuts);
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
