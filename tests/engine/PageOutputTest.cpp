// Pages written with their stamps and rendered back, for every rotation and a
// media box whose origin is not 0,0; page-number stamps; page moves.

#include "EngineModelFixture.h"

#include "engine/MyPDFPageMBS.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"
#include "QpdfCheck.h"
#include "ViewerRender.h"

#include <QFontMetricsF>
#include <QTemporaryDir>

#include <vector>

namespace {

// A stamp picture at 4 pixels per point: top half red, bottom half blue.
QImage TwoToneStamp(QSizeF points) {
    // Sized from the points, so 160 x 60 points become 640 x 240 pixels. The two colours make a
    // flipped or turned stamp show up in the checks.
    QImage img((points * 4).toSize(), QImage::Format_ARGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < img.height() / 2; ++y) {
        for (int x = 0; x < img.width(); ++x) {
            img.setPixelColor(x, y, Qt::red);
        }
    }
    return img;
}

// A white stamp with a black square in its middle, white see-through.
QImage KeyedStamp(QSizeF points) {
    Marquillo::StampImage s;
    // The format carries no alpha of its own; the white becomes see-through only through the
    // transparent flag and PictureForPlacing.
    s.image = QImage((points * 4).toSize(), QImage::Format_RGB32);
    s.image.fill(Qt::white);
    const int w = s.image.width();
    const int h = s.image.height();
    // The square covers the middle half each way: a stamp of 40 x 40 points is black from 10 to 30
    // and white around it.
    for (int y = h / 4; y < 3 * h / 4; ++y) {
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            s.image.setPixelColor(x, y, Qt::black);
        }
    }
    s.transparent = 1;
    return Marquillo::PictureForPlacing(s);
}

// Cuts the coordinates to whole pixels. Pages are rendered at scale 1, so a point on the page is
// also the pixel to look at.
QColor At(const QImage& img, double x, double y) {
    return img.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// Leaves room for smoothing at edges and colour rounding. The colours compared, red, blue, black,
// green and grey 128, lie further apart than 40 in some channel.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

using PageOutputTest = EngineModelTest;

TEST_F(PageOutputTest, StampsLandUprightForEveryRotation) {
    struct Case {
        long long rotate;
        QPointF origin;
    };
    // -90 and 450 are the same turns as 270 and 90 and must be treated alike; the shifted origins
    // show that the media box's corner is taken into account.
    const std::vector<Case> cases = {
        {0, {0, 0}},    {90, {0, 0}},    {180, {0, 0}},   {270, {0, 0}},    {0, {10, 20}},
        {90, {10, 20}}, {180, {10, 20}}, {270, {10, 20}}, {-90, {-30, 40}}, {450, {0, 0}}};
    QTemporaryDir dir;
    const QColor grey(128, 128, 128);
    for (const Case& c : cases) {
        fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(1, 612, 792);
        f.pages[0].origin = c.origin;
        f.pages[0].rotate = c.rotate;
        // A grey page tells the bare page apart from both stamp colours and from white that failed
        // to become see-through.
        f.pages[0].fill = grey;
        const QString source = dir.filePath(QStringLiteral("in.pdf"));
        const auto doc = fixtures::OpenPdfFixture(source, f);
        ASSERT_TRUE(doc);

        std::vector<PicturesToDraw> lists(1);
        auto opaque = std::make_shared<CustomPic>();
        // Measured on the page as displayed, from its top-left corner, which is why the same
        // sample points hold for every rotation.
        opaque->TheRect = QRectF(100, 50, 160, 60);
        opaque->Picture = TwoToneStamp(opaque->TheRect.size());
        auto keyed = std::make_shared<CustomPic>();
        keyed->TheRect = QRectF(300, 400, 40, 40);
        keyed->Picture = KeyedStamp(keyed->TheRect.size());
        keyed->IsSelected = true; // drawn like any other stamp
        lists[0].ThePictures = {opaque, keyed};

        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        const auto written = Marquillo::WriteWithStamps(*doc, lists, out);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        auto back = platform::PdfDocument::open(out);
        ASSERT_TRUE(back.ok());
        const QImage img = back.document->page(0)->render(1);
        const std::string label = "rotate " + std::to_string(c.rotate);
        // The stamp covers x 100 to 260 and y 50 to 110, so its colours meet at y = 80: 60 lies in
        // the red half and 100 in the blue.
        EXPECT_TRUE(Near(At(img, 180, 60), Qt::red)) << label;
        EXPECT_TRUE(Near(At(img, 180, 100), Qt::blue)) << label;
        // Five points inside two opposite corners, which shows that the stamp fills its rectangle
        // and is not mirrored or shrunk.
        EXPECT_TRUE(Near(At(img, 105, 55), Qt::red)) << label;
        EXPECT_TRUE(Near(At(img, 255, 105), Qt::blue)) << label;
        EXPECT_TRUE(Near(At(img, 95, 80), grey)) << label;   // just left of it
        EXPECT_TRUE(Near(At(img, 180, 115), grey)) << label; // just below it
        // The keyed stamp: black in the middle, the page through its white.
        EXPECT_TRUE(Near(At(img, 320, 420), Qt::black)) << label;
        // The keyed stamp starts at (300, 400) and its square at (310, 410), so this point and the
        // next lie in the white border, where the page must show.
        EXPECT_TRUE(Near(At(img, 303, 403), grey)) << label;
        EXPECT_TRUE(Near(At(img, 337, 437), grey)) << label;
    }
}

// A stamp placed at a named position with the preferences' offsets, written
// and shown as a viewer shows the page (its crop box): it lies inside the
// displayed page, upright, at the position's corner, wherever the page's
// boxes start and however it is turned; a page too small for it gets it
// smaller, its proportions kept, whole inside the page at its position.
struct PlacedCase {
    const char* name;
    double width, height; // media box
    QPointF origin;       // its lower-left corner
    // Taken off all four sides of the media box: 612 x 792 with an inset of 36 shows 540 x 720.
    double cropInset;     // 0: no crop box
    long long rotate;
    const char* position;
    // Positive values move the stamp right and down, so -10, -10 at the bottom right leaves 10
    // points to both edges.
    qint64 x, y;     // the preferences' offsets
    QRectF expected; // on the displayed page
};

TEST_F(PageOutputTest, StampsAtANamedPositionLieInsideTheDisplayedPage) {
    const QSizeF stamp(162, 59);
    const QColor grey(128, 128, 128);
    // For the 100 x 40 page the width is the tighter limit: 100/162 is less than 40/59, so the
    // stamp becomes 100 wide and about 36.4 high. On the page 40 points high the height decides,
    // and the offset of -10 is cut to 0 as no room is left. On the plain 540 x 720 crop box the
    // bottom-right stamp starts at 540 - 162 - 10 = 368 and 720 - 59 - 10 = 651; turned by 90 the
    // two sides change places.
    const PlacedCase cases[] = {
        {"page smaller than the stamp",
         100,
         40,
         {},
         0,
         0,
         "Bottom right",
         0,
         0,
         {0, 40 - 59 * 100 / 162.0, 100, 59 * 100 / 162.0}},
        {"page narrower, turned, with a crop box",
         220,
         140,
         {-50, -50},
         50,
         90,
         "Center",
         0,
         0,
         {0, (120 - 59 * 40 / 162.0) / 2, 40, 59 * 40 / 162.0}},
        {"page 40 points high",
         612,
         40,
         {},
         0,
         0,
         "Bottom right",
         0,
         0,
         {612 - 162 * 40 / 59.0, 0, 162 * 40 / 59.0, 40}},
        {"page 40 points high, bottom left",
         612,
         40,
         {},
         0,
         0,
         "Bottom left",
         10,
         -10,
         {10, 0, 162 * 40 / 59.0, 40}},
        {"crop box away from 0,0",
         612,
         792,
         {100, 200},
         36,
         0,
         "Bottom right",
         -10,
         -10,
         {540 - 172, 720 - 69, 162, 59}},
        {"crop box away from 0,0, turned 90",
         612,
         792,
         {100, 200},
         36,
         90,
         "Bottom right",
         -10,
         -10,
         {720 - 172, 540 - 69, 162, 59}},
        {"crop box away from 0,0, turned 180",
         612,
         792,
         {100, 200},
         36,
         180,
         "Top right",
         -10,
         10,
         {540 - 172, 10, 162, 59}},
        {"crop box away from 0,0, turned 270",
         612,
         792,
         {100, 200},
         36,
         270,
         "Top left",
         10,
         10,
         {10, 10, 162, 59}},
        {"crop box below 0,0, turned -90",
         420,
         595,
         {-30, 50},
         36,
         -90,
         "Bottom left",
         10,
         -10,
         {10, 348 - 69, 162, 59}},
    };
    QTemporaryDir dir;
    // PlaceOnPage is given no stamp size, so it has to be in the module values before the loop.
    StampySizesModule::TamponWidth = static_cast<qint64>(stamp.width());
    StampySizesModule::TamponHeight = static_cast<qint64>(stamp.height());
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(1, c.width, c.height);
        fixtures::PdfFixturePage& page = f.pages[0];
        page.origin = c.origin;
        page.rotate = c.rotate;
        page.fill = grey;
        // The box is given by its left, bottom, right and top edges in the page's own coordinates,
        // so it moves with the origin. Without an inset it stays unset.
        if (c.cropInset > 0)
            page.cropBox = {c.origin.x() + c.cropInset, c.origin.y() + c.cropInset,
                            c.origin.x() + c.width - c.cropInset,
                            c.origin.y() + c.height - c.cropInset};
        const auto doc = fixtures::OpenPdfFixture(dir.filePath(QStringLiteral("in.pdf")), f);
        ASSERT_TRUE(doc);
        const auto pdfPage = doc->page(0);
        const QRectF rect = Marquillo::PlaceOnPage(QString::fromLatin1(c.position), *pdfPage,
                                                   pdfPage->rotation(), c.x, c.y);
        // QRectF compares with a tolerance for rounding, so expected values with fractions such as
        // 59 * 100 / 162 can be matched directly.
        EXPECT_EQ(rect, c.expected);

        std::vector<PicturesToDraw> lists(1);
        auto placed = std::make_shared<CustomPic>();
        placed->TheRect = rect;
        // Made at the full 162 x 59 points even where the rectangle came out smaller; fitting it
        // in is left to the writing.
        placed->Picture = TwoToneStamp(stamp);
        lists[0].ThePictures = {placed};
        const QString out = dir.filePath(QStringLiteral("out.pdf"));
        ASSERT_TRUE(Marquillo::WriteWithStamps(*doc, lists, out).ok);
        // An empty text means that qpdf had no complaint about the written file.
        EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");

        const QImage view = fixtures::ViewerRender(out, 0);
        ASSERT_FALSE(view.isNull());
        const QSizeF shown = pdfPage->displayedSize();
        // The rendered image has whole pixels while the displayed size may have fractions, so a
        // difference of up to one is accepted.
        ASSERT_NEAR(view.width(), shown.width(), 1.0);
        ASSERT_NEAR(view.height(), shown.height(), 1.0);
        // What shows of the stamp: red above its middle, blue below, the
        // page around it; cut at the page's edges.
        const QRectF seen = rect.intersected(QRectF(QPointF(0, 0), shown));
        // Taken from the whole rectangle and not from its visible part, since the colours meet at
        // the middle of the whole stamp.
        const double middle = rect.top() + rect.height() / 2;
        // Samples lie two points inside the visible edge; the guard skips one that would already
        // fall into the other half.
        if (seen.top() + 2 < middle) {
            EXPECT_TRUE(Near(At(view, seen.center().x(), seen.top() + 2), Qt::red));
        }
        if (seen.bottom() - 2 > middle) {
            EXPECT_TRUE(Near(At(view, seen.center().x(), seen.bottom() - 2), Qt::blue));
        }
        EXPECT_TRUE(Near(At(view, seen.left() + 2, seen.top() + 2), Qt::red));
        // Looks at the page beside the stamp only where there is page to look at; a stamp starting
        // at x = 0 has nothing to its left. The checks on the right and below follow the same
        // rule.
        if (seen.left() >= 3) {
            EXPECT_TRUE(Near(At(view, seen.left() - 3, seen.center().y()), grey));
        }
        if (seen.right() + 3 < shown.width()) {
            EXPECT_TRUE(Near(At(view, seen.right() + 3, seen.center().y()), grey));
        }
        if (seen.bottom() + 3 < shown.height()) {
            EXPECT_TRUE(Near(At(view, seen.center().x(), seen.bottom() + 3), grey));
        }
    }
}

TEST_F(PageOutputTest, LaterStampCoversEarlierAndEmptyPagesStayClean) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    const auto doc = fixtures::OpenPdfFixture(source, fixtures::PdfFixtureOfPages(2, 300, 300));
    ASSERT_TRUE(doc);
    std::vector<PicturesToDraw> lists(2);
    QImage red(80, 80, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage green(80, 80, QImage::Format_ARGB32);
    green.fill(Qt::green);
    auto first = std::make_shared<CustomPic>();
    first->TheRect = QRectF(10, 10, 20, 20);
    first->Picture = red;
    auto second = std::make_shared<CustomPic>();
    second->TheRect = QRectF(20, 20, 20, 20);
    second->Picture = green;
    // List order is drawing order. The squares overlap from 20 to 30 both ways, so (25, 25) shows
    // the second and (15, 15) only the first.
    lists[0].ThePictures = {first, second};
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(Marquillo::WriteWithStamps(*doc, lists, out).ok);
    auto back = platform::PdfDocument::open(out);
    const QImage page0 = back.document->page(0)->render(1);
    EXPECT_TRUE(Near(At(page0, 25, 25), Qt::green));
    EXPECT_TRUE(Near(At(page0, 15, 15), Qt::red));
    // Both pictures are stored although one partly hides the other.
    EXPECT_EQ(fixtures::ReadPdfStructure(out).images, 2);
    // Page index 1 had an empty list and must not gain any drawing resources from the writing.
    EXPECT_TRUE(fixtures::PdfPageXObjectNames(out, 1).empty());
}

TEST_F(PageOutputTest, MissingListsMeanNoStamps) {
    std::vector<PicturesToDraw> lists(1);
    auto stamp = std::make_shared<CustomPic>();
    stamp->Picture = QImage(8, 8, QImage::Format_ARGB32);
    // The null entry has to be skipped, so one picture comes out of this list of two.
    lists[0].ThePictures = {stamp, nullptr};
    // The result has one entry for each of the 3 pages asked for, and pages beyond the single list
    // get an empty one.
    const auto pictures = Marquillo::PicturesForOutput(lists, 3);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].size(), 1u);
    EXPECT_TRUE(pictures[1].empty());
    EXPECT_TRUE(pictures[2].empty());

    MyPDFPageMBS page;
    // An index beyond the lists gives nothing to draw instead of reading past their end.
    page.CurrentPage = 5;
    page.MyWindow = &lists;
    EXPECT_TRUE(page.Event_drawRect().empty());
}

TEST_F(PageOutputTest, RotatedPagesAndPoints) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(3, 300, 300);
    f.pages[1].rotate = 180;
    f.pages[2].rotate = -90;
    const auto doc = fixtures::OpenPdfFixture(source, f);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(Marquillo::isPageRotatedMac(*doc->page(0)));
    EXPECT_TRUE(Marquillo::isPageRotatedMac(*doc->page(1)));
    EXPECT_TRUE(Marquillo::isPageRotatedMac(*doc->page(2)));
    QPointF p(10.5, 20);
    // The point is changed in place and returned by reference. A page turned by -90 swaps x and y,
    // so (10.5, 20) becomes (20, 10.5).
    EXPECT_EQ(&Marquillo::GereRotationMac(p, *doc->page(2)), &p);
    EXPECT_EQ(p, QPointF(20, 10.5));
    // A half turn counts as rotated above, yet it leaves the point as it is.
    Marquillo::GereRotationMac(p, *doc->page(1));
    EXPECT_EQ(p, QPointF(20, 10.5));
}

using PageNumberTest = EngineModelTest;

TEST_F(PageNumberTest, LabelText) {
    // The label ends in two spaces, which also count towards its measured width; an empty prefix
    // leaves the leading space in place.
    EXPECT_EQ(Marquillo::PageNumberLabel(QStringLiteral("PJ3_"), 10, 12),
              QStringLiteral("PJ3_ - page 10/ 12  "));
    EXPECT_EQ(Marquillo::PageNumberLabel(QString(), 1, 1), QStringLiteral(" - page 1/ 1  "));
}

TEST_F(PageNumberTest, TopRightForEveryRotation) {
    state.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
    state.Pref_NumberPageFontSize = 12;
    state.Pref_NumberPageFontColor = QColor(Qt::black);
    const QString label = Marquillo::PageNumberLabel(QStringLiteral("Doc"), 2, 7);
    const QFontMetricsF m(Marquillo::FontForStyle({QStringLiteral("DejaVu Sans"), 12}));
    // Ascent and width are cut to whole numbers here because the expected rectangle is built from
    // whole numbers.
    const int A = static_cast<int>(m.ascent());
    const int TW = static_cast<int>(m.horizontalAdvance(label));
    struct Case {
        qint64 rotation;
        int pageWidth; // displayed
    };
    // The page is passed as 595 x 841 each time, before turning; at 90 and 270 the displayed width
    // is therefore 841.
    for (const Case c : {Case{0, 595}, Case{180, 595}, Case{90, 841}, Case{270, 841}}) {
        const auto made = Marquillo::MakePageNumberStamp(state, label, 595, 841, c.rotation);
        // The rectangle touches the top and right edges, with 10 added to the text's width and to
        // its ascent.
        EXPECT_EQ(made.rect, QRect(c.pageWidth - TW - 10, 0, TW + 10, A + 10)) << c.rotation;
        EXPECT_EQ(made.picture.transparent, 1);
        EXPECT_EQ(made.picture.image.height(), 4 * (A + 10) + 5);
        // The width is multiplied before it is cut: an advance of 100.3 gives 406, where the
        // already cut 100 would give 405. TW cannot be used here for that reason.
        EXPECT_EQ(made.picture.image.width(), static_cast<int>(4 * m.horizontalAdvance(label) + 5));
    }
}

TEST_F(PageNumberTest, ASecondStampIsAddedOverTheFirst) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(1, 595, 842);
    f.pages[0].rotate = 90;
    const auto doc = fixtures::OpenPdfFixture(source, f);
    ASSERT_TRUE(doc);
    PicturesToDraw list;
    // An ordinary stamp comes first, to show that adding page numbers neither replaces nor
    // reorders what the list holds.
    list.ThePictures.push_back(Stamp(1, 5));
    const auto page = doc->page(0);
    Marquillo::BuildPageNumberPic(state, QStringLiteral("Doc"), 1, 3, *page, list);
    Marquillo::BuildPageNumberPic(state, QStringLiteral("Doc"), 2, 3, *page, list);
    ASSERT_EQ(list.ThePictures.size(), 3u);
    EXPECT_FALSE(list.ThePictures[0]->IsPageNumberPic);
    EXPECT_TRUE(list.ThePictures[1]->IsPageNumberPic);
    EXPECT_EQ(list.ThePictures[1]->TheText, QStringLiteral("Doc - page 1/ 3  "));
    const CustomPic& number = *list.ThePictures.back();
    EXPECT_TRUE(number.IsPageNumberPic);
    EXPECT_EQ(number.TheText, QStringLiteral("Doc - page 2/ 3  "));
    EXPECT_EQ(number.DefaultStampingPos, QStringLiteral("Top right"));
    // The offsets are only recorded on the stamp; its rectangle still touches the top and right
    // edges, as the checks below show.
    EXPECT_EQ(number.DefaultX, -10);
    EXPECT_EQ(number.DefaultY, 10);
    // Page numbers belong to no stored preset and carry 0 as their preset id.
    EXPECT_EQ(number.StampyId, 0);
    EXPECT_EQ(number.TheRect.top(), 0);
    EXPECT_EQ(number.TheRect.right(), 842); // the displayed page's right edge
    // White is see-through, the text is not.
    EXPECT_EQ(qAlpha(number.Picture.toImage().pixel(1, 1)), 0);
}

TEST_F(PageNumberTest, LabelInItsColourOnSeeThroughWhiteOnFractionalPages) {
    state.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
    state.Pref_NumberPageFontSize = 12;
    state.Pref_NumberPageFontColor = QColor(Qt::red);
    const QFontMetricsF m(Marquillo::FontForStyle({QStringLiteral("DejaVu Sans"), 12}));
    const QString label = Marquillo::PageNumberLabel(QStringLiteral("PJ1_"), 3, 9);
    const int A = static_cast<int>(m.ascent());
    const int TW = static_cast<int>(m.horizontalAdvance(label));

    // The media box's fractions are dropped before the placement.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(2, 595.276, 841.89);
    f.pages[1].rotate = 270;
    const auto doc = fixtures::OpenPdfFixture(source, f);
    ASSERT_TRUE(doc);
    struct Case {
        int page;
        int displayedWidth;
    };
    // The fractions go first: 595.276 becomes 595, and for the page turned by 270 the height
    // 841.89 becomes a displayed width of 841.
    for (const Case c : {Case{0, 595}, Case{1, 841}}) {
        PicturesToDraw list;
        Marquillo::BuildPageNumberPic(state, QStringLiteral("PJ1_"), 3, 9, *doc->page(c.page),
                                      list);
        ASSERT_EQ(list.ThePictures.size(), 1u);
        const CustomPic& stamp = *list.ThePictures.front();
        EXPECT_EQ(stamp.TheRect, QRectF(c.displayedWidth - TW - 10, 0, TW + 10, A + 10)) << c.page;

        // The label's pixels are opaque and red; the white around them is
        // see-through.
        const QImage img = stamp.Picture.toImage();
        ASSERT_EQ(img.size(),
                  QSize(static_cast<int>(4 * m.horizontalAdvance(label) + 5), 4 * (A + 10) + 5));
        int ink = 0;
        int clear = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Fully see-through pixels are only counted; their colour values carry no meaning
                // and would disturb the checks below.
                if (qAlpha(p) == 0) {
                    ++clear;
                    continue;
                }
                // Smoothed edges blend from red towards white, so no visible pixel may have more
                // green than red.
                EXPECT_GE(qRed(p), qGreen(p)) << x << "," << y;
                if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                    ++ink;
                }
            }
        }
        // Asks for a fair amount of strong red rather than an exact count, which would depend on
        // how the font is drawn.
        EXPECT_GT(ink, 100);
        EXPECT_GT(clear, img.width() * img.height() / 2);
        // Nothing is drawn left of the label's 5-pixel start.
        for (int y = 0; y < img.height(); ++y) {
            // Checks the leftmost column over the image's full height.
            EXPECT_EQ(qAlpha(img.pixel(0, y)), 0);
        }
    }
}

// The stamps of a run made on worker threads are those BuildPageNumberPic
// makes one by one, pixel for pixel, in the order asked.
TEST_F(PageNumberTest, StampsMadeTogetherAreThoseMadeOneByOne) {
    state.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
    state.Pref_NumberPageFontSize = 11;
    state.Pref_NumberPageFontColor = QColor(Qt::blue);
    QTemporaryDir dir;
    fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(4, 595, 842);
    f.pages[1].rotate = 90;
    f.pages[2].rotate = 180;
    f.pages[3].rotate = 270;
    const auto doc = fixtures::OpenPdfFixture(dir.filePath(QStringLiteral("in.pdf")), f);
    ASSERT_TRUE(doc);
    std::vector<Marquillo::PageNumberRequest> requests;
    PicturesToDraw oneByOne;
    // Three texts on four pages, each page with a different turn, give 12 stamps, enough for a
    // mix-up in the order to show.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            const QString text = QStringLiteral("Exhibit %1").arg(round + 7);
            // The printed page number counts from 1, while the document's page index counts from
            // 0. The request and the direct call below must get the same values.
            requests.push_back(Marquillo::PageNumberRequestFor(text, i + 1, 4, *doc->page(i)));
            Marquillo::BuildPageNumberPic(state, text, i + 1, 4, *doc->page(i), oneByOne);
        }
    }
    const auto together = Marquillo::PageNumberPics(state, requests);
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(together.size(), oneByOne.ThePictures.size());
    for (size_t k = 0; k < together.size(); ++k) {
        SCOPED_TRACE(k);
        const CustomPic& a = *together[k];
        const CustomPic& b = *oneByOne.ThePictures[k];
        EXPECT_TRUE(a.IsPageNumberPic);
        EXPECT_EQ(a.TheText, b.TheText);
        EXPECT_EQ(a.TheRect, b.TheRect);
        EXPECT_EQ(a.DefaultStampingPos, b.DefaultStampingPos);
        EXPECT_EQ(a.DefaultX, b.DefaultX);
        EXPECT_EQ(a.DefaultY, b.DefaultY);
        // Compares the images themselves, so a difference in a single pixel fails even when text
        // and rectangle agree.
        EXPECT_EQ(a.Picture.toImage(), b.Picture.toImage());
    }
}

using PageMoveTest = EngineModelTest;

TEST_F(PageMoveTest, StampListsFollowTheirPages) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    fixtures::PdfFixture f = fixtures::PdfFixtureOfPages(5, 300, 300);
    for (int i = 0; i < 5; ++i) {
        f.pages[i].width = 300 + i; // tells the pages apart
    }
    // Written once and opened again for every row, because a move changes the opened document.
    ASSERT_TRUE(fixtures::WritePdfFixture(source, f));
    struct Case {
        // Both are 0-based, and the page ends up at index to: moving 0 to 2 gives the order 1, 2,
        // 0, 3, 4.
        int from, to;
        std::vector<int> order;
        bool ok;
    };
    const std::vector<Case> cases = {
        {0, 2, {1, 2, 0, 3, 4}, true},  {4, 0, {4, 0, 1, 2, 3}, true},
        {3, 3, {0, 1, 2, 3, 4}, true},  {-1, 2, {0, 1, 2, 3, 4}, false},
        {1, 5, {0, 1, 2, 3, 4}, false},
    };
    for (const auto& c : cases) {
        auto opened = platform::PdfDocument::open(source);
        ASSERT_TRUE(opened.ok());
        std::vector<PicturesToDraw> lists(5);
        for (int i = 0; i < 5; ++i) {
            // The stamp's number records the page it began on, just as the width does for the page
            // itself, so both can be matched against the expected order.
            lists[i].ThePictures.push_back(Stamp(1, i));
            lists[i].PageNumber = i;
        }
        // Document and lists have to change together. Indexes outside 0 to 4 are refused, while a
        // move onto the page's own place succeeds.
        EXPECT_EQ(Marquillo::MacPdfMovePage(c.from, c.to, *opened.document, lists), c.ok);
        // Runs for refused moves as well, where the expected order 0 to 4 shows that neither
        // document nor lists were touched.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(opened.document->page(i)->mediaWidth(), 300 + c.order[i]);
            EXPECT_EQ(lists[i].ThePictures[0]->TheCounter, c.order[i]);
            EXPECT_EQ(lists[i].PageNumber, c.order[i]); // fields are not renumbered
        }
    }
    // Lists that do not match the pages: refused.
    auto opened = platform::PdfDocument::open(source);
    // Three lists for five pages: even though both indexes are within the lists, the move is
    // refused.
    std::vector<PicturesToDraw> short_(3);
    EXPECT_FALSE(Marquillo::MacPdfMovePage(0, 1, *opened.document, short_));
}

} // namespace
