// Page geometry: media boxes with their origin, rotations normalised, and the
// matrix that carries a displayed rectangle back onto the unrotated page.

#include "PdfFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfGeometry.h"

#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

TEST(PdfGeometryTest, RotationIsNormalised) {
    const std::pair<long long, int> cases[] = {
        {0, 0},      {90, 90},
        {180, 180},  {270, 270},
        {360, 0},    {-90, 270},
        {-180, 180}, {-270, 90},
        {450, 90},   {720, 0},
        {-450, 270}, {45, 0},
        {91, 0},     {1000000000000LL * 90, 0},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(PdfNormalisedRotation(raw), expected) << raw;
}

TEST(PdfGeometryTest, CornersAreNormalised) {
    EXPECT_EQ(PdfRect::fromCorners(612, 792, 10, 20), (PdfRect{10, 20, 612, 792}));
    EXPECT_EQ(PdfRect::fromCorners(10, 792, 612, 20).size(), QSizeF(602, 772));
}

// The bounding box of the unit square under the matrix.
QRectF boundingBox(const PdfMatrix& m) {
    const QPointF corners[] = {{m.e, m.f},
                               {m.a + m.e, m.b + m.f},
                               {m.c + m.e, m.d + m.f},
                               {m.a + m.c + m.e, m.b + m.d + m.f}};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const QPointF& p : corners) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

TEST(PdfGeometryTest, DisplayedRectangleLandsOnTheUnrotatedPage) {
    // Media box 612 x 792, stamp at Left 100, Top 50, 162 x 59.
    struct Case {
        int rotation;
        QRectF expected; // x, y of the lower-left corner, width, height
    };
    const Case cases[] = {
        {0, {100, 683, 162, 59}},
        {90, {50, 100, 59, 162}},
        {180, {350, 50, 162, 59}},
        {270, {503, 530, 59, 162}},
    };
    const QRectF displayed(100, 50, 162, 59);
    for (const PdfRect& media : {PdfRect{0, 0, 612, 792}, PdfRect{10, 20, 622, 812}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.rotation);
            const QRectF box = boundingBox(PdfPictureMatrix(displayed, media, c.rotation));
            EXPECT_EQ(box, c.expected.translated(media.x0, media.y0));
        }
    }
}

TEST(PdfGeometryTest, PagesReportBoxesWithOriginAndRotation) {
    QTemporaryDir dir;
    PdfFixture fixture = PdfFixtureOfPages(8, 200, 100);
    fixture.pages[1].origin = QPointF(-50, 30);
    fixture.pages[2].origin = QPointF(10, 20);
    fixture.pages[2].reversedCorners = true;
    fixture.pages[3].rotate = 90;
    fixture.pages[4].rotate = -90;
    fixture.pages[5].rotate = 450;
    fixture.pages[6].rotate = 180;
    fixture.pages[7].cropBox = PdfFixtureBox{20, 10, 120, 90};
    fixture.inheritedRotate = 270; // only page 0, 1, 2 and 7 inherit it
    ASSERT_TRUE(WritePdfFixture(dir.filePath("g.pdf"), fixture));
    auto doc = pdftest::OpenOk(dir.filePath("g.pdf"));
    ASSERT_TRUE(doc);

    struct Expected {
        PdfRect media;
        int rotation;
        QSizeF displayed;
    };
    const Expected expected[] = {
        {{0, 0, 200, 100}, 270, {100, 200}},   {{-50, 30, 150, 130}, 270, {100, 200}},
        {{10, 20, 210, 120}, 270, {100, 200}}, {{0, 0, 200, 100}, 90, {100, 200}},
        {{0, 0, 200, 100}, 270, {100, 200}},   {{0, 0, 200, 100}, 90, {100, 200}},
        {{0, 0, 200, 100}, 180, {200, 100}},   {{0, 0, 200, 100}, 270, {80, 100}}, // crop box
    };
    ASSERT_EQ(doc->pageCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const auto page = doc->page(i);
        EXPECT_EQ(page->mediaBox(), expected[i].media);
        EXPECT_EQ(page->rotation(), expected[i].rotation);
        EXPECT_EQ(page->displayedSize(), expected[i].displayed);
        EXPECT_EQ(page->mediaWidth(), 200);
        EXPECT_EQ(page->mediaHeight(), 100);
    }
    EXPECT_EQ(doc->page(7)->box(PdfBox::Crop), (PdfRect{20, 10, 120, 90}));
    EXPECT_EQ(doc->page(7)->box(PdfBox::Trim), (PdfRect{20, 10, 120, 90})); // falls back to crop
    EXPECT_EQ(doc->page(0)->box(PdfBox::Art), (PdfRect{0, 0, 200, 100}));   // falls back to media
}

TEST(PdfGeometryTest, PagesRenderFromWorkerThreads) {
    // Plain and working-copy files alike: renders of one document from many
    // threads at once give each page its own picture.
    QTemporaryDir dir;
    for (bool cropped : {false, true}) {
        SCOPED_TRACE(cropped ? "working copy" : "plain");
        PdfFixture fixture = PdfFixtureOfPages(12, 100, 100);
        for (int i = 0; i < 12; ++i) {
            fixture.pages[size_t(i)].fill = QColor::fromHsv(i * 30, 255, 255);
            if (cropped)
                fixture.pages[size_t(i)].cropBox = PdfFixtureBox{10, 10, 90, 90};
        }
        const QString file = dir.filePath(cropped ? "c.pdf" : "p.pdf");
        ASSERT_TRUE(WritePdfFixture(file, fixture));
        auto doc = pdftest::OpenOk(file);
        ASSERT_TRUE(doc);
        std::vector<std::shared_ptr<PdfPage>> pages;
        for (int i = 0; i < doc->pageCount(); ++i)
            pages.push_back(doc->page(i));
        const QList<QImage> images = QtConcurrent::blockingMapped<QList<QImage>>(
            pages, [](const std::shared_ptr<PdfPage>& page) { return page->render(0.5); });
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(images[i].size(), cropped ? QSize(40, 40) : QSize(50, 50)); // the crop box
            EXPECT_TRUE(pdftest::Near(images[i].pixel(20, 20), QColor::fromHsv(i * 30, 255, 255)))
                << i << ": " << pdftest::Describe(images[i].pixel(20, 20));
        }
    }
}

TEST(PdfGeometryTest, InheritedMediaBoxIsRead) {
    QTemporaryDir dir;
    PdfFixture fixture = PdfFixtureOfPages(2);
    fixture.inheritedMediaBox = PdfFixtureBox{5, 5, 305, 405};
    ASSERT_TRUE(WritePdfFixture(dir.filePath("m.pdf"), fixture));
    auto doc = pdftest::OpenOk(dir.filePath("m.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->page(1)->mediaBox(), (PdfRect{5, 5, 305, 405}));
}

TEST(PdfGeometryTest, RenderShowsTheCropBoxAsDisplayed) {
    // The render shows the crop box, as every viewer does, turned by the
    // page's rotation.
    QTemporaryDir dir;
    PdfFixture fixture = PdfFixtureOfPages(3, 200, 100);
    fixture.pages[0].cropBox = PdfFixtureBox{50, 25, 150, 75};
    fixture.pages[1].rotate = 90;
    fixture.pages[2].origin = QPointF(1000, -500);
    for (auto& page : fixture.pages) // a red band over the left quarter of the media box
        page.content =
            QString("1 0 0 rg %1 %2 50 100 re f\n").arg(page.origin.x()).arg(page.origin.y());
    ASSERT_TRUE(WritePdfFixture(dir.filePath("r.pdf"), fixture));
    auto doc = pdftest::OpenOk(dir.filePath("r.pdf"));
    ASSERT_TRUE(doc);

    const QImage cropped = doc->page(0)->render(1.0);
    EXPECT_EQ(cropped.size(), QSize(100, 50));
    EXPECT_TRUE(pdftest::Near(cropped.pixel(2, 25), Qt::white)); // the band lies outside it

    const QImage turned = doc->page(1)->render(1.0);
    EXPECT_EQ(turned.size(), QSize(100, 200));
    // Turned clockwise: the page's left edge is now at the top.
    EXPECT_TRUE(pdftest::Near(turned.pixel(50, 10), Qt::red))
        << pdftest::Describe(turned.pixel(50, 10));
    EXPECT_TRUE(pdftest::Near(turned.pixel(50, 190), Qt::white));

    const QImage shifted = doc->page(2)->render(2.0);
    EXPECT_EQ(shifted.size(), QSize(400, 200));
    EXPECT_TRUE(pdftest::Near(shifted.pixel(20, 100), Qt::red));

    // A crop box wholly outside the media box shows nothing: the page is
    // shown (and written) in its media box, and the render says the same.
    PdfFixture outside = PdfFixtureOfPages(1, 200, 100);
    outside.pages[0].cropBox = PdfFixtureBox{500, 500, 600, 600};
    outside.pages[0].content = "1 0 0 rg 0 0 50 100 re f\n";
    ASSERT_TRUE(WritePdfFixture(dir.filePath("outside.pdf"), outside));
    auto lost = pdftest::OpenOk(dir.filePath("outside.pdf"));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->page(0)->displayedSize(), QSizeF(200, 100));
    const QImage whole = lost->page(0)->render(1.0);
    EXPECT_EQ(whole.size(), QSize(200, 100));
    EXPECT_TRUE(pdftest::Near(whole.pixel(10, 50), Qt::red));

    doc->page(1)->setRotation(-90);
    EXPECT_EQ(doc->page(1)->rotation(), 270);
    const QImage back = doc->page(1)->render(1.0);
    EXPECT_TRUE(pdftest::Near(back.pixel(50, 190), Qt::red));
}

} // namespace
