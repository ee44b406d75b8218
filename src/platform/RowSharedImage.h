#pragma once

// A picture that keeps only the part in which it differs from another one,
// and keeps it packed.
//
// Stamps composed alike (one preset on many pages, each with its own counter)
// differ from one another in a band of rows. Each keeps its own rows; the rows
// above and below are those of a shared picture (its base: the first stamp of
// the batch), held once by all. Within its own rows it keeps only the columns
// in which it differs when they lie between columns that are see-through (a
// counter inside a seal's ring): the columns outside are its base's, and are
// held see-through. Its own part is held packed without loss (PackedImage.h),
// a few kilobytes, and unpacked only while the picture is painted or
// written; a picture of its own can be held packed whole. So a thousand
// placed stamps of 640 KB each hold a few kilobytes apiece, and the memory of
// a run grows little with its pages.
//
// A value, shared on copy like a QImage: a copy is the same picture (same
// key()), pictures made apart are different pictures even when their pixels
// are equal. The pixels never change once made. A picture made from a QImage
// is that QImage, unchanged.
//
// Thread-safe as a QImage is: copies may be read on any thread.

#include "platform/PackedImage.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Rows `first` to `end` (excluded) of a picture; first == end when none.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// The rows from the first to the last of `height` rows for which `same(y)`
// is false: the rows two pictures differ in, the rows above and below being
// the same in both. Empty (at `height`) when every row is the same.
template <class Same> RowSpan DifferingRows(int height, const Same& same) {
    int first = 0;
    while (first < height && same(first))
        ++first;
    int end = height;
    while (end > first && same(end - 1))
        --end;
    return {first, end};
}

// Columns `left` to `right` (excluded) of a picture; left == right when none.
struct ColumnSpan {
    int left = 0;
    int right = 0;
    bool operator==(const ColumnSpan&) const = default;
};

// See-through columns left on each side of the edge between a band's own
// columns and those it shares, in the band and in its base. A renderer that
// shrinks a picture averages neighbouring columns (up to 8 at half the
// resolution at which stamps are composed): every group of columns that
// crosses the edge is then see-through in both the shared part and the own
// part, and each group beside it is drawn by one of the two exactly as the
// whole band would draw it. So the two, drawn as wide as the band, show what
// the band shows, pixel for pixel.
inline constexpr int kSeeThroughColumnsAtEdge = 8;

// The columns of a band of `width` columns that a picture keeps as its own,
// when it differs from its base in columns `differing` of that band and
// `seeThrough(x)` tells whether column x of the base is see-through in every
// row of the band: from the differing columns outwards through the
// see-through columns, up to kSeeThroughColumnsAtEdge short of the first
// column that is not (or to the picture's edge). Every column when either
// side has too few see-through columns for that: the band is then kept whole.
template <class SeeThrough>
ColumnSpan OwnColumns(int width, ColumnSpan differing, const SeeThrough& seeThrough) {
    constexpr int edge = kSeeThroughColumnsAtEdge;
    const ColumnSpan all{0, width};
    if (differing.left >= differing.right)
        return all;
    int left = differing.left;
    while (left > 0 && seeThrough(left - 1))
        --left;
    if (left > 0) { // column left - 1 is not see-through
        if (differing.left - left < 2 * edge)
            return all;
        left += edge;
    }
    int right = differing.right;
    while (right < width && seeThrough(right))
        ++right;
    if (right < width) {
        if (right - differing.right < 2 * edge)
            return all;
        right -= edge;
    }
    return {left, right};
}

// The columns from the first to the last in which rows `rows` of two
// pictures of `width` pixels of 32 bits differ, `a(y)` and `b(y)` giving
// their row y; none when those rows are the same.
template <class RowA, class RowB>
ColumnSpan DifferingColumns(int width, RowSpan rows, const RowA& a, const RowB& b) {
    ColumnSpan found{width, 0};
    for (int y = rows.first; y < rows.end; ++y) {
        const auto* p = reinterpret_cast<const quint32*>(a(y));
        const auto* q = reinterpret_cast<const quint32*>(b(y));
        int x = 0;
        while (x < found.left && p[x] == q[x])
            ++x;
        found.left = std::min(found.left, x);
        x = width;
        while (x > found.right && p[x - 1] == q[x - 1])
            --x;
        found.right = std::max(found.right, x);
    }
    return found.left < found.right ? found : ColumnSpan{};
}

// For each of `width` columns, whether it is see-through in every row of
// `rows` (`row(y)` giving row y, 32 bits a pixel): a pixel is see-through
// when its alpha is 0, or, with `whiteKey`, when it is pure white.
template <class Row>
std::vector<char> SeeThroughColumns(int width, RowSpan rows, bool whiteKey, const Row& row) {
    std::vector<char> clear(static_cast<size_t>(std::max(width, 0)), 1);
    for (int y = rows.first; y < rows.end; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(row(y));
        for (int x = 0; x < width; ++x) {
            const bool seeThrough =
                whiteKey ? (line[x] & 0xFFFFFFu) == 0xFFFFFFu : (line[x] >> 24) == 0;
            clear[static_cast<size_t>(x)] &= static_cast<char>(seeThrough);
        }
    }
    return clear;
}

// Makes the columns of `image` (RGB32 or ARGB32) outside `columns`, or with
// `inside` those inside it, see-through white (0x00FFFFFF; white in an RGB32
// picture, see-through where white is keyed).
void ClearColumns(QImage& image, ColumnSpan columns, bool inside);

// Rows that a picture sharing rows keeps beyond those in which it differs
// (as far as it has them): the PDF writer draws a band of own rows over the
// shared parts with that overlap, so that no seam can show, and so finds the
// band already packed as it writes it.
inline constexpr int kRowsKeptAroundOwnRows = 8;

class RowSharedImage {
public:
    RowSharedImage() = default;
    // The whole picture, every row its own, as pixels.
    RowSharedImage(QImage whole);

    // The whole picture held packed, when packing loses nothing (an RGB32 or
    // ARGB32 picture whose see-through pixels are white); as pixels otherwise.
    static RowSharedImage Packed(const QImage& whole);

    // `image` keeping only the rows in which it differs from the base of
    // `like` (`like` itself when it shares no rows), packed; the others are
    // shared with that base. A picture of another size or pixel format than
    // `like`'s, or differing from it in most rows, is held whole (packed).
    static RowSharedImage SharingRowsWith(const QImage& image, const RowSharedImage& like);
    // The same for a picture that is made row by row: `row(y, line)` writes
    // row y (width() pixels of like's format) into `line`. Only the rows that
    // differ are made, so that the whole picture never exists when it shares
    // rows. Both give the same picture for the same pixels. Null when `like`
    // has no rows to share (null, or not of 32 bits per pixel) or no memory
    // is left. `like` should have its pixels at hand (withPixels()), or each
    // call unpacks them.
    static RowSharedImage SharingRowsWith(const RowSharedImage& like,
                                          const std::function<void(int y, uchar* line)>& row);

    bool isNull() const { return height() <= 0 || width() <= 0; }
    int width() const { return width_; }
    int height() const { return viewRows_; }
    QSize size() const { return {width(), height()}; }
    QImage::Format format() const { return format_; }

    // The whole picture as one image: the image itself when the picture is
    // held as one image, a new (unpacked) image otherwise; null when no
    // memory is left.
    QImage toImage() const;

    // The same picture (same key()) with every row at hand as pixels, so
    // that constScanLine() may read it: itself when it holds no packed rows.
    RowSharedImage withPixels() const;
    bool holdsPackedRows() const { return own_ && !own_->packed.isNull(); }
    // Row y of the picture (0 ≤ y < height()), of a picture that holds no
    // packed rows.
    const uchar* constScanLine(int y) const;

    // Rows `first` to `first + count` of the picture, as a picture that reads
    // these rows where they are (unpacked when made one image): it must not
    // outlive this one. The rows must lie within the picture.
    RowSharedImage rows(int first, int count) const;

    // The same for copies of one picture, different for pictures made apart
    // (as QImage::cacheKey is).
    using Key = std::pair<qint64, qint64>;
    Key key() const { return serial_ ? Key{0, serial_} : Key{shared_.cacheKey(), 0}; }
    // The key of the picture whose rows it shares (its own for a picture
    // that shares none).
    Key baseKey() const { return base_.value_or(key()); }
    // True when it shares no rows with another picture.
    bool isWhole() const { return !base_.has_value(); }

    // The rows shared with its base (null for a picture held whole and
    // packed); its first row of its own and how many it has, the rows in
    // which it differs from its base (none for a whole picture), and the
    // columns in which it differs within them.
    const QImage& sharedRows() const { return shared_; }
    int ownFirstRow() const { return isWhole() ? 0 : ownFirst_; }
    int ownRowCount() const { return isWhole() ? 0 : ownRows_; }
    ColumnSpan ownColumns() const { return isWhole() ? ColumnSpan{} : ownColumns_; }
    // The columns of its rows that its packed rows hold: every column, or
    // its own columns (OwnColumns) when they lie between see-through ones;
    // the other columns are see-through (0x00FFFFFF) in the packed rows, and
    // the picture's pixels there are its base's.
    ColumnSpan heldColumns() const { return heldColumns_; }
    // The bytes this picture holds alone: the whole picture's for a picture
    // held whole as pixels; its own rows', packed, otherwise.
    qsizetype ownBytes() const;
    // Its own rows as packed, for a writer that takes them as they are;
    // null when it holds them as pixels.
    const PackedImage& packedRows() const;
    // The packed data of exactly this picture's rows (a picture held whole
    // and packed, or the rows that one sharing rows keeps, with the columns
    // beside heldColumns() see-through): what packing them so again would
    // give. Null for any other picture or rows.
    const PackedImage* packedAsIs() const;

private:
    // A picture's own rows: packed, or as pixels when packing would lose
    // something.
    struct Own {
        QImage pixels;
        PackedImage packed;
    };
    static RowSharedImage sharing(const QImage& base, Key baseKey, RowSpan differing,
                                  const std::function<void(int y, uchar* line)>& row);
    void keepOwnColumns(QImage& held);
    QImage ownPixels() const;

    QImage shared_;                  // the base's rows (every row of the picture)
    std::shared_ptr<const Own> own_; // rows heldFirst_ … heldFirst_ + heldRows_
    std::optional<Key> base_;        // the base's key; none for a whole picture
    int ownFirst_ = 0;               // the rows in which it differs from its base
    int ownRows_ = 0;
    int heldFirst_ = 0; // those and the rows kept around them (every row when whole)
    int heldRows_ = 0;
    ColumnSpan ownColumns_;  // the columns in which it differs within its own rows
    ColumnSpan heldColumns_; // the columns of the held rows it holds
    int width_ = 0;
    int fullHeight_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    int viewFirst_ = 0; // the rows this picture shows of the full picture
    int viewRows_ = 0;
    qint64 serial_ = 0; // 0 for a picture made from a QImage; otherwise its own
};

} // namespace platform
