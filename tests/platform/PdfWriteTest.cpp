// Writing with pictures: the written file is read back (rendered and its
// structure inspected) and checked by qpdf.

#include "FileSizeLimit.h"
#include "PdfFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"
#include "ScopedEnv.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfOutput.h"
#include "platform/pdf/PdfSharedValues.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;
using pdftest::QuadrantPicture;

namespace {

// The whole file is read and reduced to one SHA-256 value, so a test can take it before a write
// and compare it afterwards without keeping the first contents around.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// GoogleTest builds a new fixture object for each test, so each test has a temporary folder of its
// own. That is why the tests can reuse fixed names such as in.pdf and out.pdf, and why those that
// list the folder can demand an exact set of files: anything extra was left there by the code
// under test.
class PdfWriteTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Writes `doc` with `pictures` and checks the result with qpdf.
    void writeChecked(const PdfDocument& doc, const QString& out, const PdfPagePictures& pictures) {
        PdfWriteOptions options;
        options.staticId = true;
        const PdfWriteResult result = doc.write(out, pictures, options);
        // ASSERT_TRUE returns from this helper only, not from the calling test. After a failed
        // write the test is marked failed but carries on with its own reads of `out`, so further
        // failures after this one are usually just its consequences.
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        // An empty string means that qpdf had nothing to object to; otherwise the text itself
        // appears in the failure output.
        EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    }

    // A document of one page of `size` points filled with `colour`.
    std::unique_ptr<PdfDocument> filledPage(QSizeF size, const QColor& colour) {
        // The source is always in.pdf, so a second call in the same test replaces the file of the
        // first.
        PdfFixture fixture = PdfFixtureOfPages(1, size.width(), size.height());
        fixture.pages[0].fill = colour;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns something. Callers therefore check the returned
        // pointer themselves.
        EXPECT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
        return pdftest::OpenOk(path("in.pdf"));
    }

    // Deleted with its contents when the fixture is destroyed, which is after the documents local
    // to the test body have been closed.
    QTemporaryDir dir_;
};

// One way of stating a page's rotation. `rotate` is set on the page itself and `inherited` on the
// fixture as a whole; an empty optional leaves that one out. `displayed` is the same angle brought
// into 0 to 270 by whole turns: -90 + 360 = 270, 450 - 360 = 90, -270 + 360 = 90.
struct RotationCase {
    const char* name;
    std::optional<long long> rotate;
    std::optional<long long> inherited;
    int displayed; // the normalised rotation
};

// Rectangles are given in the coordinates of the page as displayed, with the origin at the top
// left and y running down. The test stamps the four corners in those coordinates, writes, renders
// the result and looks for the stamps at the same coordinates in the image. A mistake in the turn,
// in the box origin or in the direction of y moves a stamp away from its sampling points.
TEST_F(PdfWriteTest, PictureLandsOnTheDisplayedCornerForEveryRotation) {
    const RotationCase cases[] = {
        {"0", 0, {}, 0},
        {"90", 90, {}, 90},
        {"180", 180, {}, 180},
        {"270", 270, {}, 270},
        {"-90", -90, {}, 270},
        {"450", 450, {}, 90},
        {"inherited 90", {}, 90, 90},
        {"inherited -270", {}, -270, 90},
    };
    // Four corners of the displayed page: a picture in each must appear there.
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfFixture fixture = PdfFixtureOfPages(1, 300, 200);
        // Moves the media box off zero, to 50, -100, 350, 100. A placement that took the lower
        // left corner to be 0, 0 would pass on an ordinary page and fail here.
        fixture.pages[0].origin = QPointF(50, -100);
        fixture.pages[0].rotate = c.rotate;
        fixture.inheritedRotate = c.inherited;
        // Content that leaves the graphics state changed: the pictures must
        // not be scaled by it.
        fixture.pages[0].content = "2 0 0 2 0 0 cm 0.9 0.9 0.9 rg\n";
        const QString in = path(QString("in-%1.pdf").arg(c.name));
        ASSERT_TRUE(WritePdfFixture(in, fixture));
        auto doc = pdftest::OpenOk(in);
        ASSERT_TRUE(doc);
        const auto page = doc->page(0);
        // Checked on the source first, so that a wrong reading of the rotation is not mistaken for
        // a wrong placement by the writer.
        ASSERT_EQ(page->rotation(), c.displayed);
        // Width and height as seen after the turn: the 300 by 200 page measures 200 by 300 when
        // turned by 90 or 270. The corner rectangles must be derived from this size and not from
        // the media box.
        const QSizeF size = page->displayedSize();

        const QSizeF stamp(40, 20);
        // Top left, top right, bottom left, bottom right. For a page turned by 90, displayed as
        // 200 by 300, the 40 by 20 stamps start at (0, 0), (160, 0), (0, 280) and (160, 280).
        const QRectF rects[] = {
            {QPointF(0, 0), stamp},
            {QPointF(size.width() - stamp.width(), 0), stamp},
            {QPointF(0, size.height() - stamp.height()), stamp},
            {QPointF(size.width() - stamp.width(), size.height() - stamp.height()), stamp},
        };
        // One list of pictures per page, indexed by the page's position in the written document.
        PdfPagePictures pictures(1);
        for (const QRectF& r : rects)
            pictures[0].push_back({pdftest::QuadrantPicture(QSize(160, 80), Qt::blue, Qt::red), r});
        const QString out = path(QString("out-%1.pdf").arg(c.name));
        writeChecked(*doc, out, pictures);

        auto written = pdftest::OpenOk(out);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->page(0)->rotation(), c.displayed);
        // The pictures are fitted to the page, not the page to the pictures: neither the rotation
        // nor the box may be changed to make the placement easier.
        EXPECT_EQ(written->page(0)->mediaBox(), page->mediaBox());
        // At scale 1.0 a point is a pixel. The size check that follows confirms it, and only then
        // can the rectangles' coordinates serve as pixel positions.
        const QImage image = written->page(0)->render(1.0);
        ASSERT_EQ(QSizeF(image.size()), size);
        for (const QRectF& r : rects) {
            // A stamp covers 40 by 20 pixels, so its quadrants are 20 by 10 and their centres lie
            // at +10 or +30 across and +5 or +15 down. Sampling at the centres keeps clear of
            // edges blurred by scaling. Only the top left quadrant is blue, so a turned or
            // mirrored stamp puts red there.
            const int x = int(r.x()), y = int(r.y());
            // Top-left quadrant blue, top-right and bottom red: placed and upright.
            EXPECT_TRUE(pdftest::Near(image.pixel(x + 10, y + 5), Qt::blue))
                << "at " << x << "," << y << ": " << pdftest::Describe(image.pixel(x + 10, y + 5));
            EXPECT_TRUE(pdftest::Near(image.pixel(x + 30, y + 5), Qt::red));
            EXPECT_TRUE(pdftest::Near(image.pixel(x + 10, y + 15), Qt::red));
        }
        // The middle of the page is the page's own content.
        const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
        // The wider tolerance leaves room for the page's own tint and still tells it from a stamp,
        // since pure blue and pure red each lack two channels that white has in full.
        EXPECT_TRUE(pdftest::Near(middle, Qt::white, 60)) << pdftest::Describe(middle);
    }
}

// The first four pictures each fill one 100 by 100 quarter of a green page, so each masking mode
// is judged on its own against the page colour. The fifth lies over part of the fourth and tests
// the painting order together with full transparency.
TEST_F(PdfWriteTest, LaterPictureCoversEarlierAndTransparencyShowsThePage) {
    auto doc = filledPage(QSizeF(200, 200), Qt::green);
    ASSERT_TRUE(doc);

    QImage white(100, 100, QImage::Format_RGB32); // white with one black bar
    white.fill(Qt::white);
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            white.setPixel(x, y, qRgb(0, 0, 0));
    QImage nearWhite(100, 100, QImage::Format_RGB32);
    // One step away from pure white in the red channel alone. The white key has to match exactly,
    // so this picture must stay opaque even though it is written with WhiteTransparent.
    nearWhite.fill(QColor(0xFE, 0xFF, 0xFF));
    QImage clear(100, 100, QImage::Format_ARGB32);
    // Qt::transparent is black with alpha 0. If the alpha were lost, the sample at (120, 120)
    // would turn black instead of staying blue.
    clear.fill(Qt::transparent);

    PdfPagePictures pictures(1);
    // The order in the list is the painting order, so the transparent picture has to come after
    // the one it covers.
    pictures[0] = {
        {white, QRectF(0, 0, 100, 100), PdfPictureMask::WhiteTransparent},
        {nearWhite, QRectF(100, 0, 100, 100), PdfPictureMask::WhiteTransparent},
        {white, QRectF(0, 100, 100, 100), PdfPictureMask::OwnAlpha},
        {QuadrantPicture(QSize(100, 100), Qt::blue, Qt::red), QRectF(100, 100, 100, 100)},
        {clear, QRectF(100, 100, 50, 50)}, // over the blue quadrant, see-through
    };
    writeChecked(*doc, path("out.pdf"), pictures);
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    const QImage image = written->page(0)->render(1.0);
    // The black bar fills rows 40 to 59 of the picture: row 10 samples keyed white and row 50 the
    // bar. The sample at (50, 110) is row 10 of the same picture placed lower down with OwnAlpha,
    // where white has to cover. The one at (180, 180) lies beyond the transparent picture, which
    // ends at 150.
    EXPECT_TRUE(pdftest::Near(image.pixel(50, 10), Qt::green));     // white keyed out
    EXPECT_TRUE(pdftest::Near(image.pixel(50, 50), Qt::black));     // the bar stays
    EXPECT_TRUE(pdftest::Near(image.pixel(150, 50), Qt::white, 8)); // near-white covers
    EXPECT_TRUE(pdftest::Near(image.pixel(50, 110), Qt::white, 8)); // opaque white covers
    EXPECT_TRUE(pdftest::Near(image.pixel(120, 120), Qt::blue));    // fully transparent picture
    EXPECT_TRUE(pdftest::Near(image.pixel(180, 180), Qt::red));
}

TEST_F(PdfWriteTest, ManyColoursAndPartialTransparencyAreKeptExactly) {
    // More than 256 colours (no palette) and alpha between 0 and 255 (an
    // 8-bit soft mask): the render shows the picture's own colours and the
    // page blended through it.
    auto doc = filledPage(QSizeF(256, 100), Qt::blue);
    ASSERT_TRUE(doc);
    // Each of the 256 columns and 50 rows gives a different red and green pair, which makes 12800
    // colours, far beyond what a palette of 256 can hold.
    QImage gradient(256, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 256; ++x)
            gradient.setPixel(x, y, qRgb(x, y * 5, 255 - x));
    QImage veil(10, 10, QImage::Format_ARGB32);
    // Alpha 128 of 255 over the blue page gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255
    // = 127, the (128, 0, 127) expected further down.
    veil.fill(QColor(255, 0, 0, 128));
    PdfPagePictures pictures(1);
    pictures[0] = {{gradient, QRectF(0, 0, 256, 50)}, {veil, QRectF(0, 50, 256, 50)}};
    writeChecked(*doc, path("out.pdf"), pictures);
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    const QImage image = written->page(0)->render(1.0);
    for (int x : {20, 128, 230}) {
        // Row 20 of the gradient has green 20 * 5 = 100; red and blue depend on the column alone.
        const QRgb pixel = image.pixel(x, 20);
        EXPECT_TRUE(pdftest::Near(pixel, QColor(x, 100, 255 - x), 12))
            << x << ": " << pdftest::Describe(pixel);
    }
    const QRgb blended = image.pixel(128, 75);
    EXPECT_TRUE(pdftest::Near(blended, QColor(128, 0, 127), 20)) << pdftest::Describe(blended);
    const PdfStructure s = ReadPdfStructure(path("out.pdf"));
    // The gradient and the veil. The veil's soft mask is counted apart, and the opaque gradient
    // must not have one.
    EXPECT_EQ(s.images, 2);
    EXPECT_EQ(s.softMasks, 1);
}

TEST_F(PdfWriteTest, APaletteOfManyColoursShowsEachColour) {
    // 200 colours: a palette, whose colours are written as a stream of their
    // bytes (few colours go in a string); either way each shows as itself.
    for (const int colours : {200, 6}) {
        auto doc = filledPage(QSizeF(200, 100), Qt::blue);
        ASSERT_TRUE(doc);
        // The picture is a grid of 20 by 10 patches, each 10 pixels square. Patch 26 starts at
        // (60, 10) and is sampled in its middle at (65, 15). With 200 colours it has c = 26 and
        // the colour (26, 229, 182); with 6 colours it has c = 2 and the colour (2, 253, 14).
        QImage patches(200, 100, QImage::Format_RGB32);
        for (int k = 0; k < 200; ++k) {
            const int c = k % colours;
            const QRect patch((k % 20) * 10, (k / 20) * 10, 10, 10);
            // QRect::bottom() and right() give the last row and column inside the rectangle, hence
            // <= and not <.
            for (int y = patch.top(); y <= patch.bottom(); ++y)
                for (int x = patch.left(); x <= patch.right(); ++x)
                    patches.setPixel(x, y, qRgb(c, 255 - c, (c * 7) % 256));
        }
        PdfPagePictures pictures(1);
        pictures[0] = {{patches, QRectF(0, 0, 200, 100)}};
        writeChecked(*doc, path("out.pdf"), pictures);
        auto written = pdftest::OpenOk(path("out.pdf"));
        ASSERT_TRUE(written);
        const QImage image = written->page(0)->render(1.0);
        // Steps of 13 spread the samples over the grid and, as 13 leaves 1 when divided by 6, also
        // run through all six colours of the small palette in turn.
        for (int k = 0; k < 200; k += 13) {
            const int c = k % colours;
            const QRgb pixel = image.pixel((k % 20) * 10 + 5, (k / 20) * 10 + 5);
            // Colours next to each other in the palette differ by 7 in blue (or by far more where
            // the value wraps at 256), so a tolerance of 2 also catches an index that is off by
            // one.
            EXPECT_TRUE(pdftest::Near(pixel, QColor(c, 255 - c, (c * 7) % 256), 2))
                << colours << " " << k << ": " << pdftest::Describe(pixel);
        }
        EXPECT_EQ(ReadPdfStructure(path("out.pdf")).images, 1);
    }
}

// Thirteen pictures are placed: three on each of the four pages and one more on the last. Only
// three image objects may come out, so sharing has to work across pages and by content, not by the
// identity of the QImage.
TEST_F(PdfWriteTest, IdenticalPicturesShareOneObjectAndOpaqueOnesHaveNoMask) {
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), PdfFixtureOfPages(4)));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    const QImage opaque = QuadrantPicture(QSize(64, 32), Qt::blue, Qt::red);
    QImage translucent = opaque.copy();
    // The colour stays the blue of that quadrant and only the alpha differs. A comparison that
    // looked at colours alone would merge this picture with the opaque one.
    translucent.setPixelColor(0, 0, QColor(0, 0, 255, 128));
    PdfPagePictures pictures(4);
    for (int i = 0; i < 4; ++i) {
        pictures[i].push_back({opaque, QRectF(10, 10, 16, 8)});
        pictures[i].push_back({opaque.copy(), QRectF(40, 10, 16, 8)}); // equal, made apart
        pictures[i].push_back({translucent, QRectF(70, 10, 16, 8)});
    }
    QImage whiteBackground(32, 16, QImage::Format_RGB32);
    whiteBackground.fill(Qt::white);
    whiteBackground.setPixel(3, 3, qRgb(0, 0, 0));
    pictures[3].push_back(
        {whiteBackground, QRectF(10, 40, 16, 8), PdfPictureMask::WhiteTransparent});
    writeChecked(*doc, path("out.pdf"), pictures);
    const PdfStructure s = ReadPdfStructure(path("out.pdf"));
    EXPECT_EQ(s.pages, 4);
    EXPECT_EQ(s.images, 3);         // opaque, translucent, white-keyed
    EXPECT_EQ(s.softMasks, 1);      // translucent
    EXPECT_EQ(s.colourKeyMasks, 1); // white-keyed: white masked out
    EXPECT_EQ(s.jpegImages, 0);
}

// The three pages use the same resources, while the pictures go to the first and the last only. If
// their names were added to the shared dictionary, each page would list all three; the expected
// counts of 1, 0 and 2 require the stamped pages to have resources of their own.
TEST_F(PdfWriteTest, SharedResourcesAreNotPolluted) {
    PdfFixture fixture = PdfFixtureOfPages(3);
    fixture.sharedResources = true;
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
    const QByteArray before = fileHash(path("in.pdf"));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    PdfPagePictures pictures(3);
    pictures[0].push_back({QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
    pictures[2].push_back({QuadrantPicture(QSize(8, 8), Qt::red, Qt::blue), QRectF(0, 0, 20, 20)});
    pictures[2].push_back(
        {QuadrantPicture(QSize(8, 8), Qt::green, Qt::blue), QRectF(0, 30, 20, 20)});
    writeChecked(*doc, path("out.pdf"), pictures);
    EXPECT_EQ(PdfPageXObjectNames(path("out.pdf"), 0).size(), 1u);
    EXPECT_EQ(PdfPageXObjectNames(path("out.pdf"), 1).size(), 0u);
    EXPECT_EQ(PdfPageXObjectNames(path("out.pdf"), 2).size(), 2u);
    EXPECT_EQ(fileHash(path("in.pdf")), before); // the source is never written
}

TEST_F(PdfWriteTest, WrittenPageKeepsItsBoxesWithCornersInOrder) {
    PdfFixture fixture = PdfFixtureOfPages(1, 300, 400);
    // The corners are given in the wrong order on purpose; they must read back as 10, 10, 200,
    // 200.
    fixture.pages[0].cropBox = PdfFixtureBox{200, 200, 10, 10};
    fixture.pages[0].origin = QPointF(7, 9);
    fixture.pages[0].reversedCorners = true;
    fixture.pages[0].rotate = -90;
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    writeChecked(*doc, path("out.pdf"), {});
    const auto keys = PdfPageKeys(path("out.pdf"), 0);
    for (const char* box : {"/MediaBox", "/CropBox"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), box), keys.end()) << box;
    // Boxes the source does not name stay unnamed.
    for (const char* box : {"/BleedBox", "/TrimBox", "/ArtBox"})
        EXPECT_EQ(std::find(keys.begin(), keys.end(), box), keys.end()) << box;
    auto written = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(written);
    // The origin (7, 9) plus the size of 300 by 400 gives the far corner (307, 409), whichever
    // corner the source names first.
    EXPECT_EQ(written->page(0)->mediaBox(), (PdfRect{7, 9, 307, 409}));
    EXPECT_EQ(written->page(0)->box(PdfBox::Crop), (PdfRect{10, 10, 200, 200}));
    // The page is displayed through its crop box when it has one, not through the larger media
    // box.
    EXPECT_EQ(written->page(0)->displayBox(), (PdfRect{10, 10, 200, 200}));
    EXPECT_EQ(written->page(0)->rotation(), 270);
}

// The password is given once, on opening; the write is not told of it again and still has to
// protect the output with it. The file is checked here directly because writeChecked runs qpdf
// without a password.
TEST_F(PdfWriteTest, EncryptedSourceIsWrittenWithItsPassword) {
    PdfFixture fixture = PdfFixtureOfPages(2);
    fixture.userPassword = "secret";
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
    auto doc = pdftest::OpenOk(path("in.pdf"), "secret");
    ASSERT_TRUE(doc);
    // One list for a document of two pages: pages beyond the end of the lists simply get no
    // pictures.
    PdfPagePictures pictures(1);
    pictures[0].push_back({QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
    ASSERT_TRUE(doc->write(path("out.pdf"), pictures).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf"), false, "secret").toStdString(), "");
    EXPECT_EQ(PdfDocument::open(path("out.pdf")).status, PdfOpenStatus::WrongPassword);
    EXPECT_EQ(PdfDocument::open(path("out.pdf"), "secret").status, PdfOpenStatus::Unlocked);
}

// Noise does not compress: the written file is at least its size.
QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // The seed is fixed, so each run produces the same picture and the same file size.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A linear congruential generator that relies on quint32 wrapping around at 2^32.
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short periods, which would compress.
            // Dropping eight of them leaves 24 bits, just enough for the three colour channels.
            image.setPixel(x, y, state >> 8);
        }
    }
    return image;
}

// The write is made to run out of room halfway. The target must then hold its old contents byte
// for byte, with nothing left beside it, and the same document must still be able to write once
// the limit is gone.
TEST_F(PdfWriteTest, FailedWriteLeavesTheTargetUntouched) {
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), PdfFixtureOfPages(1)));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    {
        QFile existing(path("out.pdf"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("previous contents");
    }
    PdfPagePictures pictures(1);
    // 200 * 200 pixels of 3 bytes are 120000 bytes that hardly compress, well over the 16384
    // allowed below.
    pictures[0].push_back({noise(200), QRectF(0, 0, 100, 100)});
    PdfWriteResult result;
    {
        // The limit lasts for this block only, so the second write at the end of the test has
        // room. `result` is declared outside to outlive it.
        FileSizeLimit limit(16 * 1024);
        result = doc->write(path("out.pdf"), pictures);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    QFile existing(path("out.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("previous contents"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"in.pdf", "out.pdf"}));
    // And with room, the same write succeeds.
    EXPECT_TRUE(doc->write(path("out.pdf"), pictures).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf")).toStdString(), "");
}

// A picture whose data were set aside in a spill file and cannot be read
// back fails the write: no page goes out without its stamp, and the target
// stays as it was.
TEST_F(PdfWriteTest, APictureSetAsideThatCannotBeReadBackFailsTheWrite) {
    {
        QFile existing(path("out.pdf"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("previous contents");
    }
    // The document is put together by hand with qpdf, because the test needs an image whose
    // samples are claimed to lie in a spill file that holds nothing.
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 100 100] /Resources << /XObject << >> >> >>"));
    PackedImage picture;
    picture.width = 4;
    picture.height = 4;
    picture.spilledSamples = {SpillFile::Create(), 0, 40}; // never put there
    // Without a spill file the write would fail for another reason and the test would prove
    // nothing.
    ASSERT_TRUE(picture.spilledSamples.file);
    PdfSharedValues values;
    // qpdf handles refer to shared objects, so replacing a key in the dictionary reached through
    // getKey changes the page itself. Creating the image object is not where the failure is
    // expected: it has to come out in the result of the write.
    page.getKey("/Resources")
        .getKey("/XObject")
        .replaceKey("/Im1", PdfImageObject(pdf, picture, values));
    // `false` appends the page instead of putting it first.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    const PdfWriteResult result = PdfWriteOutput(pdf, path("out.pdf"), {}, "1.4", {1, nullptr, {}});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.isEmpty());
    QFile existing(path("out.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("previous contents"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}

// A file too large to be held in memory until its end is written as it
// comes, synced while the new document is freed and read back from a mapping
// of it: it still replaces the target only when it reads back whole, with
// the password of an encrypted source.
TEST_F(PdfWriteTest, ALargeFileReplacesTheTargetOnlyWhenItReadsBackWhole) {
    struct Case {
        const char* name;
        const char* password;
        bool losePage;
    };
    const Case cases[] = {{"plain", "", false},
                          {"plain, a page lost", "", true},
                          {"encrypted", "secret", false},
                          {"encrypted, a page lost", "secret", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef NDEBUG
        if (c.losePage)
            continue; // the switch that loses a page exists in debug builds only
#endif
        PdfFixture fixture = PdfFixtureOfPages(2);
        fixture.userPassword = c.password;
        ASSERT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
        auto doc = pdftest::OpenOk(path("in.pdf"), c.password);
        ASSERT_TRUE(doc);
        {
            QFile existing(path("out.pdf"));
            // Each round starts from the same short contents, since a successful round leaves a
            // whole PDF under this name.
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
            existing.write("previous contents");
        }
        PdfPagePictures pictures(2);
        // 800 * 800 * 3 bytes are 1920000, and the size check further down requires more than 1 <<
        // 20 = 1048576 in the written file.
        pictures[1].push_back({noise(800), QRectF(0, 0, 100, 100)}); // about 2 MB
        PdfWriteResult result;
        {
            // In force for the write alone; the reads that follow run without it.
            testsupport::ScopedEnv lose("MARQUILLO_TEST_LOSE_WRITTEN_PAGE",
                                        c.losePage ? QStringLiteral("1") : QString());
            result = doc->write(path("out.pdf"), pictures);
        }
        // Checked before the cases part, because neither a failed nor a successful write may leave
        // a temporary file behind.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"in.pdf", "out.pdf"}));
        if (c.losePage) {
            EXPECT_FALSE(result.ok);
            // The wording matters: it shows that the write failed on counting the pages read back
            // and not on some earlier error.
            EXPECT_TRUE(result.message.contains("has 1 pages instead of 2"))
                << result.message.toStdString();
            QFile kept(path("out.pdf"));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("previous contents"));
            continue;
        }
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_GT(QFileInfo(path("out.pdf")).size(), 1 << 20);
        EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf"), false, c.password).toStdString(), "");
        auto written = pdftest::OpenOk(path("out.pdf"), c.password);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->pageCount(), 2);
    }
}

TEST_F(PdfWriteTest, WriteToAnImpossiblePathFailsWithAMessage) {
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), PdfFixtureOfPages(1)));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    // Three ways for a target to be impossible: below a plain file, in a folder that does not
    // exist, and a path that is itself a folder.
    for (const QString& target :
         {path("in.pdf/out.pdf"), path("no/such/folder/out.pdf"), dir_.path()}) {
        const PdfWriteResult result = doc->write(target);
        EXPECT_FALSE(result.ok) << target.toStdString();
        EXPECT_TRUE(result.message.contains("Unable to save")) << result.message.toStdString();
    }
}

// The source file is replaced while the document that reads from it is still open. This is done
// once without changes and once with a page removed and a picture added; both times the open
// document must go on rendering afterwards, so the old file must not be overwritten in place.
TEST_F(PdfWriteTest, WriteOverTheSourceFileReplacesItWhole) {
    PdfFixture fixture = PdfFixtureOfPages(3);
    fixture.pages[0].cropBox = PdfFixtureBox{10, 10, 100, 100}; // rendered from a working copy
    ASSERT_TRUE(WritePdfFixture(path("doc.pdf"), fixture));
    ASSERT_TRUE(WritePdfFixture(path("plain.pdf"), PdfFixtureOfPages(3)));
    auto plain = pdftest::OpenOk(path("plain.pdf"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(plain->write(path("plain.pdf")).ok);
    EXPECT_FALSE(plain->page(0)->render(0.2).isNull());
    auto doc = pdftest::OpenOk(path("doc.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->removePage(1));
    // Sized and indexed by the written pages: with page 1 of three removed two remain, and
    // pictures[1] lands on what was page 2 of the source.
    PdfPagePictures pictures(2);
    pictures[1].push_back({QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
    writeChecked(*doc, path("doc.pdf"), pictures);
    auto again = pdftest::OpenOk(path("doc.pdf"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pageCount(), 2);
    // The document opened first still reads its pages from the old file.
    EXPECT_FALSE(doc->page(0)->render(0.2).isNull());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"doc.pdf", "plain.pdf"}));
}

// The source opens only after repair. Its damage must not be carried over: the output has to pass
// the same qpdf check as one from an intact source.
TEST_F(PdfWriteTest, RepairedSourceWritesASoundFile) {
    ASSERT_TRUE(WriteRepairablePdf(path("cut.pdf")));
    auto doc = pdftest::OpenOk(path("cut.pdf"));
    ASSERT_TRUE(doc);
    PdfPagePictures pictures(2);
    pictures[0].push_back({QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
    writeChecked(*doc, path("out.pdf"), pictures);
}

} // namespace
