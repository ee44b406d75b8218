// New documents made of pictures.

#include "PdfFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfFromPictures.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

// The first page gives no size, so its 200 x 300 pixels become 200 x 300 points; the second asks
// for 400 x 200, which its 100 x 50 picture is stretched to fill.
TEST(PdfFromPicturesTest, OnePagePerPictureAtOnePointPerPixel) {
    QTemporaryDir dir;
    const QString out = dir.filePath("scan.pdf");
    std::vector<PdfPicturePage> pages = {
        {pdftest::QuadrantPicture(QSize(200, 300), Qt::blue, Qt::red), QSizeF()},
        {pdftest::QuadrantPicture(QSize(100, 50), Qt::green, Qt::black), QSizeF(400, 200)},
    };
    PdfWriteOptions options;
    options.staticId = true;
    // The info is optional and starts out unset: it must hold a value before its fields are
    // written through the arrow.
    options.info = PdfDocumentInfo{};
    options.info->title = "scan.pdf";
    options.info->author = "Marquillo";
    options.info->creator = "Marquillo";
    const PdfWriteResult result =
        WritePdfFromPictures(out, pages, PdfPictureEncoding::Jpeg, 80, options);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");

    auto doc = pdftest::OpenOk(out);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 2);
    EXPECT_EQ(doc->page(0)->mediaBox(), (PdfRect{0, 0, 200, 300}));
    EXPECT_EQ(doc->page(1)->mediaBox(), (PdfRect{0, 0, 400, 200}));
    EXPECT_EQ(doc->info().title, "scan.pdf");
    EXPECT_EQ(doc->info().creator, "Marquillo");
    EXPECT_EQ(ReadPdfStructure(out).jpegImages, 2);

    // At scale 1.0 a pixel is a point, and each quadrant is 100 x 150. A picture mirrored across
    // or upside down would show red at the top left instead of blue.
    const QImage page = doc->page(0)->render(1.0);
    EXPECT_TRUE(pdftest::Near(page.pixel(50, 50), Qt::blue));
    EXPECT_TRUE(pdftest::Near(page.pixel(150, 50), Qt::red));
    EXPECT_TRUE(pdftest::Near(page.pixel(50, 250), Qt::red));
}

TEST(PdfFromPicturesTest, TransparencyIsFlattenedOntoWhiteForJpegAndKeptForFlate) {
    QTemporaryDir dir;
    QImage picture(100, 100, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so the lower half is transparent only because of
    // this fill.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    for (const auto encoding : {PdfPictureEncoding::Jpeg, PdfPictureEncoding::Flate}) {
        const QString out = dir.filePath(encoding == PdfPictureEncoding::Jpeg ? "j.pdf" : "f.pdf");
        ASSERT_TRUE(WritePdfFromPictures(out, {{picture, QSizeF()}}, encoding).ok);
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
        auto doc = pdftest::OpenOk(out);
        ASSERT_TRUE(doc);
        // The page is 100 x 100 points, so picture coordinates hold in the render: row 80 lies in
        // the transparent half, row 20 in the blue one.
        const QImage page = doc->page(0)->render(1.0);
        EXPECT_TRUE(pdftest::Near(page.pixel(50, 80), Qt::white))
            << pdftest::Describe(page.pixel(50, 80));
        EXPECT_TRUE(pdftest::Near(page.pixel(50, 20), Qt::blue));
        // On a white page, flattened and masked pixels look alike, so only the file's structure
        // tells whether the transparency was kept.
        const PdfStructure s = ReadPdfStructure(out);
        // The see-through pixels are exactly the white ones: white is
        // masked out by a colour key, no soft mask needed.
        EXPECT_EQ(s.softMasks + s.colourKeyMasks, encoding == PdfPictureEncoding::Flate ? 1 : 0);
    }
}

// A good picture comes before the null one, so the refusal has to cover the whole document: no
// file with just the first page may remain.
TEST(PdfFromPicturesTest, ANullPictureWritesNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("none.pdf");
    const PdfWriteResult result = WritePdfFromPictures(
        out,
        {{pdftest::QuadrantPicture(QSize(10, 10), Qt::blue, Qt::red), QSizeF()},
         {QImage(), QSizeF()}},
        PdfPictureEncoding::Jpeg);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out));
    // An empty list of pages is refused as well.
    EXPECT_FALSE(WritePdfFromPictures(out, {}, PdfPictureEncoding::Flate).ok);
}

} // namespace
