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
using Drawn = PdfPictureEncoder::Columns::Drawn;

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

// Where a picture differs from its group's first picture: rows `first` to
// `end` (first == end when none), and the columns in which they differ.
struct Difference {
    int first = 0;
    int end = 0;
    ColumnSpan columns;
};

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

// Where `c` differs from `reference`, whose pixels are
// `referencePixels`.
Difference differenceFrom(const Candidate& c, const Candidate& reference,
                          const RowSharedImage& referencePixels) {
    if (&c == &reference)
        return {};
    // A picture that shares its rows with the reference differs from it in
    // its own rows, and in those only: nothing to compare.
    const int w = c.image.width();
    if (reference.image.isWhole() && !c.image.isWhole() &&
        c.image.baseKey() == reference.image.key()) {
        const int first = c.image.ownFirstRow();
        return {first, first + c.image.ownRowCount(), c.image.ownColumns()};
    }
    const RowSharedImage pixels = c.image.withPixels();
    if (pixels.isNull() || referencePixels.isNull())
        return {0, c.image.height(), {0, w}}; // no memory to compare them: all its own
    const size_t bytes = static_cast<size_t>(w) * 4;
    auto same = [&](int y) {
        // Rows that two pictures share are the same row.
        const uchar* a = pixels.constScanLine(y);
        const uchar* b = referencePixels.constScanLine(y);
        return a == b || std::memcmp(a, b, bytes) == 0;
    };
    const RowSpan rows = DifferingRows(c.image.height(), same);
    const ColumnSpan columns = DifferingColumns(
        w, rows, [&](int y) { return pixels.constScanLine(y); },
        [&](int y) { return referencePixels.constScanLine(y); });
    return {rows.first, rows.end, columns};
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
RowSpan memberCut(const Candidate& c, const Candidate& reference, RowSpan group) {
    const RowSharedImage& image = c.image;
    if (image.isWhole() || !image.holdsPackedRows() || c.mask != PdfPictureMask::OwnAlpha ||
        image.ownRowCount() == 0 || image.baseKey() != reference.image.key())
        return group;
    return {image.ownFirstRow(), image.ownFirstRow() + image.ownRowCount()};
}

// Where a member of a group is cut: its band's own rows, and the columns of
// its band that it draws (every column, or its own between see-through
// ones, the others drawn from the reference's band).
struct MemberCut {
    RowSpan rows;
    ColumnSpan columns;
};

// A band's rows around a member's own rows `cut`, `height` rows in all.
RowSpan bandRows(RowSpan cut, int height) {
    return {std::max(0, cut.first - kOverlapRows), std::min(height, cut.end + kOverlapRows)};
}

// Whether a picture's columns can be drawn apart: its pixels are plain
// 32-bit ones, where see-through white can be written.
bool columnsCanBeCut(const Candidate& c) {
    const QImage::Format f = c.image.format();
    return f == QImage::Format_ARGB32 ||
           (f == QImage::Format_RGB32 && c.mask == PdfPictureMask::WhiteTransparent);
}

// The columns of the reference's rows that are see-through, found once per
// band.
class SeeThroughColumnsOfBands {
public:
    SeeThroughColumnsOfBands(const Candidate& reference, const RowSharedImage& pixels)
        : pixels_(pixels), whiteKey_(reference.mask == PdfPictureMask::WhiteTransparent) {}

    const std::vector<char>& of(RowSpan band) {
        const auto [found, added] = found_.try_emplace({band.first, band.end});
        if (added)
            found->second = SeeThroughColumns(pixels_.width(), band, whiteKey_,
                                              [&](int y) { return pixels_.constScanLine(y); });
        return found->second;
    }

private:
    const RowSharedImage& pixels_;
    const bool whiteKey_;
    std::map<std::pair<int, int>, std::vector<char>> found_;
};

// The columns a member cut at rows `cut` draws of its band.
ColumnSpan memberColumns(const Candidate& c, RowSpan cut, const Difference& d,
                         SeeThroughColumnsOfBands& seeThrough) {
    const int w = c.image.width();
    if (!columnsCanBeCut(c))
        return {0, w};
    const std::vector<char>& clear = seeThrough.of(bandRows(cut, c.image.height()));
    return OwnColumns(w, d.columns, [&](int x) { return clear[size_t(x)] != 0; });
}

// The shared parts of one group: the reference's rows above a cut and
// below it, one piece per row at which some member is cut, and its band's
// rows with a member's own columns left out, one piece per band and columns
// (pieces that come out equal are written once anyway).
class SharedParts {
public:
    SharedParts(const Candidate& reference, PdfPictureCuts& cuts)
        : reference_(reference), cuts_(cuts) {}

    // Rows `band` but for columns `own`.
    PdfPicturePart around(RowSpan band, ColumnSpan own) {
        const auto key = std::make_tuple(band.first, band.end, own.left, own.right);
        const auto found = around_.find(key);
        if (found != around_.end())
            return found->second;
        const int rows = band.end - band.first;
        cuts_.pieces.push_back(
            {rowsOf(reference_.image, band.first, rows), reference_.mask, {Drawn::AllBut, own}});
        const PdfPicturePart added{static_cast<int>(cuts_.pieces.size()) - 1, band.first, rows};
        around_.emplace(key, added);
        return added;
    }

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
    std::map<std::tuple<int, int, int, int>, PdfPicturePart> around_;
};

// A member that does not differ from the reference (the reference itself)
// draws its band as the first member cut at the same rows does, its own
// columns apart when that one's are: those columns lie between columns
// that are see-through in the reference, and so in it.
void drawLikeTheOthers(int width, const std::vector<size_t>& members,
                       const std::vector<Difference>& differenceOf, std::vector<MemberCut>& cutOf) {
    const ColumnSpan all{0, width};
    std::map<std::pair<int, int>, ColumnSpan> apart; // the first columns apart, by rows
    for (const MemberCut& at : cutOf) {
        if (at.columns != all)
            apart.try_emplace({at.rows.first, at.rows.end}, at.columns);
    }
    for (size_t m = 0; m < members.size(); ++m) {
        const ColumnSpan differing = differenceOf[members[m]].columns;
        const auto found = apart.find({cutOf[m].rows.first, cutOf[m].rows.end});
        if (differing.left >= differing.right && found != apart.end())
            cutOf[m].columns = found->second;
    }
}

// Cuts the members of one group: each at its cut (memberCut), the rows
// above and below shared by every member cut at the same rows, and the rows
// of its band beside its own columns by every member cut at the same rows
// and columns. The parts are drawn from the top down: a renderer may widen
// an image by a device pixel at its lower edge, which the part below then
// covers.
void cutGroup(const std::vector<Candidate>& pictures, const std::vector<size_t>& members,
              const std::vector<MemberCut>& cutOf, PdfPictureCuts& cuts) {
    SharedParts shared(pictures[members.front()], cuts);
    for (size_t m = 0; m < members.size(); ++m) {
        const Candidate& c = pictures[members[m]];
        const MemberCut& at = cutOf[m];
        const PdfPicturePart above = shared.above(at.rows.first);
        const PdfPicturePart below = shared.below(at.rows.end);
        const RowSpan band = bandRows(at.rows, c.image.height());
        const int bandRowCount = band.end - band.first;
        const bool allColumns = at.columns == ColumnSpan{0, c.image.width()};
        std::vector<PdfPicturePart>& parts = cuts.partsOf[members[m]];
        if (above.candidate >= 0)
            parts.push_back(above);
        if (!allColumns)
            parts.push_back(shared.around(band, at.columns));
        cuts.pieces.push_back({rowsOf(c.image, band.first, bandRowCount),
                               c.mask,
                               {allColumns ? Drawn::All : Drawn::Only, at.columns}});
        parts.push_back({static_cast<int>(cuts.pieces.size()) - 1, band.first, bandRowCount});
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
            return differenceFrom(pictures[k], pictures[referenceOf[k]],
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
        std::vector<MemberCut> cutOf;
        std::map<std::pair<int, int>, bool> alike; // by cut, checked once
        SeeThroughColumnsOfBands seeThrough(reference, pixels);
        bool sound = true;
        for (size_t k : cut) {
            const RowSpan at = memberCut(pictures[k], reference, {first, end});
            const auto [found, added] = alike.try_emplace({at.first, at.end}, false);
            if (added)
                found->second = overlapDrawsTwiceAlike(reference, pixels, at);
            sound = sound && found->second;
            cutOf.push_back({at, memberColumns(pictures[k], at, differenceOf[k], seeThrough)});
        }
        if (!sound)
            continue;
        drawLikeTheOthers(reference.image.width(), cut, differenceOf, cutOf);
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
