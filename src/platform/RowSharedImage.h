#pragma once

// A picture that keeps only the rows in which it differs from another one,
// and keeps them packed.
//
// Stamps composed alike (one preset on many pages, each with its own counter)
// differ from one another in a band of rows. Each keeps its own rows; the rows
// above and below are those of a shared picture (its base: the first stamp of
// the batch), held once by all. Its own rows are held packed without loss
// (PackedImage.h), a few kilobytes, and unpacked only while the picture is
// painted or written; a picture of its own can be held packed whole. So a
// thousand placed stamps of 640 KB each hold a few kilobytes apiece, and the
// memory of a run grows little with its pages.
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

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
    // call unpacks them. Given `spill`, the packed rows of its own are set
    // aside there rather than held (kept held when it cannot take them).
    // Given `same`, which vouches that row y is the same as like's row y
    // without making it (from what the row is made of), the rows it vouches
    // for are not made: it may answer false for a row that is the same (that
    // row is then made and compared), never true for one that differs.
    static RowSharedImage SharingRowsWith(const RowSharedImage& like,
                                          const std::function<void(int y, uchar* line)>& row,
                                          const std::shared_ptr<SpillFile>& spill = nullptr,
                                          const std::function<bool(int y)>& same = nullptr);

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
    // which it differs from its base (none for a whole picture).
    const QImage& sharedRows() const { return shared_; }
    int ownFirstRow() const { return isWhole() ? 0 : ownFirst_; }
    int ownRowCount() const { return isWhole() ? 0 : ownRows_; }
    // The bytes this picture holds alone: the whole picture's for a picture
    // held whole as pixels; its own rows', packed, otherwise.
    qsizetype ownBytes() const;
    // Its own rows as packed, for a writer that takes them as they are;
    // null when it holds them as pixels.
    const PackedImage& packedRows() const;
    // The packed data of exactly this picture's rows (a picture held whole
    // and packed, or the rows that one sharing rows keeps): what packing
    // them again would give. Null for any other picture or rows.
    const PackedImage* packedAsIs() const;

private:
    // A picture's own rows: packed, or as pixels when packing would lose
    // something.
    struct Own {
        QImage pixels;
        PackedImage packed;
    };
    static RowSharedImage sharing(const QImage& base, Key baseKey, RowSpan differing,
                                  const std::function<void(int y, uchar* line)>& row,
                                  const std::shared_ptr<SpillFile>& spill);
    QImage ownPixels() const;

    QImage shared_;                  // the base's rows (every row of the picture)
    std::shared_ptr<const Own> own_; // rows heldFirst_ … heldFirst_ + heldRows_
    std::optional<Key> base_;        // the base's key; none for a whole picture
    int ownFirst_ = 0;               // the rows in which it differs from its base
    int ownRows_ = 0;
    int heldFirst_ = 0; // those and the rows kept around them (every row when whole)
    int heldRows_ = 0;
    int width_ = 0;
    int fullHeight_ = 0;
    QImage::Format format_ = QImage::Format_Invalid;
    int viewFirst_ = 0; // the rows this picture shows of the full picture
    int viewRows_ = 0;
    qint64 serial_ = 0; // 0 for a picture made from a QImage; otherwise its own
};

} // namespace platform
