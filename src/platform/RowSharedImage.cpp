/*
 * Keeps a picture's rows in two places, a shared image and a block of held rows that is packed or
 * left as pixels, and reads them back as one. Both SharingRowsWith find the band of differing rows
 * and give it to sharing(), or pack the picture whole when the band covers more than half the
 * height. Readers go through a view window: toImage() takes shared rows, held rows or a mix, while
 * constScanLine() needs withPixels() first if rows are packed. Held rows are const behind a shared
 * pointer, so copies and parts can use them together.
 */
#include "platform/RowSharedImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Raised before it is used, so the first serial is 1 and 0 stays free to tell key() to go by the
// image's cacheKey().
std::atomic<qint64> lastSerial{0};

size_t rowBytes(const QImage& image) {
    // Bits rounded up to bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2. Padding at the end of a
    // scan line is left out, so comparisons never look at it.
    return (static_cast<size_t>(image.width()) * static_cast<size_t>(image.depth()) + 7) / 8;
}

// Rows of an image, reading its pixels where they are.
QImage rowsView(const QImage& image, int first, int count) {
    if (first == 0 && count == image.height())
        return image;
    // Borrows the pixels without owning them, so they must outlive the view.
    QImage view(image.constScanLine(first), image.width(), count, image.bytesPerLine(),
                image.format());
    if (!image.colorTable().isEmpty())
        view.setColorTable(image.colorTable());
    return view;
}

bool packable(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

} // namespace

RowSharedImage::RowSharedImage(QImage whole)
    : shared_(std::move(whole)), width_(shared_.width()), fullHeight_(shared_.height()),
      format_(shared_.format()), viewRows_(shared_.height()) {}

RowSharedImage RowSharedImage::Packed(const QImage& whole) {
    if (whole.isNull() || !packable(whole))
        return RowSharedImage(whole);
    bool exact = false;
    PackedImage packed = PackImage(whole, PackAlpha::Own, &exact);
    if (!exact)
        return RowSharedImage(whole);
    // shared_ stays null here, so size and format are recorded by hand; base_ stays empty, which
    // makes the picture whole.
    RowSharedImage picture;
    picture.own_ = std::make_shared<const Own>(Own{QImage(), std::move(packed)});
    picture.heldRows_ = whole.height();
    picture.width_ = whole.width();
    picture.fullHeight_ = whole.height();
    picture.format_ = whole.format();
    picture.viewRows_ = whole.height();
    picture.serial_ = ++lastSerial;
    return picture;
}

// A picture of `base`'s size that differs from it in rows `differing`, of
// which `row` makes the pixels; it keeps them and the rows around them.
RowSharedImage RowSharedImage::sharing(const QImage& base, Key baseKey, RowSpan differing,
                                       const std::function<void(int y, uchar* line)>& row,
                                       const std::shared_ptr<SpillFile>& spill) {
    RowSharedImage picture(base);
    picture.base_ = baseKey;
    picture.serial_ = ++lastSerial;
    if (differing.end <= differing.first)
        return picture; // the same pixels as its base
    // With 100 rows of which 20 to 30 (excluded) differ, rows 12 to 38 are held; for 3 to 5, the
    // top edge cuts this to 0 to 13.
    const int from = std::max(0, differing.first - kRowsKeptAroundOwnRows);
    const int to = std::min(base.height(), differing.end + kRowsKeptAroundOwnRows);
    // Made in a picture each thread keeps from stamp to stamp: a fresh one
    // per stamp, freed once packed, would leave holes between the packed
    // rows that stay, and the memory of a long run would grow with them.
    thread_local QImage scratch;
    if (scratch.width() != base.width() || scratch.height() != to - from ||
        scratch.format() != base.format() || !scratch.isDetached())
        scratch = QImage(base.width(), to - from, base.format());
    QImage& held = scratch;
    if (held.isNull())
        return {}; // no memory for it
    held.setColorTable(base.colorTable());
    held.setDotsPerMeterX(base.dotsPerMeterX());
    held.setDotsPerMeterY(base.dotsPerMeterY());
    const size_t bytes = rowBytes(base);
    for (int y = from; y < to; ++y) {
        if (y >= differing.first && y < differing.end)
            row(y, held.scanLine(y - from));
        else // the same as the base's
            std::memcpy(held.scanLine(y - from), base.constScanLine(y), bytes);
    }
    picture.ownFirst_ = differing.first;
    picture.ownRows_ = differing.end - differing.first;
    picture.heldFirst_ = from;
    picture.heldRows_ = to - from;
    bool exact = false;
    PackedImage packed = packable(held) ? PackImage(held, PackAlpha::Own, &exact) : PackedImage();
    if (!exact) { // kept as pixels, the rows take the scratch picture with them
        picture.own_ =
            std::make_shared<const Own>(Own{std::exchange(held, QImage()), PackedImage()});
        return picture;
    }
    SpillSamples(packed, spill);
    picture.own_ = std::make_shared<const Own>(Own{QImage(), std::move(packed)});
    // At 1000 pixels of 32 bits a row takes 4000 bytes, so a band of up to 1048 rows stays
    // allocated for this thread's next call.
    if (held.sizeInBytes() > (4 << 20))
        held = QImage(); // kept for stamp-sized bands only
    return picture;
}

RowSharedImage RowSharedImage::SharingRowsWith(const QImage& image, const RowSharedImage& like) {
    // A whole picture may be packed and needs its pixels in shared_; one that shares rows already
    // has its base's pixels there.
    const RowSharedImage base = like.isWhole() ? like.withPixels() : like;
    const QImage& reference = base.shared_;
    if (image.isNull() || reference.size() != image.size() ||
        reference.format() != image.format() || reference.colorTable() != image.colorTable())
        return Packed(image);
    const int h = image.height();
    const size_t bytes = rowBytes(image);
    const auto same = [&](int y) {
        return std::memcmp(image.constScanLine(y), reference.constScanLine(y), bytes) == 0;
    };
    const auto [first, end] = DifferingRows(h, same);
    // With 100 rows, a band of 50 is still shared and one of 51 is not.
    if ((end - first) * 2 > h)
        return Packed(image); // mostly its own: sharing would save little
    // Given like's base key, not its own, a picture made like a sharing one refers to the same
    // base, and no chain of bases builds up.
    return sharing(
        reference, like.baseKey(), {first, end},
        [&](int y, uchar* line) { std::memcpy(line, image.constScanLine(y), bytes); }, nullptr);
}

RowSharedImage RowSharedImage::SharingRowsWith(const RowSharedImage& like,
                                               const std::function<void(int y, uchar* line)>& row,
                                               const std::shared_ptr<SpillFile>& spill,
                                               const std::function<bool(int y)>& same) {
    const RowSharedImage base = like.isWhole() ? like.withPixels() : like;
    const QImage& reference = base.shared_;
    if (reference.isNull() || reference.depth() != 32)
        return {};
    const int h = reference.height();
    const size_t bytes = rowBytes(reference);
    std::vector<uchar> line(bytes);
    // `row` must give the same pixels each time it is asked for a row. With 100 rows of which 20
    // to 30 (excluded) differ, and no `same`, rows 0 to 20 and 99 down to 29 are made here, then
    // 20 to 29 once more in sharing().
    const auto madeAlike = [&](int y) {
        row(y, line.data());
        return std::memcmp(line.data(), reference.constScanLine(y), bytes) == 0;
    };
    // A row `same` does not vouch for is made and compared.
    const auto [first, end] = same
                                  ? DifferingRows(h, [&](int y) { return same(y) || madeAlike(y); })
                                  : DifferingRows(h, madeAlike);
    // As SharingRowsWith(image, like) decides.
    if ((end - first) * 2 <= h)
        return sharing(reference, like.baseKey(), {first, end}, row, spill);
    QImage whole(reference.width(), h, reference.format());
    if (whole.isNull())
        return {}; // no memory for it
    whole.setDotsPerMeterX(reference.dotsPerMeterX());
    whole.setDotsPerMeterY(reference.dotsPerMeterY());
    for (int y = 0; y < h; ++y)
        row(y, whole.scanLine(y));
    return Packed(whole);
}

QImage RowSharedImage::ownPixels() const {
    if (!own_)
        return {};
    if (!own_->packed.isNull())
        return UnpackImage(own_->packed, format_);
    return own_->pixels;
}

QImage RowSharedImage::toImage() const {
    if (isNull())
        return {};
    const int ownEnd = heldFirst_ + heldRows_;
    const int viewEnd = viewFirst_ + viewRows_;
    // Rows are numbered in the full picture. With rows 12 to 38 held, a view of 40 to 50 needs
    // only shared rows, one of 15 to 30 only held ones, and one of 0 to 100 both.
    if (!own_ || viewEnd <= heldFirst_ || viewFirst_ >= ownEnd)
        return rowsView(shared_, viewFirst_, viewRows_);
    const QImage own = ownPixels();
    if (own.isNull())
        return own; // damaged, or no memory for it
    // A view of every held row is `own` itself and keeps its pixels alive; a smaller one only
    // borrows them, and unpacked pixels end with this call.
    if (viewFirst_ >= heldFirst_ && viewEnd <= ownEnd) {
        const QImage view = rowsView(own, viewFirst_ - heldFirst_, viewRows_);
        // Rows of pixels unpacked here go with the image.
        return holdsPackedRows() && view.height() != own.height() ? view.copy() : view;
    }
    QImage whole(width_, viewRows_, format_);
    if (whole.isNull())
        return whole; // no memory for it
    whole.setColorTable(shared_.colorTable());
    whole.setDotsPerMeterX(shared_.dotsPerMeterX());
    whole.setDotsPerMeterY(shared_.dotsPerMeterY());
    const size_t bytes = rowBytes(whole);
    for (int y = viewFirst_; y < viewEnd; ++y) {
        const uchar* from = y >= heldFirst_ && y < ownEnd ? own.constScanLine(y - heldFirst_)
                                                          : shared_.constScanLine(y);
        std::memcpy(whole.scanLine(y - viewFirst_), from, bytes);
    }
    return whole;
}

RowSharedImage RowSharedImage::withPixels() const {
    if (!holdsPackedRows())
        return *this;
    // The copy carries serial_ and base_ along, which keeps key() and baseKey() unchanged.
    RowSharedImage picture = *this;
    QImage own = ownPixels();
    if (own.isNull())
        return {};   // damaged, or no memory for it
    if (isWhole()) { // its pixels are its shared rows: the picture stays whole
        picture.shared_ = std::move(own);
        picture.own_.reset();
        picture.heldRows_ = 0;
    } else {
        picture.own_ = std::make_shared<const Own>(Own{std::move(own), PackedImage()});
    }
    return picture;
}

const uchar* RowSharedImage::constScanLine(int y) const {
    const int row = viewFirst_ + y;
    if (own_ && row >= heldFirst_ && row < heldFirst_ + heldRows_)
        return own_->pixels.constScanLine(row - heldFirst_);
    return shared_.constScanLine(row);
}

RowSharedImage RowSharedImage::rows(int first, int count) const {
    if (isNull() || count <= 0)
        return {};
    RowSharedImage part = *this;
    // Offsets add up: rows(10, 50) and then rows(5, 20) starts at row 15. Only the window moves,
    // so the part has the same key() as the picture it came from.
    part.viewFirst_ = viewFirst_ + first;
    part.viewRows_ = count;
    return part;
}

qsizetype RowSharedImage::ownBytes() const {
    // A picture that shares rows but differs in none has no own_ and counts as 0.
    if (!own_)
        return isWhole() ? shared_.sizeInBytes() : 0;
    return holdsPackedRows() ? own_->packed.bytes() : own_->pixels.sizeInBytes();
}

const PackedImage* RowSharedImage::packedAsIs() const {
    // The view must match the held rows, not just the differing ones: with 20 to 30 differing and
    // 12 to 38 held, rows(12, 26) gets the data and rows(20, 10) gets null.
    if (!holdsPackedRows() || viewFirst_ != heldFirst_ || viewRows_ != heldRows_)
        return nullptr;
    return &own_->packed;
}

const PackedImage& RowSharedImage::packedRows() const {
    static const PackedImage none;
    return own_ ? own_->packed : none;
}

} // namespace platform
