#pragma once

// A picture that keeps only the rows in which it differs from another one.
//
// Stamps composed alike (one preset on many pages, each with its own counter)
// differ from one another in a band of rows. Each keeps its own rows; the rows
// above and below are those of a shared picture (the first stamp of the
// batch), held once by all. So a thousand placed stamps of 640 KB each hold a
// few tens of kilobytes apiece, and the PDF writer, which cuts such pictures
// into shared parts and bands, reads their rows where they are.
//
// A value, shared on copy like a QImage: a copy is the same picture (same
// key()), pictures made apart are different pictures even when their pixels
// are equal. The pixels never change once made. A picture of its own (made
// from a QImage) is that QImage, unchanged.
//
// Thread-safe as a QImage is: copies may be read on any thread.

#include <QImage>
#include <QSize>

#include <functional>
#include <tuple>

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

class RowSharedImage {
public:
    RowSharedImage() = default;
    // The whole picture, every row its own.
    RowSharedImage(QImage whole) : shared_(std::move(whole)) {}

    // `image` keeping only the rows in which it differs from the shared rows
    // of `like` (the whole of `like` when it has none of its own); the others
    // are shared with `like`. A picture of another size or pixel format than
    // `like`'s, or differing from it in most rows, keeps every row.
    static RowSharedImage SharingRowsWith(const QImage& image, const RowSharedImage& like);
    // The same for a picture that is made row by row: `row(y, line)` writes
    // row y (width() pixels of like's format) into `line`. Only the rows that
    // differ are kept, so that the whole picture is never made when it shares
    // rows. Both give the same picture for the same pixels. Null when `like`
    // has no rows to share (null, or not of 32 bits per pixel).
    static RowSharedImage SharingRowsWith(const RowSharedImage& like,
                                          const std::function<void(int y, uchar* line)>& row);

    bool isNull() const { return shared_.isNull(); }
    int width() const { return shared_.width(); }
    int height() const { return shared_.height(); }
    QSize size() const { return shared_.size(); }
    QImage::Format format() const { return shared_.format(); }

    // Row y of the picture (0 ≤ y < height()).
    const uchar* constScanLine(int y) const {
        return y >= ownFirst_ && y < ownFirst_ + own_.height() ? own_.constScanLine(y - ownFirst_)
                                                               : shared_.constScanLine(y);
    }

    // The whole picture as one image: the image itself when this picture has
    // no rows of its own or only rows of its own, a new image otherwise.
    QImage toImage() const;

    // Rows `first` to `first + count` of the picture, as a picture that reads
    // these pixels where they are (no copy): it must not outlive this one.
    // The rows must lie within the picture.
    RowSharedImage rows(int first, int count) const;

    // The same for copies of one picture, different for pictures made apart
    // (as QImage::cacheKey is).
    using Key = std::tuple<qint64, qint64, qint64>;
    Key key() const { return {shared_.cacheKey(), own_.cacheKey(), serial_}; }

    // The rows shared with other pictures (the whole picture when it has no
    // rows of its own); its first row of its own and how many it has.
    const QImage& sharedRows() const { return shared_; }
    int ownFirstRow() const { return ownFirst_; }
    int ownRowCount() const { return own_.height(); }
    // The bytes of the rows this picture holds alone: the whole picture's for
    // a picture of its own, its band's for one that shares rows.
    qsizetype ownBytes() const { return serial_ == 0 ? shared_.sizeInBytes() : own_.sizeInBytes(); }

private:
    QImage shared_; // every row that is not in own_
    QImage own_;    // rows ownFirst_ … ownFirst_ + own_.height(); null: none
    int ownFirst_ = 0;
    qint64 serial_ = 0; // 0 for a picture of its own; otherwise unique to it
};

} // namespace platform
