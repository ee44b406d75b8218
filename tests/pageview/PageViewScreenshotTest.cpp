// The page view in a window of its own on a page turned a quarter turn that
// carries a stamp: the grab shows the page's content turned and the stamp
// where its rectangle says. With MQ_SCREENSHOT set to a file name, the
// window is also saved there as a PNG (scripts/screenshot-pageview runs this
// under a virtual display).

#include "PageViewTestSupport.h"

#include "pageview/StampPainter.h"

#include <gtest/gtest.h>

namespace {

using pvtest::PageViewTest;

constexpr QRgb kMarkColour = 0xD02020u;

TEST_F(PageViewTest, RotatedPageWithAStampAsTheUserSeesIt) {
    // A red block at the unturned page's top-left corner: turned clockwise,
    // it shows at the top right.
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(1, 612, 792);
    fixture.pages[0].rotate = 90;
    fixture.pages[0].fill = QColor(pvtest::kPageColour);
    fixture.pages[0].content = "0.816 0.125 0.125 rg 20 650 160 122 re f "
                               "0.2 0.2 0.6 rg 60 60 492 20 re f 0.2 0.2 0.6 rg 60 100 300 20 re f";
    const QString path = dir.filePath("turned.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    preset->TheText = QStringLiteral("EXHIBIT <Counter>");
    preset->TextSize = 14;
    preset->TextAlignement = 2;
    preset->TextColor = QStringLiteral("&h00FFFFFF");
    preset->FinalPicSize = QStringLiteral("exhibit");
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("exhibit"), 162, 59));
    preset->CopyToAppPref(app);
    Marquillo::SetTamponSize(app);

    CCVavUdo& v = show(path, QSize(1045, 833));
    v.SetScaleFactor(0.9);
    const auto rect = v.CreateNewPic(0, 0, 0, 0, 0, QRectF(560, 40, 162, 59), 0);
    ASSERT_TRUE(rect);
    EXPECT_EQ(canvas().PagePicSize(), QSize(int((792 + 5) * 0.9), int((612 + 5) * 0.9)));

    const QImage img = grab();
    const double s = v.ScaleFactor();
    // The page's own top-left block, turned, at the displayed top right.
    const QRectF block = platform::PdfDisplayedRect({20, 650, 180, 772}, model->mediaBox(0), 90);
    const QPoint mark = at(block.center().x(), block.center().y());
    EXPECT_GT(block.center().x(), 600); // on the right
    EXPECT_TRUE(pvtest::Near(img.pixel(mark), kMarkColour)) << std::hex << img.pixel(mark);
    EXPECT_TRUE(pvtest::Near(img.pixel(at(400, 300)), pvtest::kPageColour));
    const QRect stamp = pageview::StampCanvasRect(*rect, pageCorner(), s);
    EXPECT_TRUE(
        pvtest::Near(img.pixel(stamp.left() + 3, stamp.center().y()), pvtest::kStampColour));
    EXPECT_TRUE(pvtest::Near(img.pixel(stamp.left() - 4, stamp.center().y()), pvtest::kPageColour));

    const QString out = qEnvironmentVariable("MQ_SCREENSHOT");
    if (!out.isEmpty()) {
        // The window's own rendering, as its widgets paint it on the display.
        const QPixmap shot = window->grab();
        EXPECT_TRUE(shot.save(out, "PNG")) << out.toStdString();
    }
}

} // namespace
