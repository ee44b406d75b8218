// Pictures made into one-page PDFs: page shape, names, information, white
// under transparency, refusals.

#include "common/ProgramState.h"
#include "engine/Marquillo.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// EXPECT rather than ASSERT, because ASSERT returns void and cannot stand in a function that
// returns a value. A failed save is therefore recorded as a failure, yet the path is still
// returned and the caller runs on. Qt picks the picture format from the suffix of the name.
QString SavePicture(const QTemporaryDir& dir, const QString& name, const QImage& picture) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The default format has no alpha channel, so a test of transparency has to ask for Format_ARGB32
// itself.
QImage Filled(int w, int h, const QColor& c, QImage::Format format = QImage::Format_RGB32) {
    QImage img(w, h, format);
    img.fill(c);
    return img;
}

TEST(PicToPdf, PagesArePortraitOrSquare) {
    struct Case {
        int w, h, pageW, pageH;
    };
    QTemporaryDir dir;
    // The 300 x 200 picture must give a page 200 wide and 300 high; the upright and the square one
    // keep their shape. One pixel counts as one unit of page size.
    for (const Case c :
         {Case{300, 200, 200, 300}, Case{200, 300, 200, 300}, Case{250, 250, 250, 250}}) {
        const QString source = SavePicture(dir, QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h),
                                           Filled(c.w, c.h, Qt::blue));
        const auto result = Marquillo::PicToPdfIn(source, dir.path());
        // ASSERT leaves the whole test, not just this case, since the lines below need a file to
        // open.
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        auto opened = platform::PdfDocument::open(result.file);
        ASSERT_TRUE(opened.ok());
        ASSERT_EQ(opened.document->pageCount(), 1);
        const auto page = opened.document->page(0);
        EXPECT_EQ(page->displayedSize(), QSizeF(c.pageW, c.pageH)) << c.w << "x" << c.h;
        // With no rotation on the page, the upright size must come from the turned picture itself.
        EXPECT_EQ(page->rotation(), 0);
        const auto structure = fixtures::ReadPdfStructure(result.file);
        EXPECT_EQ(structure.pages, 1);
        // The source is a PNG, yet the page holds its picture as a JPEG.
        EXPECT_EQ(structure.jpegImages, 1);
    }
}

TEST(PicToPdf, IntoTheTemporaryFolderOfTheState) {
    QTemporaryDir dir;
    ProgramState state;
    state.TempFolder = dir.filePath(QStringLiteral("Temp"));
    ASSERT_TRUE(QDir().mkpath(state.TempFolder));
    const QString source = SavePicture(dir, QStringLiteral("card.png"), Filled(20, 30, Qt::red));
    const auto result = Marquillo::PicToPdf(state, source);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(QFileInfo(result.file).absolutePath(),
              QFileInfo(state.TempFolder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(result.file).fileName(), QStringLiteral("card.pdf"));
    // No temporary folder: refused, never the working folder.
    EXPECT_FALSE(Marquillo::PicToPdf(ProgramState(), source).ok());
}

TEST(PicToPdf, LandscapeIsTurnedClockwise) {
    QImage img = Filled(4, 2, Qt::white);
    // In a clockwise turn a pixel (x, y) of a picture of height h moves to (h - 1 - y, x), so with
    // h = 2 (0, 0) lands on (1, 0). A turn the other way would put it at (0, 3).
    img.setPixelColor(0, 0, Qt::red); // top-left goes to the top-right corner
    const QImage turned = Marquillo::PictureForPdfPage(img);
    ASSERT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(turned.pixelColor(1, 0), QColor(Qt::red));
}

TEST(PicToPdf, TransparencyBecomesWhite) {
    // A square picture is not turned, so the pixels below are looked up where they were set.
    QImage img = Filled(4, 4, Qt::transparent, QImage::Format_ARGB32);
    img.setPixelColor(1, 1, Qt::black);
    const QImage flat = Marquillo::PictureForPdfPage(img);
    EXPECT_FALSE(flat.hasAlphaChannel());
    EXPECT_EQ(flat.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(flat.pixelColor(1, 1), QColor(Qt::black));

    QTemporaryDir dir;
    const QString source = SavePicture(dir, QStringLiteral("clear.png"),
                                       Filled(40, 60, Qt::transparent, QImage::Format_ARGB32));
    const auto result = Marquillo::PicToPdfIn(source, dir.path());
    ASSERT_TRUE(result.ok());
    const QImage rendered = platform::PdfDocument::open(result.file).document->page(0)->render(1);
    // The point is the middle of the 40 x 60 page. The bound lies a little under the full 255
    // because JPEG may shift a colour slightly.
    EXPECT_GT(QColor(rendered.pixel(20, 30)).lightness(), 245);
}

TEST(PicToPdf, NamedAfterThePictureAndNeverOverwritten) {
    QTemporaryDir dir;
    const QString jpg = SavePicture(dir, QStringLiteral("scan.jpg"), Filled(20, 30, Qt::red));
    const QString png = SavePicture(dir, QStringLiteral("scan.png"), Filled(20, 30, Qt::green));
    // Both sources share the base name "scan", so the second result must find another name while
    // the first file stays.
    const auto first = Marquillo::PicToPdfIn(jpg, dir.path());
    const auto second = Marquillo::PicToPdfIn(png, dir.path());
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(QFileInfo(first.file).fileName(), QStringLiteral("scan.pdf"));
    EXPECT_NE(first.file, second.file);
    EXPECT_TRUE(QFileInfo::exists(first.file));
    EXPECT_TRUE(QFileInfo::exists(second.file));
    const auto info = platform::PdfDocument::open(first.file).document->info();
    EXPECT_EQ(info.title, QStringLiteral("scan.pdf"));
    EXPECT_FALSE(info.author.isEmpty());
    // Only the equality is checked, so the text of the name itself may change without breaking
    // this test.
    EXPECT_EQ(info.creator, info.author);
}

TEST(PicToPdf, FailuresAreReportedNotReturnedAsFiles) {
    QTemporaryDir dir;
    // Not a picture.
    const QString bogus = dir.filePath(QStringLiteral("note.png"));
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing flushes the buffered text, so the conversion reads the full contents from the disk.
    f.close();
    auto result = Marquillo::PicToPdfIn(bogus, dir.path());
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.message.isEmpty());
    // A refusal must leave no PDF behind under the name the picture would have given.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("note.pdf"))));
    // Missing file.
    EXPECT_FALSE(Marquillo::PicToPdfIn(dir.filePath(QStringLiteral("none.jpg")), dir.path()).ok());
    // A folder that cannot be written to.
    const QString source = SavePicture(dir, QStringLiteral("ok.png"), Filled(10, 10, Qt::red));
    // The picture itself is good, so only the saving can fail here; the folder is not created on
    // demand.
    result = Marquillo::PicToPdfIn(source, dir.filePath(QStringLiteral("missing/folder")));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Unable to save the file")));
    // No folder at all.
    result = Marquillo::PicToPdfIn(source, QString());
    // Qt takes an empty path for the current folder, so an empty folder name has to be refused
    // explicitly.
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Unable to save the file")));
}

} // namespace
