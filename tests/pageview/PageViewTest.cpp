// The page view over generated documents, in a bare window: the first page
// on opening, navigation, zoom around the view's centre, a grab that shows
// the page, the view modes' layout, and a page slow to render (its frame
// first, then the page; past the render limit, a page that says it could not
// be drawn).

#include "PageViewTestSupport.h"

#include "CropMarkedPage.h"
#include "ViewerRender.h"

#include "document/DocumentSave.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/PageZoom.h"
#include "pageview/VerticalScroll.h"

#include <QSlider>

#include <gtest/gtest.h>

namespace {

using pvtest::PageViewTest;

TEST_F(PageViewTest, OpeningShowsTheFirstPage) {
    CCVavUdo& v = show(writeDocument(5));
    EXPECT_EQ(v.CurrentPage(), 0);
    EXPECT_EQ(v.DocPageCount, 5);
    EXPECT_EQ(v.vScrollBar->minimum(), 1);
    EXPECT_EQ(v.vScrollBar->maximum(), 5);
    EXPECT_EQ(v.vScrollBar->value(), 1);
    EXPECT_EQ(v.LB->count(), 5);
    EXPECT_EQ(pageField, 1);
    EXPECT_EQ(totalPages, 5);
    // 300 x 400 points at zoom 1, framed: trunc((300 + 10 x 0.5) x 1).
    EXPECT_EQ(canvas().PagePicSize(), QSize(305, 405));
    const QImage img = grab();
    const QPoint inside = at(150, 200);
    EXPECT_TRUE(pvtest::Near(img.pixel(inside), pvtest::kPageColour))
        << std::hex << img.pixel(inside);
}

// A page with a crop box is shown as every viewer shows it: its crop box,
// none of the marks around it, and a stamp placed on it where the saved
// file will have it.
TEST_F(PageViewTest, ACropBoxPageShowsItsCropBoxAndTheStampWhereItIsSaved) {
    const QString path = dir.filePath(QStringLiteral("marked.pdf"));
    ASSERT_TRUE(fixtures::WriteCropMarkedPage(path, QColor(pvtest::kPageColour)));
    show(path);
    // 300 x 380 points at zoom 1, framed.
    EXPECT_EQ(canvas().PagePicSize(), QSize(305, 385));
    const QRgb stampColour = 0x0000C0u;
    QImage picture(240, 160, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(stampColour));
    auto stamp = std::make_shared<CustomPic>(240, 160);
    stamp->Picture = picture;
    stamp->TheRect = QRectF(200, 300, 60, 40);
    ASSERT_EQ(model->addStamp(0, stamp), 0);

    const QImage img = grab();
    EXPECT_TRUE(pvtest::Near(img.pixel(at(5, 5)), 0x000000u)); // the corner square
    EXPECT_TRUE(pvtest::Near(img.pixel(at(150, 190)), pvtest::kPageColour));
    EXPECT_TRUE(pvtest::Near(img.pixel(at(297, 377)), pvtest::kPageColour));
    EXPECT_TRUE(pvtest::Near(img.pixel(at(230, 320)), stampColour));
    EXPECT_TRUE(pvtest::Near(img.pixel(at(195, 320)), pvtest::kPageColour));
    int marks = 0;
    for (int y = at(0, 0).y(); y < at(0, 380).y(); ++y)
        for (int x = at(0, 0).x(); x < at(300, 0).x(); ++x)
            marks += pvtest::Near(img.pixel(x, y), 0xFF0000u, 60) ? 1 : 0;
    EXPECT_EQ(marks, 0);

    // Saved and shown by a viewer: the same page, the stamp at the same place.
    const QString out = dir.filePath(QStringLiteral("saved.pdf"));
    const DocumentSaveResult saved = DocumentWriteStamped(*model, out);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    const QImage view = fixtures::ViewerRender(out, 0);
    ASSERT_EQ(view.size(), QSize(300, 380));
    EXPECT_TRUE(pvtest::Near(view.pixel(5, 5), 0x000000u));
    EXPECT_TRUE(pvtest::Near(view.pixel(230, 320), stampColour));
    EXPECT_TRUE(pvtest::Near(view.pixel(195, 320), pvtest::kPageColour));
    EXPECT_TRUE(pvtest::Near(view.pixel(230, 295), pvtest::kPageColour));
}

TEST_F(PageViewTest, WithoutADocumentNothingIsSetUp) {
    CCVavUdo v(app);
    EXPECT_FALSE(v.MacInitCC());
    EXPECT_EQ(v.LB->count(), 0);
    EXPECT_EQ(v.vScrollBar->maximum(), 100);
    EXPECT_EQ(v.vScrollBar->value(), 0);
}

TEST_F(PageViewTest, NextPreviousWheelAndPageField) {
    CCVavUdo& v = show(writeDocument(4));
    struct Step {
        const char* what;
        std::function<void()> act;
        int expected;
    };
    const std::vector<Step> steps = {
        {"next", [&] { v.vScrollBar->setValue(v.vScrollBar->value() + 1); }, 2},
        {"page field 4", [&] { EXPECT_TRUE(v.GoToPage(4)); }, 4},
        {"past the end", [&] { v.vScrollBar->setValue(5); }, 4},
        {"page field 0", [&] { EXPECT_FALSE(v.GoToPage(0)); }, 4},
        {"page field 9", [&] { EXPECT_FALSE(v.GoToPage(9)); }, 4},
        {"wheel up", [&] { emit v.vScrollBar->MouseWheel(0, 0, 0, -1); }, 3},
        {"sideways wheel", [&] { emit v.vScrollBar->MouseWheel(0, 0, 2, 0); }, 3},
        {"wheel down", [&] { emit v.vScrollBar->MouseWheel(0, 0, 0, 3); }, 4},
        {"previous", [&] { v.vScrollBar->setValue(v.vScrollBar->value() - 1); }, 3},
    };
    for (const Step& step : steps) {
        step.act();
        waitForPage();
        EXPECT_EQ(v.vScrollBar->value(), step.expected) << step.what;
        EXPECT_EQ(v.CurrentPage(), step.expected - 1) << step.what;
        EXPECT_EQ(pageField, step.expected) << step.what;
    }
}

TEST_F(PageViewTest, ABadPageIndexLoadsNothing) {
    CCVavUdo& v = show(writeDocument(2));
    v.MacLoadPage(7);
    v.MacLoadPage(-1);
    EXPECT_EQ(v.CurrentPage(), 0);
    EXPECT_TRUE(app.AppCommandLineResult.Text().contains("MacLoadPage : MyPage is nil"));
}

TEST_F(PageViewTest, ZoomKeepsThePagePointUnderTheCentre) {
    CCVavUdo& v = show(writeDocument(1, 600, 800));
    const QPoint centre(canvas().width() / 2, canvas().height() / 2);
    for (const double zoom : {2.0, 3.5, 1.5, 4.0}) {
        const QPointF before = v.PagePointAt(centre);
        v.SetScaleFactor(zoom);
        EXPECT_DOUBLE_EQ(v.ScaleFactor(), zoom);
        const QPointF after = v.PagePointAt(centre);
        EXPECT_NEAR(after.x(), before.x(), 1.5) << zoom;
        EXPECT_NEAR(after.y(), before.y(), 1.5) << zoom;
    }
    // Scrolled by the bars, then zoomed out and in again: the centre holds.
    v.vScrollBarInside->SetValue(900);
    v.vScrollBarInside->CalcKnob();
    emit v.vScrollBarInside->ValueChanged(900);
    const QPointF before = v.PagePointAt(centre);
    v.SetScaleFactor(3.0);
    EXPECT_NEAR(v.PagePointAt(centre).y(), before.y(), 1.5);
}

TEST_F(PageViewTest, ZoomBoundsAreAcceptedAndBeyondThemNothingChanges) {
    CCVavUdo& v = show(writeDocument(1));
    const std::vector<std::pair<double, double>> cases = {
        {0.1, 0.1}, {10.0, 10.0}, {10.0001, 10.0}, {0.0999, 10.0}, {1.0, 1.0}};
    for (const auto& [asked, kept] : cases) {
        v.SetScaleFactor(asked);
        EXPECT_DOUBLE_EQ(v.ScaleFactor(), kept) << asked;
    }
    // Zoomed far in, the page picture keeps its size for the bars, yet no
    // picture larger than the canvas is made.
    v.SetScaleFactor(10);
    EXPECT_EQ(canvas().PagePicSize(), QSize(3050, 4050));
    EXPECT_TRUE(canvas().PagePic().isNull());
    EXPECT_FALSE(v.hScrollBar->isHidden());
    EXPECT_EQ(v.hScrollBar->Maximum, 3050 - canvas().width());
}

TEST_F(PageViewTest, AResolutionPreferenceOfZeroOrTooLargeIsMadeSafe) {
    EXPECT_EQ(pageview::SafeDocDPI(0), pageview::kDefaultDocDPI);
    EXPECT_EQ(pageview::SafeDocDPI(-5), pageview::kDefaultDocDPI);
    EXPECT_EQ(pageview::SafeDocDPI(5000), pageview::kMaxDocDPI);
    // A hostile media box gets a render within the pixel limit.
    const double ppp = pageview::RenderPixelsPerPoint(QSizeF(14400, 14400), 200);
    EXPECT_LE(14400 * ppp * 14400 * ppp, pageview::kMaxRenderPixels * 1.0001);
    app.Pref_DocDPI = 0;
    CCVavUdo& v = show(writeDocument(1));
    EXPECT_EQ(v.DocDPI, pageview::kDefaultDocDPI);
}

TEST_F(PageViewTest, ViewModesLayTheColumnsOut) {
    CCVavUdo& v = show(writeDocument(3));
    const int W = v.width();
    v.HandleViewMenu(0);
    EXPECT_FALSE(v.LB->isVisible());
    EXPECT_FALSE(v.Slider1->isVisible());
    EXPECT_FALSE(v.LBTOC->isVisible());
    EXPECT_EQ(v.WinDisplayCanvas1->x(), 0);
    EXPECT_EQ(v.WinDisplayCanvas1->width(), W - v.vScrollBar->width() - 21);
    EXPECT_EQ(v.vScrollBar->x(), W - 16);

    app.Pref_ThumbNailSliderValue = 140; // the slider's own minimum applies too
    v.HandleViewMenu(1);
    EXPECT_TRUE(v.LB->isVisible());
    EXPECT_TRUE(v.Slider1->isVisible());
    EXPECT_FALSE(v.LBTOC->isVisible());
    // The column's places: slider (20, 7), list (20, 32, 140 x 735).
    EXPECT_EQ(v.Slider1->mapTo(&v, QPoint(0, 0)), QPoint(20, 7));
    EXPECT_EQ(QRect(v.LB->mapTo(&v, QPoint(0, 0)), v.LB->size()), QRect(20, 32, 140, 735));
    EXPECT_EQ(v.WinDisplayCanvas1->x(), 160);
    EXPECT_EQ(v.hScrollBar->x(), 169);
    EXPECT_EQ(v.vScrollBarInside->x(), 160 + v.WinDisplayCanvas1->width() + 3);
    v.GoToPage(3);
    EXPECT_EQ(v.LB->currentRow(), 2);

    v.HandleViewMenu(2);
    EXPECT_TRUE(v.LBTOC->isVisible());
    EXPECT_FALSE(v.LB->isVisible());
    EXPECT_FALSE(v.Slider1->isVisible());
    EXPECT_EQ(v.LBTOC->x(), 20);
    EXPECT_EQ(v.WinDisplayCanvas1->x(), 280);

    const QRect before = v.WinDisplayCanvas1->geometry();
    v.HandleViewMenu(5);
    EXPECT_EQ(v.ViewNumber, 5);
    EXPECT_EQ(v.WinDisplayCanvas1->geometry(), before);
}

TEST_F(PageViewTest, ResizingFollowsTheAnchorsAndKeepsTheOffsetsInRange) {
    CCVavUdo& v = show(writeDocument(1, 600, 800));
    v.SetScaleFactor(2);
    v.hScrollBar->SetValue(v.hScrollBar->Maximum);
    emit v.hScrollBar->ValueChanged(v.hScrollBar->Maximum);
    const QRect canvasBefore = v.WinDisplayCanvas1->geometry();
    v.resize(v.width() + 200, v.height() + 100);
    EXPECT_EQ(v.WinDisplayCanvas1->width(), canvasBefore.width() + 200);
    EXPECT_EQ(v.WinDisplayCanvas1->height(), canvasBefore.height() + 100);
    EXPECT_EQ(v.vScrollBar->x(), v.width() - 16);
    EXPECT_LE(v.hScrollBar->Value(), v.hScrollBar->Maximum);
    EXPECT_EQ(canvas().TheLeft(), -static_cast<int>(v.hScrollBar->Value()));
    // Grown past the page: no offset left, the page centred at the top.
    v.SetScaleFactor(0.5);
    EXPECT_TRUE(v.vScrollBarInside->isHidden());
    EXPECT_EQ(canvas().TheTop(), 0);
}

} // namespace

namespace {

// Page content that keeps the renderer busy for a while (most of a second):
// many thin curves across the page.
QString HeavyContent(int curves) {
    QString ops = QStringLiteral("0.1 0.1 0.4 RG 0.3 w ");
    for (int i = 0; i < curves; ++i)
        ops += QStringLiteral("%1 %2 m %3 %4 %5 %6 %7 %8 c S ")
                   .arg(i % 290 + 5)
                   .arg(i % 390 + 5)
                   .arg((i * 7) % 290 + 5)
                   .arg((i * 13) % 390 + 5)
                   .arg((i * 17) % 290 + 5)
                   .arg((i * 3) % 390 + 5)
                   .arg((i * 11) % 290 + 5)
                   .arg((i * 5) % 390 + 5);
    return ops;
}

// The columns of `area` that hold placeholder text (mid grey) on the white
// page: how wide the message is.
int TextColumns(const QImage& img, const QRect& area) {
    int columns = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool text = false;
        for (int y = area.top(); y <= area.bottom() && !text; ++y)
            text = pvtest::Near(img.pixel(x, y), 0x808080u, 50);
        columns += text ? 1 : 0;
    }
    return columns;
}

TEST_F(PageViewTest, ASlowPageShowsItsFrameWhileRenderingAndOnePastTheLimitSaysSo) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(3, 300, 400);
    for (auto& page : fixture.pages)
        page.fill = QColor(pvtest::kPageColour);
    fixture.pages[1].content = fixture.pages[2].content = HeavyContent(1000);
    const QString path = dir.filePath("heavy.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    CCVavUdo& v = show(path);
    // The view's short wait is over before any render could be done.
    v.setRenderWaits({1, platform::kPdfRenderTimeLimitMs});
    ASSERT_TRUE(v.GoToPage(2));
    EXPECT_EQ(canvas().pageState(), WinDisplayCanvas::PageState::Rendering);
    EXPECT_EQ(canvas().PagePicSize(), QSize(305, 405)); // the page's place at once
    const QRect page(pageCorner(), QSize(300, 400));
    QImage img = grab();
    EXPECT_TRUE(pvtest::Near(img.pixel(page.left() + 20, page.top() + 20), 0xFFFFFFu, 5));
    const int rendering = TextColumns(img, page);
    EXPECT_GT(rendering, 20);
    EXPECT_EQ(pageField, 2);
    waitForPage();
    img = grab();
    EXPECT_TRUE(pvtest::Near(img.pixel(page.left() + 2, page.top() + 2), pvtest::kPageColour));

    // A render that passes the limit is given up: the page says it could
    // not be drawn.
    v.setRenderWaits({1, 20});
    ASSERT_TRUE(v.GoToPage(3));
    EXPECT_EQ(canvas().pageState(), WinDisplayCanvas::PageState::Rendering);
    ASSERT_TRUE(pvtest::WaitUntil(
        [&] { return canvas().pageState() == WinDisplayCanvas::PageState::Failed; }));
    img = grab();
    EXPECT_TRUE(pvtest::Near(img.pixel(page.left() + 20, page.top() + 20), 0xFFFFFFu, 5));
    // "This page could not be drawn." is a longer message than "Rendering…".
    EXPECT_GT(TextColumns(img, page), rendering * 3 / 2);
    EXPECT_TRUE(app.AppCommandLineResult.Text().contains("page 2 could not be drawn"));
}

} // namespace
