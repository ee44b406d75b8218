// The page view in a window of its own on a page turned a quarter turn that
// carries a stamp: the grab shows the page's content turned and the stamp
// where its rectangle says; in the thumbnail mode, the column shows every
// page's thumbnail, the turned page's turned and with its stamp. With
// MQ_SCREENSHOT (and MQ_SCREENSHOT_THUMBNAILS) set to a file name, the window
// is also saved there as a PNG (scripts/screenshot-pageview runs this under a
// virtual display).

#include "PageViewTestSupport.h"

#include "pageview/StampPainter.h"
#include "pageview/ThumbnailPicture.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

using pvtest::PageViewTest;

constexpr QRgb kMarkColour = 0xD02020u;

// A letter page turned a quarter turn by its file, with a red block at the
// unturned page's top-left corner (turned clockwise, it shows at the top
// right) and two bars of "text".
fixtures::PdfFixturePage TurnedPage() {
    fixtures::PdfFixturePage page = fixtures::PdfFixtureOfPages(1, 612, 792).pages[0];
    page.rotate = 90;
    page.fill = QColor(pvtest::kPageColour);
    page.content = "0.816 0.125 0.125 rg 20 650 160 122 re f "
                   "0.2 0.2 0.6 rg 60 60 492 20 re f 0.2 0.2 0.6 rg 60 100 300 20 re f";
    return page;
}

// The current preset prints "EXHIBIT <Counter>" in white on the stamp
// colour, 162 x 59 points.
void UseExhibitPreset(ProgramState& app, Stampy& preset) {
    preset.TheText = QStringLiteral("EXHIBIT <Counter>");
    preset.TextSize = 14;
    preset.TextAlignement = 2;
    preset.TextColor = QStringLiteral("&h00FFFFFF");
    preset.FinalPicSize = QStringLiteral("exhibit");
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("exhibit"), 162, 59));
    preset.CopyToAppPref(app);
    Marquillo::SetTamponSize(app);
}

// Saves the window as the display shows it, when `variable` names a file.
void SaveScreenshot(QWidget& window, const char* variable) {
    const QString out = qEnvironmentVariable(variable);
    if (out.isEmpty())
        return;
    const QPixmap shot = window.grab();
    EXPECT_TRUE(shot.save(out, "PNG")) << out.toStdString();
}

TEST_F(PageViewTest, RotatedPageWithAStampAsTheUserSeesIt) {
    fixtures::PdfFixture fixture;
    fixture.pages = {TurnedPage()};
    const QString path = dir.filePath("turned.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    UseExhibitPreset(app, *preset);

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

    SaveScreenshot(*window, "MQ_SCREENSHOT");
}

TEST_F(PageViewTest, TheThumbnailColumnAsTheUserSeesIt) {
    // Four pages, the second turned with a stamp; that one is shown.
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(4, 612, 792);
    for (auto& page : fixture.pages) {
        page.fill = QColor(pvtest::kPageColour);
        page.content = "0.2 0.2 0.6 rg 60 700 492 20 re f 0.2 0.2 0.6 rg 60 660 300 20 re f";
    }
    fixture.pages[1] = TurnedPage();
    const QString path = dir.filePath("four.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    UseExhibitPreset(app, *preset);
    app.Pref_ThumbNailSliderValue = 200;

    CCVavUdo& v = show(path, QSize(1045, 833));
    v.HandleViewMenu(1);
    v.GoToPage(2);
    v.SetScaleFactor(0.9);
    const QRectF stampRect(560, 40, 162, 59);
    ASSERT_TRUE(v.CreateNewPic(0, 0, 1, 0, 0, stampRect, 0));
    ASSERT_TRUE(pvtest::WaitUntil([&] { return model->pagesWantingThumbnails().empty(); }));
    ASSERT_TRUE(pvtest::WaitUntil([&] { return !v.ThumbProgressBar->isVisible(); }));
    waitForPage();
    EXPECT_EQ(v.WinDisplayCanvas1->x(), 220);
    EXPECT_EQ(v.LB->currentRow(), 1);

    // The turned page's thumbnail: wider than tall, the red block at its top
    // right, the stamp where its rectangle says.
    const QImage& thumb = model->entry(1)->thumbnail;
    EXPECT_GT(thumb.width(), thumb.height());
    const double s = thumb.width() / 792.0;
    const QRectF block = platform::PdfDisplayedRect({20, 650, 180, 772}, model->mediaBox(1), 90);
    EXPECT_TRUE(pvtest::Near(thumb.pixel(int(block.center().x() * s), int(block.center().y() * s)),
                             kMarkColour));
    const QPoint stampInThumb(int((stampRect.left() + 15) * s), int(stampRect.center().y() * s));
    EXPECT_TRUE(pvtest::Near(thumb.pixel(stampInThumb), pvtest::kStampColour))
        << std::hex << thumb.pixel(stampInThumb);
    // The other pages' thumbnails are upright and bare.
    for (const int i : {0, 2, 3}) {
        const QImage& upright = model->entry(i)->thumbnail;
        EXPECT_LT(upright.width(), upright.height()) << i;
        EXPECT_TRUE(pvtest::Near(upright.pixel(upright.width() / 2, upright.height() - 4),
                                 pvtest::kPageColour))
            << i;
    }
    // In the list as painted: the turned page's row shows the stamp.
    QCoreApplication::processEvents();
    const QImage rows = v.LB->viewport()->grab().toImage();
    const QRect row = v.LB->visualItemRect(v.LB->item(1));
    const int x0 =
        row.left() + (row.width() - ThumbNailSizes::fromSlider(200).picture().width()) / 2;
    const QPoint stampInRow(x0 - 1 + stampInThumb.x(), row.top() + 3 + 1 + stampInThumb.y());
    EXPECT_TRUE(pvtest::Near(rows.pixel(stampInRow), pvtest::kStampColour))
        << std::hex << rows.pixel(stampInRow);

    SaveScreenshot(*window, "MQ_SCREENSHOT_THUMBNAILS");
}

} // namespace
