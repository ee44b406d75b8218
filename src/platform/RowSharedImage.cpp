#include "platform/RowSharedImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::atomic<qint64> lastSerial{0};

size_t rowBytes(const QImage& image) {
    return (static_cast<size_t>(image.width()) * static_cast<size_t>(image.depth()) + 7) / 8;
}

// Rows of an image, reading its pixels where they are.
QImage rowsView(const QImage& image, int first, int count) {
    if (first == 0 && count == image.height())
        return image;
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
    RowSharedImage picture;
    picture.own_ = std::make_shared<const Own>(Own{QImage(), std::move(packed)});
    picture.ownRows_ = whole.height();
    picture.width_ = whole.width();
    picture.fullHeight_ = whole.height();
    picture.format_ = whole.format();
    picture.viewRows_ = whole.height();
    picture.serial_ = ++lastSerial;
    return picture;
}

// A picture of `base`'s size whose rows `first` … are `own` (none when null).
RowSharedImage RowSharedImage::sharing(const QImage& base, Key baseKey, QImage own, int first) {
    RowSharedImage picture(base);
    picture.base_ = baseKey;
    picture.serial_ = ++lastSerial;
    if (own.isNull())
        return picture;
    picture.ownFirst_ = first;
    picture.ownRows_ = own.height();
    bool exact = false;
    PackedImage packed = packable(own) ? PackImage(own, PackAlpha::Own, &exact) : PackedImage();
    picture.own_ = exact ? std::make_shared<const Own>(Own{QImage(), std::move(packed)})
                         : std::make_shared<const Own>(Own{std::move(own), PackedImage()});
    return picture;
}

RowSharedImage RowSharedImage::SharingRowsWith(const QImage& image, const RowSharedImage& like) {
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
    if ((end - first) * 2 > h)
        return Packed(image); // mostly its own: sharing would save little
    const QImage own = end > first ? image.copy(0, first, image.width(), end - first) : QImage();
    return sharing(reference, like.baseKey(), own, first);
}

RowSharedImage RowSharedImage::SharingRowsWith(const RowSharedImage& like,
                                               const std::function<void(int y, uchar* line)>& row) {
    const RowSharedImage base = like.isWhole() ? like.withPixels() : like;
    const QImage& reference = base.shared_;
    if (reference.isNull() || reference.depth() != 32)
        return {};
    const int h = reference.height();
    const size_t bytes = rowBytes(reference);
    std::vector<uchar> line(bytes);
    const auto same = [&](int y) {
        row(y, line.data());
        return std::memcmp(line.data(), reference.constScanLine(y), bytes) == 0;
    };
    const auto [first, end] = DifferingRows(h, same);
    // As SharingRowsWith(image, like) decides.
    const bool whole = (end - first) * 2 > h;
    const int from = whole ? 0 : first;
    const int to = whole ? h : end;
    QImage own;
    if (to > from) {
        own = QImage(reference.width(), to - from, reference.format());
        if (own.isNull())
            return {}; // no memory for it
        own.setDotsPerMeterX(reference.dotsPerMeterX());
        own.setDotsPerMeterY(reference.dotsPerMeterY());
        for (int y = from; y < to; ++y)
            row(y, own.scanLine(y - from));
    }
    if (whole)
        return Packed(own);
    return sharing(reference, like.baseKey(), own, from);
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
    const int ownEnd = ownFirst_ + ownRows_;
    const int viewEnd = viewFirst_ + viewRows_;
    if (!own_ || viewEnd <= ownFirst_ || viewFirst_ >= ownEnd)
        return rowsView(shared_, viewFirst_, viewRows_);
    const QImage own = ownPixels();
    if (own.isNull())
        return own; // damaged, or no memory for it
    if (viewFirst_ >= ownFirst_ && viewEnd <= ownEnd) {
        const QImage view = rowsView(own, viewFirst_ - ownFirst_, viewRows_);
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
        const uchar* from = y >= ownFirst_ && y < ownEnd ? own.constScanLine(y - ownFirst_)
                                                         : shared_.constScanLine(y);
        std::memcpy(whole.scanLine(y - viewFirst_), from, bytes);
    }
    return whole;
}

RowSharedImage RowSharedImage::withPixels() const {
    if (!holdsPackedRows())
        return *this;
    RowSharedImage picture = *this;
    QImage own = ownPixels();
    if (own.isNull())
        return {};   // damaged, or no memory for it
    if (isWhole()) { // its pixels are its shared rows: the picture stays whole
        picture.shared_ = std::move(own);
        picture.own_.reset();
        picture.ownRows_ = 0;
    } else {
        picture.own_ = std::make_shared<const Own>(Own{std::move(own), PackedImage()});
    }
    return picture;
}

const uchar* RowSharedImage::constScanLine(int y) const {
    const int row = viewFirst_ + y;
    if (own_ && row >= ownFirst_ && row < ownFirst_ + ownRows_)
        return own_->pixels.constScanLine(row - ownFirst_);
    return shared_.constScanLine(row);
}

RowSharedImage RowSharedImage::rows(int first, int count) const {
    if (isNull() || count <= 0)
        return {};
    RowSharedImage part = *this;
    part.viewFirst_ = viewFirst_ + first;
    part.viewRows_ = count;
    return part;
}

qsizetype RowSharedImage::ownBytes() const {
    if (!own_)
        return isWhole() ? shared_.sizeInBytes() : 0;
    return holdsPackedRows() ? own_->packed.bytes() : own_->pixels.sizeInBytes();
}

const PackedImage& RowSharedImage::packedRows() const {
    static const PackedImage none;
    return own_ ? own_->packed : none;
}

} // namespace platform
