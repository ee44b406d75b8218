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
    QImage view(image.constScanLine(first), image.width(), count, image.bytesPerLine(),
                image.format());
    if (!image.colorTable().isEmpty())
        view.setColorTable(image.colorTable());
    return view;
}

} // namespace

RowSharedImage RowSharedImage::SharingRowsWith(const QImage& image, const RowSharedImage& like) {
    const QImage& reference = like.shared_;
    if (image.isNull() || reference.size() != image.size() ||
        reference.format() != image.format() || reference.colorTable() != image.colorTable())
        return RowSharedImage(image);
    const int h = image.height();
    const size_t bytes = rowBytes(image);
    const auto same = [&](int y) {
        return std::memcmp(image.constScanLine(y), reference.constScanLine(y), bytes) == 0;
    };
    const auto [first, end] = DifferingRows(h, same);
    if ((end - first) * 2 > h)
        return RowSharedImage(image); // mostly its own: sharing would save little
    RowSharedImage picture;
    picture.shared_ = reference;
    if (end > first) {
        picture.own_ = image.copy(0, first, image.width(), end - first);
        picture.ownFirst_ = first;
    }
    picture.serial_ = ++lastSerial;
    return picture;
}

RowSharedImage RowSharedImage::SharingRowsWith(const RowSharedImage& like,
                                               const std::function<void(int y, uchar* line)>& row) {
    const QImage& reference = like.shared_;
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
        return RowSharedImage(own);
    RowSharedImage picture;
    picture.shared_ = reference;
    picture.own_ = own;
    picture.ownFirst_ = own.isNull() ? 0 : from;
    picture.serial_ = ++lastSerial;
    return picture;
}

QImage RowSharedImage::toImage() const {
    if (own_.isNull())
        return shared_;
    if (ownFirst_ == 0 && own_.height() == shared_.height())
        return own_;
    QImage whole(shared_.size(), shared_.format());
    if (whole.isNull())
        return whole; // no memory for it
    whole.setColorTable(shared_.colorTable());
    whole.setDotsPerMeterX(shared_.dotsPerMeterX());
    whole.setDotsPerMeterY(shared_.dotsPerMeterY());
    const size_t bytes = rowBytes(shared_);
    for (int y = 0; y < whole.height(); ++y)
        std::memcpy(whole.scanLine(y), constScanLine(y), bytes);
    return whole;
}

RowSharedImage RowSharedImage::rows(int first, int count) const {
    RowSharedImage part;
    if (isNull() || count <= 0)
        return part;
    part.shared_ = rowsView(shared_, first, count);
    const int from = std::max(first, ownFirst_);
    const int to = std::min(first + count, ownFirst_ + own_.height());
    if (to > from) {
        part.own_ = rowsView(own_, from - ownFirst_, to - from);
        part.ownFirst_ = from - first;
    }
    part.serial_ = serial_;
    return part;
}

} // namespace platform
