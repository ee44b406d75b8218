// Text along the stamp's diagonal: the fit, its bounds, and a diagonal
// preset stamped into a written PDF with its text from the top-left to the
// bottom-right corner, as the editor's preview shows it.

#include "EngineModelFixture.h"

#include "engine/Marquillo.h"
#include "engine/MyPDFPageMBS.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A style with a fixed size of 12 pixels, the value the call without the fit has to give back
// unchanged.
Marquillo::TextStyle Style(int alignment) {
    Marquillo::TextStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.pixelSize = 12;
    style.alignment = alignment;
    return style;
}

// Dark pixels within `radius` of (cx, cy).
int InkNear(const QImage& img, int cx, int cy, int radius) {
    int ink = 0;
    // The window is cut at the image's edges, so a centre close to a border never asks for a pixel
    // outside. A pixel counts as ink when it is darker than middle grey and more than half opaque,
    // which leaves see-through pixels out whatever their colour.
    for (int y = std::max(0, cy - radius); y <= std::min(img.height() - 1, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x <= std::min(img.width() - 1, cx + radius); ++x)
            ink += qGray(img.pixel(x, y)) < 128 && qAlpha(img.pixel(x, y)) > 128;
    return ink;
}

// Ink near the falling diagonal's quarter points, none near the rising one's.
void ExpectFallingDiagonal(const QImage& img, const std::string& label) {
    const int w = img.width();
    const int h = img.height();
    // A twelfth of the shorter side, but at least 2 pixels: 162 x 59 gives 4 and 480 x 240 gives
    // 20.
    const int r = std::max(2, std::min(w, h) / 12);
    // Image rows count downwards, so the falling diagonal passes through (w/4, h/4) and (3w/4,
    // 3h/4), and the rising one through the two points that must stay empty.
    EXPECT_GT(InkNear(img, w / 4, h / 4, r), 0) << label;
    EXPECT_GT(InkNear(img, 3 * w / 4, 3 * h / 4, r), 0) << label;
    EXPECT_EQ(InkNear(img, w / 4, 3 * h / 4, r), 0) << label;
    EXPECT_EQ(InkNear(img, 3 * w / 4, h / 4, r), 0) << label;
}

} // namespace

TEST(DiagonalText, FitGrowsUntilTheTextSpansTheDiagonalAndStopsAtTheCap) {
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const qreal fitted = Marquillo::DrawDiagonalText(painter, QStringLiteral("MMMM"), Style(2),
                                                     canvas.size(), 1, true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(fitted));
    // Measured with a trailing space, as text and space together have to span the diagonal, about
    // 141.4 for the 100 x 100 canvas.
    const qreal width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("MMMM "));
    EXPECT_GE(width, std::sqrt(2.0) * 100 - 1);
    // One pixel less must fall short, which makes the fitted size the smallest whole one that
    // reaches the diagonal.
    font.setPixelSize(int(fitted) - 1);
    EXPECT_LT(QFontMetricsF(font).horizontalAdvance(QStringLiteral("MMMM ")), std::sqrt(2.0) * 100);
    // A diagonal no text reaches: the size ends at the cap, never loops on.
    const qreal capped = Marquillo::DrawDiagonalText(painter, QStringLiteral("i"), Style(2),
                                                     QSize(14400, 14400), 1, true);
    // The diagonal of 14400 x 14400 is about 20365, so a single narrow letter runs into the cap
    // first. Only the returned size matters here, not what lands on the small canvas.
    EXPECT_EQ(capped, Marquillo::kMaxDiagonalPoints);
    // Without the fit the style's size holds.
    EXPECT_EQ(Marquillo::DrawDiagonalText(painter, QStringLiteral("x"), Style(2), canvas.size(), 1,
                                          false),
              12);
}

TEST(DiagonalText, EveryAlignmentFollowsTheFallingDiagonal) {
    for (int alignment : {0, 1, 2, 3}) {
        QImage canvas(162, 59, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        Marquillo::DrawDiagonalText(painter, QStringLiteral("MMMMMMMMMMMM"), Style(alignment),
                                    canvas.size(), 1, true);
        // Painting has to end before the image's pixels are read.
        painter.end();
        ExpectFallingDiagonal(canvas, "alignment " + std::to_string(alignment));
    }
}

using DiagonalStampTest = EngineModelTest;

TEST_F(DiagonalStampTest, StampedAndSavedAlongTheDiagonalAsInThePreview) {
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        GTEST_SKIP() << "pdfimages is not installed";
    auto preset = AddPreset(1, 1);
    preset->TheText = QStringLiteral("MMMMMMMMMMMM");
    preset->TextColor = QStringLiteral("&h00000000");
    preset->TextDiagonal = true;
    preset->TextDiagonalAutoAdjust = true;
    preset->TextAlignement = 2;
    // The preset refers to its size by name, so the entry must be registered before MakeCurrent
    // works out the stamp size.
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("wide"), 120, 60));
    preset->FinalPicSize = QStringLiteral("wide");
    MakeCurrent(preset);
    const Marquillo::CompositionResult composed = Marquillo::ComputeTheDrawingPic(state);
    // Stops here on failure, since the picture is dereferenced on the next line.
    ASSERT_TRUE(composed.ok()) << composed.message.toStdString();
    ExpectFallingDiagonal(composed.picture->image, "composed");

    QTemporaryDir dir;
    const auto doc = fixtures::OpenPdfFixture(dir.filePath(QStringLiteral("in.pdf")),
                                              fixtures::PdfFixtureOfPages(1, 612, 792));
    ASSERT_TRUE(doc);
    std::vector<PicturesToDraw> lists(1);
    auto stamp = std::make_shared<CustomPic>();
    stamp->TheRect = QRectF(100, 100, 120, 60);
    stamp->Picture = Marquillo::PictureForPlacing(*composed.picture);
    lists[0].ThePictures = {stamp};
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(Marquillo::WriteWithStamps(*doc, lists, out).ok);

    QProcess run;
    // Extracts the images embedded in the saved file as img-*.png, so the check sees the stored
    // picture rather than a rendered page.
    run.start(pdfimages, {QStringLiteral("-png"), out, dir.filePath(QStringLiteral("img"))});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0);
    const QStringList images =
        QDir(dir.path()).entryList({QStringLiteral("img-*.png")}, QDir::Files, QDir::Name);
    // Sorted by name, the first file is the first image extracted; a soft mask would follow as a
    // file of its own.
    ASSERT_FALSE(images.isEmpty());
    const QImage written(QDir(dir.path()).filePath(images.first()));
    // 120 x 60 points at 4 pixels per point: the picture was stored without resampling.
    ASSERT_EQ(written.size(), QSize(480, 240));
    ExpectFallingDiagonal(written, "written");
}
