// Pictures that differ only in a band of rows (a counter over one seal):
// where they are cut, what is shared, and that the written pages render as
// the pictures written whole do.

#include "PdfFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPictureEncoder.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

constexpr QSize kStampPixels(240, 160);

// A seal: anti-aliased rings and a word over white, the number `counter`
// drawn in red across the middle rows, as the engine composes a counter
// stamp (opaque, white where nothing is drawn).
QImage counterStamp(int counter) {
    QImage image(kStampPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 160), 5));
    p.drawEllipse(QRectF(30, 5, 180, 150));
    p.drawEllipse(QRectF(60, 30, 120, 100));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    p.drawText(QRectF(0, 10, 240, 20), Qt::AlignCenter, QStringLiteral("SEAL"));
    p.setPen(QColor(255, 0, 0));
    font.setPixelSize(30);
    p.setFont(font);
    p.drawText(QRectF(0, 62, 240, 36), Qt::AlignCenter, QString::number(counter));
    return image;
}

// The same with its own alpha: see-through where white, `alpha` elsewhere.
QImage withAlpha(const QImage& stamp, int alpha) {
    QImage image = stamp.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
            else
                line[x] = (line[x] & 0xFFFFFF) | (uint(alpha) << 24);
        }
    }
    return image;
}

std::vector<PdfPictureEncoder::Candidate> candidates(const std::vector<QImage>& images,
                                                     PdfPictureMask mask) {
    std::vector<PdfPictureEncoder::Candidate> list;
    for (const QImage& image : images)
        list.push_back({image, mask});
    return list;
}

// The rows a picture's parts cover, in drawing order.
std::vector<std::pair<int, int>> rowsCovered(const std::vector<PdfPicturePart>& parts) {
    std::vector<std::pair<int, int>> rows;
    for (const PdfPicturePart& part : parts)
        rows.emplace_back(part.firstRow, part.firstRow + part.rows);
    return rows;
}

QImage flipped(const QImage& image) {
    return image.mirrored(false, true);
}

TEST(PdfPictureBandsTest, CounterStampsShareEverythingButTheirBand) {
    const auto pictures =
        candidates({counterStamp(1), counterStamp(22), counterStamp(333), flipped(counterStamp(4))},
                   PdfPictureMask::OwnAlpha);
    const PdfPictureCuts cuts = PdfCutIntoBands(pictures);
    // One shared part above, one below, and a band per counter stamp; the
    // picture different all over stays whole.
    ASSERT_EQ(cuts.pieces.size(), 6u);
    ASSERT_EQ(cuts.partsOf.size(), 4u);
    ASSERT_EQ(cuts.partsOf[3].size(), 1u);
    EXPECT_EQ(cuts.partsOf[3][0].rows, kStampPixels.height());
    for (size_t k = 0; k < 3; ++k) {
        const auto& parts = cuts.partsOf[k];
        ASSERT_EQ(parts.size(), 3u);
        // From the top down: the shared part above, its own band, the
        // shared part below.
        EXPECT_EQ(parts[0].candidate, cuts.partsOf[0][0].candidate);
        EXPECT_EQ(parts[1].candidate, int(2 + k));
        EXPECT_EQ(parts[2].candidate, cuts.partsOf[0][2].candidate);
        const auto rows = rowsCovered(parts);
        EXPECT_EQ(rows[0].first, 0);
        EXPECT_EQ(rows[2].second, kStampPixels.height());
        // The band overlaps both shared parts, so that no seam shows.
        EXPECT_LT(rows[1].first, rows[0].second);
        EXPECT_GT(rows[1].second, rows[2].first);
        // Each piece holds exactly its picture's rows.
        for (const PdfPicturePart& part : parts) {
            const QImage piece = cuts.pieces[size_t(part.candidate)].image.toImage();
            EXPECT_EQ(piece, pictures[k].image.toImage().copy(0, part.firstRow,
                                                              kStampPixels.width(), part.rows));
        }
    }
}

// The pictures are made when the test runs: drawing text needs the
// application, which the test parameters are made before.
struct WholeCase {
    const char* name;
    std::vector<QImage> (*pictures)();
    PdfPictureMask mask;
};

class PdfPicturesKeptWholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(PdfPicturesKeptWholeTest, EveryPictureIsOnePiece) {
    const WholeCase& c = GetParam();
    const std::vector<QImage> images = c.pictures();
    const PdfPictureCuts cuts = PdfCutIntoBands(candidates(images, c.mask));
    ASSERT_EQ(cuts.pieces.size(), images.size());
    for (size_t k = 0; k < images.size(); ++k) {
        ASSERT_EQ(cuts.partsOf[k].size(), 1u);
        EXPECT_EQ(cuts.partsOf[k][0].firstRow, 0);
        EXPECT_EQ(cuts.partsOf[k][0].rows, images[k].height());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfPicturesKeptWholeTest,
    ::testing::Values(
        // Equal pictures made apart: shared whole once encoded.
        WholeCase{"Equal",
                  [] {
                      return std::vector<QImage>{counterStamp(5), counterStamp(5)};
                  },
                  PdfPictureMask::OwnAlpha},
        // Different sizes cannot be compared.
        WholeCase{"Sizes",
                  [] {
                      return std::vector<QImage>{counterStamp(5), counterStamp(6).scaled(120, 80),
                                                 counterStamp(7).scaled(120, 80)};
                  },
                  PdfPictureMask::OwnAlpha},
        // Pictures different all over.
        WholeCase{"AllOver",
                  [] {
                      return std::vector<QImage>{counterStamp(5), flipped(counterStamp(6)),
                                                 flipped(counterStamp(7))};
                  },
                  PdfPictureMask::OwnAlpha},
        // Only one picture differing from the first: little to gain.
        WholeCase{"TwoKinds",
                  [] {
                      return std::vector<QImage>{counterStamp(5), counterStamp(5), counterStamp(6)};
                  },
                  PdfPictureMask::OwnAlpha},
        // Rows drawn twice would darken where the alpha is partial.
        WholeCase{"PartialAlpha",
                  [] {
                      return std::vector<QImage>{withAlpha(counterStamp(1), 128),
                                                 withAlpha(counterStamp(2), 128),
                                                 withAlpha(counterStamp(3), 128)};
                  },
                  PdfPictureMask::OwnAlpha},
        // A single picture.
        WholeCase{"Single", [] { return std::vector<QImage>{counterStamp(7)}; },
                  PdfPictureMask::WhiteTransparent}),
    [](const auto& info) { return std::string(info.param.name); });

// What a page of `page` points filled green shows with `picture` drawn over
// `at`, see-through where it is white, at `pixelsPerPoint`.
QImage expectedRender(QSizeF page, const QImage& picture, const QRectF& at, double pixelsPerPoint,
                      bool smooth) {
    QImage canvas((page * pixelsPerPoint).toSize(), QImage::Format_RGB32);
    canvas.fill(Qt::green);
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
        }
    }
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(QRectF(at.topLeft() * pixelsPerPoint, at.size() * pixelsPerPoint), keyed);
    return canvas;
}

// The mean difference of two pictures of one size, over all channels.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The rows in which two pictures of one size differ.
std::set<int> differingRows(const QImage& a, const QImage& b) {
    std::set<int> rows;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                rows.insert(y);
        }
    }
    return rows;
}

class PdfPictureBandsWriteTest : public ::testing::TestWithParam<PdfPictureMask> {
protected:
    static constexpr QSizeF kPage{100, 80};

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes `pictures` over a green page per entry, checked by qpdf; the
    // written document.
    std::unique_ptr<PdfDocument> written(const QString& name, const PdfPagePictures& pictures,
                                         int rotate = 0) {
        PdfFixture fixture = PdfFixtureOfPages(int(pictures.size()), kPage.width(), kPage.height());
        for (auto& page : fixture.pages) {
            page.fill = Qt::green;
            page.rotate = rotate;
        }
        EXPECT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
        auto doc = pdftest::OpenOk(path("in.pdf"));
        if (!doc)
            return nullptr;
        PdfWriteOptions options;
        options.staticId = true;
        const PdfWriteResult result = doc->write(path(name), pictures, options);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(pdftest::QpdfCheckFailure(path(name)).toStdString(), "");
        return pdftest::OpenOk(path(name));
    }

    QTemporaryDir dir_;
};

TEST_P(PdfPictureBandsWriteTest, CutStampsRenderAsTheirPictures) {
    const PdfPictureMask mask = GetParam();
    const QRectF at(17.5, 21.25, 60, 40); // 4 pixels per point, off the device grid
    PdfPagePictures pages;
    for (int counter : {1, 48, 1000}) {
        QImage stamp = counterStamp(counter);
        if (mask == PdfPictureMask::OwnAlpha)
            stamp = withAlpha(stamp, 255);
        pages.push_back({{stamp, at, mask}});
    }
    auto cut = written("cut.pdf", pages);
    ASSERT_TRUE(cut);
    std::vector<PdfPictureEncoder::Candidate> given;
    for (const auto& page : pages)
        given.push_back({page[0].image, mask});
    const std::vector<std::vector<PdfPicturePart>> parts = PdfCutIntoBands(given).partsOf;
    ASSERT_EQ(parts[0].size(), 3u);
    const PdfStructure s = ReadPdfStructure(path("cut.pdf"));
    EXPECT_EQ(s.images, 5); // above and below once, a band per page
    EXPECT_EQ(s.jpegImages, 0);
    // Pages whose parts cover the same rows draw them with the same
    // operators, each with its own band: one stream of operators serves them.
    QPDF read;
    read.processFile(path("cut.pdf").toLocal8Bit().constData());
    std::vector<QPDFObjectHandle> readPages = read.getAllPages();
    ASSERT_EQ(readPages.size(), pages.size());
    const auto lastContent = [](QPDFObjectHandle page) {
        QPDFObjectHandle contents = page.getKey("/Contents");
        return contents.getArrayItem(contents.getArrayNItems() - 1).getObjGen();
    };
    const auto band = [](QPDFObjectHandle page) {
        return page.getKey("/Resources").getKey("/XObject").getKey("/MqSt2").getObjGen();
    };
    for (size_t i = 1; i < pages.size(); ++i) {
        const bool alike = rowsCovered(parts[i]) == rowsCovered(parts[0]);
        EXPECT_EQ(lastContent(readPages[i]) == lastContent(readPages[0]), alike) << "page " << i;
        EXPECT_NE(band(readPages[i]), band(readPages[0])) << "page " << i;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const QImage stamp = pages[i][0].image.toImage();
        // At 4 device pixels per picture pixel the renderer copies pixels
        // without resampling: the page shows the picture exactly, but for
        // the device row below a part's lower edge, which the renderer
        // widens the part by and the next part may leave see-through.
        constexpr double kScale = 16.0;
        std::set<int> edges;
        for (const PdfPicturePart& part : parts[i])
            edges.insert(int((at.top() + (part.firstRow + part.rows) * 0.25) * kScale));
        const QImage exact = expectedRender(kPage, stamp, at, kScale, false);
        const QImage shown = cut->page(int(i))->render(kScale);
        ASSERT_EQ(shown.size(), exact.size());
        for (int row : differingRows(shown, exact))
            EXPECT_TRUE(edges.count(row)) << "page " << i << ": device row " << row;
        // Resampled, the cut picture is as faithful as the picture written
        // whole, alone on a page.
        auto whole = written("whole.pdf", {pages[i]});
        ASSERT_TRUE(whole);
        ASSERT_EQ(ReadPdfStructure(path("whole.pdf")).images, 1);
        for (double pixelsPerPoint : {1.0, 2.7}) {
            const QImage expected = expectedRender(kPage, stamp, at, pixelsPerPoint, true);
            const double cutError =
                meanDifference(cut->page(int(i))->render(pixelsPerPoint), expected);
            const double wholeError =
                meanDifference(whole->page(0)->render(pixelsPerPoint), expected);
            EXPECT_LE(cutError, wholeError * 1.25 + 0.25)
                << "page " << i << " at " << pixelsPerPoint << " pixels per point";
        }
    }
}

TEST_P(PdfPictureBandsWriteTest, CutStampsReadUprightOnTurnedPages) {
    // The parts are placed by rows of the displayed page: on a turned page
    // the cut stamp shows as the stamp written whole does.
    const PdfPictureMask mask = GetParam();
    const QRectF at(10.25, 12.5, 60, 40);
    PdfPagePictures pages;
    for (int counter : {7, 70, 700})
        pages.push_back({{counterStamp(counter), at, mask}});
    for (int rotate : {90, 180, 270}) {
        auto cut = written("cut.pdf", pages, rotate);
        auto whole = written("whole.pdf", {pages[2]}, rotate);
        ASSERT_TRUE(cut && whole);
        ASSERT_EQ(ReadPdfStructure(path("cut.pdf")).images, 5);
        const QImage shown = cut->page(2)->render(2.0);
        const QImage expected = whole->page(0)->render(2.0);
        ASSERT_EQ(shown.size(), expected.size());
        // Resampling differs a little between parts and whole; a misplaced
        // or turned part would differ by far more.
        EXPECT_LT(meanDifference(shown, expected), 1.0) << rotate;
    }
}

TEST_P(PdfPictureBandsWriteTest, PicturesSharingRowsAreWrittenAsTheSamePicturesWhole) {
    // Placed stamps of a batch keep only the rows in which they differ from
    // the first (RowSharedImage): the writer reads their rows where they are
    // and writes the very bytes it writes for the whole pictures.
    const PdfPictureMask mask = GetParam();
    const QRectF at(12.5, 10, 60, 40);
    std::vector<QImage> stamps;
    for (int counter : {1, 48, 1000, 48, 3})
        stamps.push_back(withAlpha(counterStamp(counter), 255));
    stamps.push_back(flipped(stamps[1])); // different all over: kept whole
    PdfPagePictures whole, shared;
    const RowSharedImage first(stamps.front());
    for (const QImage& stamp : stamps) {
        whole.push_back({{stamp, at, mask}});
        const RowSharedImage picture =
            shared.empty() ? first : RowSharedImage::SharingRowsWith(stamp, first);
        shared.push_back({{picture, at, mask}});
    }
    ASSERT_LT(shared[1][0].image.ownBytes(), stamps[1].sizeInBytes() / 2);
    ASSERT_TRUE(written("whole.pdf", whole));
    ASSERT_TRUE(written("shared.pdf", shared));
    QFile a(path("whole.pdf")), b(path("shared.pdf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());
    EXPECT_GE(ReadPdfStructure(path("shared.pdf")).images, 2 + 5);
}

INSTANTIATE_TEST_SUITE_P(Masks, PdfPictureBandsWriteTest,
                         ::testing::Values(PdfPictureMask::OwnAlpha,
                                           PdfPictureMask::WhiteTransparent),
                         [](const auto& info) {
                             return info.param == PdfPictureMask::OwnAlpha ? "OwnAlpha"
                                                                           : "WhiteTransparent";
                         });

} // namespace
