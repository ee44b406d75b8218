// Pictures that keep only the rows in which they differ from another one,
// packed: the same pixels as the whole picture, read where they are once
// unpacked, with the identity of a QImage (copies are one picture, pictures
// made apart are two).

#include "FileSizeLimit.h"

#include "platform/RowSharedImage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

using platform::RowSharedImage;

constexpr QSize kSize(160, 80);

// A framed picture with a number in a band across its middle.
QImage Numbered(int number, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(kSize, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, kSize.width(), 6, Qt::darkRed);
    painter.fillRect(0, kSize.height() - 6, kSize.width(), 6, Qt::darkRed);
    painter.fillRect(20 + (number % 7) * 10, 30, 12 + number % 5, 14, Qt::black);
    return image;
}

bool SameRows(const RowSharedImage& packed, const QImage& image) {
    const RowSharedImage picture = packed.withPixels();
    if (picture.size() != image.size())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        if (std::memcmp(picture.constScanLine(y), image.constScanLine(y),
                        static_cast<size_t>(image.width()) * 4) != 0)
            return false;
    }
    return true;
}

TEST(RowSharedImageTest, AWholePictureIsItsQImage) {
    const QImage image = Numbered(1);
    const RowSharedImage picture(image);
    EXPECT_EQ(picture.size(), kSize);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.toImage().cacheKey(), image.cacheKey());
    EXPECT_EQ(picture.ownBytes(), image.sizeInBytes());
    EXPECT_EQ(picture.ownRowCount(), 0);
    EXPECT_TRUE(RowSharedImage().isNull());
}

TEST(RowSharedImageTest, APictureLikeAnotherKeepsOnlyTheRowsThatDiffer) {
    const RowSharedImage first(Numbered(1));
    const QImage second = Numbered(2);
    const RowSharedImage shared = RowSharedImage::SharingRowsWith(second, first);
    EXPECT_EQ(shared.toImage(), second);
    EXPECT_TRUE(SameRows(shared, second));
    // Rows 30 to 43 hold the number; the frame and the white are shared.
    EXPECT_EQ(shared.ownFirstRow(), 30);
    EXPECT_EQ(shared.ownRowCount(), 14);
    // Its own rows are held packed: a small part of their pixels' bytes.
    EXPECT_TRUE(shared.holdsPackedRows());
    EXPECT_LT(shared.ownBytes(), 14 * kSize.width() * 4 / 4);
    EXPECT_EQ(shared.sharedRows().cacheKey(), first.sharedRows().cacheKey());
    const RowSharedImage unpacked = shared.withPixels();
    EXPECT_EQ(unpacked.key(), shared.key());
    // It keeps a few rows around its own (for the writer's bands); the rows
    // beyond are the first's, read where they are.
    for (int y : {0, 21, 52, kSize.height() - 1})
        EXPECT_EQ(unpacked.constScanLine(y), first.constScanLine(y)) << y;
    // A third one made like the second shares the first's rows too.
    const RowSharedImage third = RowSharedImage::SharingRowsWith(Numbered(3), shared);
    EXPECT_EQ(third.sharedRows().cacheKey(), first.sharedRows().cacheKey());
    EXPECT_EQ(third.toImage(), Numbered(3));
}

TEST(RowSharedImageTest, PicturesMadeApartAreDifferentPicturesEvenWhenEqual) {
    const RowSharedImage first(Numbered(1));
    const RowSharedImage a = RowSharedImage::SharingRowsWith(Numbered(1), first);
    const RowSharedImage b = RowSharedImage::SharingRowsWith(Numbered(1), first);
    EXPECT_EQ(a.ownRowCount(), 0);
    EXPECT_EQ(a.toImage(), Numbered(1));
    EXPECT_NE(a.key(), b.key());
    EXPECT_NE(a.key(), first.key());
    const RowSharedImage copy = a;
    EXPECT_EQ(copy.key(), a.key());
    EXPECT_NE(RowSharedImage(Numbered(1)).key(), RowSharedImage(Numbered(1)).key());
}

TEST(RowSharedImageTest, APictureOfAnotherKindOrMostlyDifferentKeepsEveryRow) {
    const RowSharedImage first(Numbered(1));
    QImage flipped = Numbered(2).mirrored(false, true);
    flipped.fill(Qt::blue); // every row differs
    const QImage others[] = {flipped, Numbered(2, QImage::Format_RGB32),
                             Numbered(2).scaled(kSize / 2)};
    for (const QImage& other : others) {
        const RowSharedImage picture = RowSharedImage::SharingRowsWith(other, first);
        EXPECT_TRUE(picture.isWhole());
        EXPECT_EQ(picture.format(), other.format());
        EXPECT_EQ(picture.toImage(), other);
        EXPECT_LT(picture.ownBytes(), other.sizeInBytes() / 4); // held packed
    }
}

TEST(RowSharedImageTest, MadeRowByRowItIsTheSamePicture) {
    const RowSharedImage first(Numbered(1));
    for (const QImage& image : {Numbered(2), Numbered(1), Numbered(1).mirrored(true, false)}) {
        const RowSharedImage expected = RowSharedImage::SharingRowsWith(image, first);
        int rowsMade = 0;
        const RowSharedImage made = RowSharedImage::SharingRowsWith(first, [&](int y, uchar* line) {
            std::memcpy(line, image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
            ++rowsMade;
        });
        EXPECT_EQ(made.toImage(), image);
        EXPECT_EQ(made.ownFirstRow(), expected.ownFirstRow());
        EXPECT_EQ(made.ownRowCount(), expected.ownRowCount());
        EXPECT_EQ(made.ownBytes(), expected.ownBytes());
        EXPECT_GT(rowsMade, 0);
    }
    EXPECT_TRUE(RowSharedImage::SharingRowsWith(RowSharedImage(), [](int, uchar*) {}).isNull());
}

// Rows vouched for as the same are not made; a row not vouched for is made
// and compared, so that a caller who knows less than all gets the same
// picture, cut at the same rows.
TEST(RowSharedImageTest, RowsVouchedForAreNotMadeAndTheCutStaysTheSame) {
    const QImage base = Numbered(1);
    const RowSharedImage first(base);
    const QImage image = Numbered(2);
    const auto sameAsBase = [&](int y) {
        return std::memcmp(image.constScanLine(y), base.constScanLine(y),
                           static_cast<size_t>(image.width()) * 4) == 0;
    };
    const RowSharedImage expected = RowSharedImage::SharingRowsWith(image, first);
    ASSERT_GT(expected.ownRowCount(), 0);
    struct Case {
        const char* name;
        std::function<bool(int)> vouch;
    };
    const std::vector<Case> cases = {
        {"every row that is the same", sameAsBase},
        {"only the even ones", [&](int y) { return y % 2 == 0 && sameAsBase(y); }},
        {"none", [](int) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> made;
        const RowSharedImage picture = RowSharedImage::SharingRowsWith(
            first,
            [&](int y, uchar* line) {
                std::memcpy(line, image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
                made.push_back(y);
            },
            nullptr, c.vouch);
        EXPECT_EQ(picture.toImage(), image);
        EXPECT_EQ(picture.ownFirstRow(), expected.ownFirstRow());
        EXPECT_EQ(picture.ownRowCount(), expected.ownRowCount());
        EXPECT_EQ(picture.packedRows(), expected.packedRows());
        for (int y : made)
            EXPECT_FALSE(c.vouch(y)) << "row " << y << " was vouched for, yet made";
    }
}

// Given a spill file, a picture sets its own packed rows aside there: it
// holds almost nothing, and gives back the same pixels and the same packed
// data. Where the file takes nothing (a full disk), it holds them itself.
TEST(RowSharedImageTest, APictureMadeWithASpillFileSetsItsOwnRowsAside) {
    const RowSharedImage first(Numbered(1));
    const QImage image = Numbered(4);
    const auto rows = [&](int y, uchar* line) {
        std::memcpy(line, image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
    };
    const RowSharedImage held = RowSharedImage::SharingRowsWith(first, rows);
    ASSERT_TRUE(held.holdsPackedRows());
    const std::shared_ptr<platform::SpillFile> spill = platform::SpillFile::Create();
    ASSERT_TRUE(spill);
    for (const bool full : {false, true}) {
        std::optional<fixtures::FileSizeLimit> disk;
        if (full)
            disk.emplace(0);
        const RowSharedImage made = RowSharedImage::SharingRowsWith(first, rows, spill);
        disk.reset();
        EXPECT_EQ(made.toImage(), image) << full;
        EXPECT_EQ(made.withPixels().toImage(), image) << full;
        const platform::PackedImage& packed = made.packedRows();
        EXPECT_EQ(bool(packed.spilledSamples), !full);
        EXPECT_EQ(packed.samples.isEmpty(), !full);
        EXPECT_EQ(packed.sampleBytes(), held.packedRows().samples) << full;
        if (!full)
            EXPECT_LT(made.ownBytes(), held.ownBytes() / 2);
        else
            EXPECT_EQ(made.ownBytes(), held.ownBytes());
    }
}

TEST(RowSharedImageTest, RowsReadThePixelsWhereTheyAre) {
    const RowSharedImage first(Numbered(1));
    const QImage image = Numbered(4);
    const RowSharedImage packed = RowSharedImage::SharingRowsWith(image, first);
    const RowSharedImage picture = packed.withPixels();
    const struct {
        int first;
        int count;
    } cases[] = {{0, 10}, {25, 10}, {30, 14}, {35, 20}, {0, kSize.height()}};
    for (const auto& c : cases) {
        const RowSharedImage rows = picture.rows(c.first, c.count);
        EXPECT_EQ(rows.size(), QSize(kSize.width(), c.count));
        EXPECT_EQ(rows.toImage(), image.copy(0, c.first, kSize.width(), c.count)) << c.first;
        EXPECT_EQ(rows.constScanLine(0), picture.constScanLine(c.first)) << c.first;
        EXPECT_EQ(packed.rows(c.first, c.count).toImage(), rows.toImage()) << c.first;
    }
}

// A picture see-through but for a frame at its sides (kFrame columns) and a
// block of ink of its own at `block`, drawn over a base that has its own
// block at `baseBlock` (both may be empty).
constexpr int kFrame = 10;
QImage Framed(const QRect& block, QRgb ink = qRgba(200, 0, 0, 255)) {
    QImage image(kSize, QImage::Format_ARGB32);
    image.fill(0x00FFFFFFu);
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kFrame; ++x) {
            image.setPixel(x, y, qRgba(20, 40, 160, 255));
            image.setPixel(kSize.width() - 1 - x, y, qRgba(20, 40, 160, 255));
        }
    }
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x)
            image.setPixel(x, y, ink);
    }
    return image;
}

TEST(RowSharedImageTest, APackedPictureWhoseSeeThroughPixelsAreItsWhiteOnesIsWhiteKeyed) {
    QImage keyed = Framed(QRect(60, 30, 20, 10));
    QImage opaqueWhite = keyed;
    opaqueWhite.setPixel(40, 40, qRgba(255, 255, 255, 255));
    QImage partial = keyed;
    partial.setPixel(40, 40, qRgba(200, 0, 0, 128));
    const struct {
        const char* name;
        QImage image;
        platform::PackAlpha alpha;
        bool whiteKeyed;
    } cases[] = {
        {"see-through white", keyed, platform::PackAlpha::Own, true},
        {"an opaque white pixel", opaqueWhite, platform::PackAlpha::Own, false},
        {"partial alpha", partial, platform::PackAlpha::Own, false},
        {"opaque", Numbered(1), platform::PackAlpha::Own, false},
        {"white keyed", Numbered(1), platform::PackAlpha::WhiteKey, true},
    };
    for (const auto& c : cases) {
        const platform::PackedImage packed = platform::PackImage(c.image, c.alpha);
        EXPECT_EQ(packed.whiteKeyed, c.whiteKeyed) << c.name;
        // A white-keyed picture's colours tell its alpha: none is held.
        if (c.whiteKeyed) {
            EXPECT_TRUE(packed.alpha.isEmpty()) << c.name;
        }
        if (c.alpha == platform::PackAlpha::Own) {
            EXPECT_EQ(platform::UnpackImage(packed, c.image.format()), c.image) << c.name;
        }
    }
    // Keyed on white, every white pixel is see-through and every other one
    // opaque.
    const platform::PackedImage keyedOnWhite =
        platform::PackImage(Numbered(1), platform::PackAlpha::WhiteKey);
    const QImage unpacked = platform::UnpackImage(keyedOnWhite, QImage::Format_ARGB32);
    const QImage source = Numbered(1).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int alpha = (p & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
            ASSERT_EQ(unpacked.pixel(x, y), (p & 0xFFFFFF) | (QRgb(alpha) << 24)) << x << "," << y;
        }
    }
}

// A picture of at most 256 colours is packed as palette indices, one of
// more as colours, whichever pixel brings the 257th; see-through pixels count
// as one colour, white, whatever colour they hide. Either way it unpacks to
// its pixels, the hidden colours white.
TEST(RowSharedImageTest, APaletteHoldsUpTo256ColoursWhereverTheNextOneComes) {
    // 32 x 16 pixels: `colours` opaque colours, one per pixel from the first,
    // the rest of the pixels the last of them; then the last pixel of a new
    // colour when `lastNew`, or the last two see-through over other colours
    // when `hidden`.
    const auto picture = [](int colours, bool lastNew, bool hidden) {
        QImage image(32, 16, QImage::Format_ARGB32);
        for (int i = 0; i < 32 * 16; ++i) {
            const int c = std::min(i, colours - 1);
            image.setPixel(i % 32, i / 32, qRgb(c % 256, c / 256, 7));
        }
        if (lastNew)
            image.setPixel(31, 15, qRgb(1, 2, 3));
        if (hidden) {
            image.setPixel(30, 15, qRgba(1, 2, 3, 0));
            image.setPixel(31, 15, qRgba(4, 5, 6, 0));
        }
        return image;
    };
    const struct {
        const char* name;
        QImage image;
        int paletteSize;
        bool exact;
    } cases[] = {{"256 colours", picture(256, false, false), 256, true},
                 {"257 colours", picture(257, false, false), 0, true},
                 {"the 257th colour in the last pixel", picture(256, true, false), 0, true},
                 {"255 colours and see-through pixels", picture(255, false, true), 256, false},
                 {"256 colours and see-through pixels", picture(256, false, true), 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool exact = !c.exact;
        const platform::PackedImage packed =
            platform::PackImage(c.image, platform::PackAlpha::Own, &exact);
        EXPECT_EQ(packed.paletteSize, c.paletteSize);
        EXPECT_EQ(packed.palette.size(), c.paletteSize * 3);
        // Hidden colours are not kept: the picture then keeps its pixels.
        EXPECT_EQ(exact, c.exact);
        const QImage unpacked = platform::UnpackImage(packed, QImage::Format_ARGB32);
        for (int y = 0; y < c.image.height(); ++y) {
            for (int x = 0; x < c.image.width(); ++x) {
                const QRgb p = c.image.pixel(x, y);
                ASSERT_EQ(unpacked.pixel(x, y), qAlpha(p) == 0 ? 0x00FFFFFFu : p) << x << "," << y;
            }
        }
    }
}

// Packing loses nothing: what is held packed unpacks to the very pixels, and
// a picture that packing would change (a colour under a see-through pixel,
// a premultiplied one) keeps its pixels.
TEST(RowSharedImageTest, APictureHeldPackedGivesBackItsPixels) {
    QImage partial = Numbered(5);
    partial.setPixel(3, 40, qRgba(10, 200, 30, 128));
    QImage hidden = Numbered(6);
    hidden.setPixel(3, 40, qRgba(10, 200, 30, 0));
    const struct {
        QImage image;
        bool packed;
    } cases[] = {{Numbered(5), true},
                 {Numbered(5, QImage::Format_RGB32), true},
                 {partial, true},
                 {hidden, false},
                 {Numbered(5, QImage::Format_ARGB32_Premultiplied), false}};
    for (const auto& c : cases) {
        const RowSharedImage picture = RowSharedImage::Packed(c.image);
        EXPECT_EQ(picture.holdsPackedRows(), c.packed) << c.image.format();
        EXPECT_EQ(picture.toImage(), c.image) << c.image.format();
        EXPECT_EQ(picture.size(), c.image.size());
        EXPECT_EQ(picture.withPixels().key(), picture.key());
        EXPECT_TRUE(SameRows(picture, c.image)) << c.image.format();
    }
    // Pictures made like a packed one share its unpacked rows.
    const RowSharedImage packed = RowSharedImage::Packed(Numbered(1));
    const RowSharedImage like = RowSharedImage::SharingRowsWith(Numbered(2), packed);
    EXPECT_FALSE(like.isWhole());
    EXPECT_EQ(like.baseKey(), packed.key());
    EXPECT_EQ(like.toImage(), Numbered(2));
}

} // namespace
