// The twin page view over the page library of a generated five-page
// document ("P1".."P5", outline [A, B {B1, B2}, C]): thumbnails built by the
// thread through the hand-over timer (and ended by Stop), a page dragged with
// its stamp, label and thumbnail and then saved, the outline listed and
// followed, the zoom, stamp copy, wheel and layout rules, and the empty
// library that the program keeps.

#include "EventLoopWait.h"
#include "FivePagesFixture.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "document/WinPdfLibrary.h"
#include "model/CustomPic.h"
#include "pageview/CCPdfWin.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"
#include "pageview/WinThumbThread.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"
#include "platform/quickpdf/QuickPdf.h"

#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using fixtures::WaitUntil;

// Height of the thumbnail list at the design size. The list must be back at this height when a
// build has ended and the progress bar is hidden.
constexpr int kListDesignHeight = 757;

// Opens a freshly written document for each test, makes it the library behind QuickPdf and puts a
// view on top. The view reads pages through that library, so the three are built in this order and
// taken down in reverse.
class CCPdfWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("five.pdf");
        ASSERT_TRUE(fixtures::WriteFivePagesWithOutline(path));
        DocumentOpenResult opened = DocumentModel::open(path, QString());
        ASSERT_TRUE(opened.ok) << opened.message.toStdString();
        model = std::move(opened.model);
        // SetBackend hands back the backend it replaces. It is kept because the setting outlives
        // the test, and the new backend refers to the model, which therefore has to stay alive as
        // long as it is installed.
        previous = QuickPdf::SetBackend(std::make_unique<WinPdfLibrary>(*model));
        makeView();
    }
    void TearDown() override {
        // The view goes first because its thumbnail thread works through the library; the backend
        // goes next because it refers to the model.
        view.reset();
        QuickPdf::SetBackend(std::move(previous));
        model.reset();
    }

    // The page count is set by hand to match the five-page document. The "[*]" in the title is the
    // place where Qt shows the modified mark, and setWindowModified expects it there. The hook
    // passes the view's change report to the window, where tests read it.
    void makeView() {
        view = std::make_unique<CCPdfWin>(state);
        view->DocPageCount = 5;
        window.setWindowTitle(QStringLiteral("five[*]"));
        view->MyWindow.SetDocIsModified = [this](bool on) { window.setWindowModified(on); };
        view->show();
    }

    // The number of build times logged so far.
    int buildsLogged() const {
        // The closing group accepts a carriage return or the end of the text, so a build time is
        // counted whether or not another log line follows it.
        static const QRegularExpression line(QStringLiteral("Corvelle : ThumbNail : \\d+(\r|$)"));
        return static_cast<int>(state.AppCommandLineResult.Text().count(line));
    }

    // Counts pictures rather than entries, because ThumbPic can have its full length while its
    // images are still null.
    int thumbnailsMade() const {
        return static_cast<int>(std::count_if(view->ThumbPic.begin(), view->ThumbPic.end(),
                                              [](const QImage& t) { return !t.isNull(); }));
    }

    // Builds every thumbnail; false when the build does not end in 5 s.
    bool buildThumbnails() {
        // The log keeps the lines of earlier builds, so the end of this one is recognised by the
        // count rising above the value taken before the start.
        const int before = buildsLogged();
        view->ThumbNailsUpdateAll();
        return WaitUntil([&] { return buildsLogged() > before; }, 5000);
    }

    // The picture part of a thumbnail (the label band left out).
    QImage pagePart(const QImage& thumbnail) const {
        // A move changes the page number in the label, so thumbnails from before and after can be
        // compared only without that band.
        return thumbnail.copy(0, 0, thumbnail.width(), view->ThumbNailHeight);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<DocumentModel> model;
    std::unique_ptr<QuickPdf::Backend> previous;
    ProgramState state;
    QWidget window;
    std::unique_ptr<CCPdfWin> view;
};

TEST_F(CCPdfWinTest, ANewViewHoldsItsDesignedControlsAndValues) {
    EXPECT_EQ(view->size(), CCPdfWin::kDesignSize);
    EXPECT_EQ(view->ScaleFactor(), 1.0);
    EXPECT_EQ(view->ThumbNailWidth, 90);
    EXPECT_EQ(view->ThumbNailHeight, 90);
    EXPECT_EQ(view->ThumbLBWidth, 140);
    EXPECT_EQ(view->DeltawAnnot, 80);
    EXPECT_TRUE(view->ThumbNailLBDoChange);
    EXPECT_TRUE(view->ThumbPic.empty());
    EXPECT_EQ(view->LBTOC->geometry(), QRect(1009, 1, 250, 785));
    EXPECT_EQ(view->LB->geometry(), QRect(20, 31, 140, kListDesignHeight));
    EXPECT_EQ(view->LB->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_FALSE(view->ThumbProgressBar->isVisible());
    // Both timers fire once per start, so continued polling during a build depends on their being
    // started again.
    for (QTimer* timer : {view->ThumbTimer, view->ThumbEndTimer}) {
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 1);
    }
    // Without tracking, dragging the slider gives its value on release, which spares a thumbnail
    // rebuild for each position passed on the way.
    EXPECT_FALSE(view->Slider1->hasTracking());
    EXPECT_TRUE(view->IsEventImplemented(QStringLiteral("Activate")));
    EXPECT_FALSE(view->IsEventImplemented(QStringLiteral("MouseDown")));
    // Resized: the canvas follows every edge, the outline and the slider stay.
    view->resize(1079, 908);
    EXPECT_EQ(view->WinDisplayCanvas1->geometry(), QRect(180, 1, 862, 885));
    EXPECT_EQ(view->LB->geometry(), QRect(20, 31, 140, kListDesignHeight + 100));
    // The list now ends at 31 + 857 = 888, and the progress bar keeps its place just below that
    // edge.
    EXPECT_EQ(view->ThumbProgressBar->geometry(), QRect(20, 889, 140, 20));
    EXPECT_EQ(view->LBTOC->geometry(), QRect(1009, 1, 250, 785));
    EXPECT_EQ(view->Slider1->geometry(), QRect(20, 7, 139, 23));
}

TEST_F(CCPdfWinTest, ThumbnailsAreBuiltEveryTimeAndTheBuildEnds) {
    // The second round starts with a full set of thumbnails and must still do the whole build
    // again, seen by the log count matching the round.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(buildThumbnails());
        EXPECT_EQ(thumbnailsMade(), 5);
        EXPECT_EQ(view->ThumbPic[0].size(), QSize(90, 90 + 19));
        EXPECT_FALSE(view->ThumbProgressBar->isVisible());
        EXPECT_EQ(view->LB->height(), kListDesignHeight);
        EXPECT_EQ(view->LB->count(), 5);
        EXPECT_EQ(view->ThumbNailThreadIndice, 5);
        EXPECT_EQ(buildsLogged(), round);
    }
    // The list shows the thumbnails: the first row's label band has ink.
    const QImage grab = view->LB->viewport()->grab().toImage();
    const QRect row = view->LB->visualItemRect(view->LB->item(0));
    // Counts dark pixels in the 19 lines below the 90-pixel picture. A threshold of more than 10
    // asks for drawn text without depending on the exact font.
    int dark = 0;
    for (int y = row.top() + 90; y < row.top() + 109; ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            dark += qGray(grab.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

TEST_F(CCPdfWinTest, StopAtAHandOverStillEndsTheBuild) {
    // The queued connection sets Stop from the event loop after the signal has been delivered, not
    // inside the thread's emission. Using the view as context also ends the connection when the
    // view is destroyed.
    QObject::connect(
        view->ThumbNailThread, &WinThumbThread::pageRendered, view.get(),
        [this](quint64, int, const QImage&) { view->ThumbNailThread->Stop = true; },
        Qt::QueuedConnection);
    view->ThumbNailsUpdateAll();
    // A stopped build must still log its time, hide the progress bar and restore the list height;
    // otherwise this wait would run out. The single thumbnail shows that the stop took effect
    // after the first hand-over.
    ASSERT_TRUE(WaitUntil([&] { return buildsLogged() == 1; }, 5000));
    EXPECT_EQ(thumbnailsMade(), 1);
    EXPECT_FALSE(view->ThumbProgressBar->isVisible());
    EXPECT_EQ(view->LB->height(), kListDesignHeight);
    EXPECT_FALSE(view->ThumbNailThread->isRunning());
}

TEST_F(CCPdfWinTest, ADraggedPageTakesItsStampLabelAndThumbnailIntoTheSavedFile) {
    ASSERT_TRUE(buildThumbnails());
    // The copied images share their pixels with ThumbPic until one side is written to, so
    // relabelling after the move leaves this set as it was.
    const std::vector<QImage> before = view->ThumbPic;
    // A green stamp on P4.
    auto stamp = std::make_shared<CustomPic>(240, 120);
    QImage green(240, 120, QImage::Format_ARGB32_Premultiplied);
    green.fill(QColor(0, 200, 0));
    stamp->Picture = green;
    // The rectangle has the same 2:1 shape as the picture. Its centre is (20 + 30, 20 + 15) = (50,
    // 35), the pixel probed in the saved pages below.
    stamp->TheRect = QRectF(20, 20, 60, 30);
    ASSERT_EQ(model->addStamp(3, stamp), 0);

    // Row 3 dragged to row 1.
    view->LB->setCurrentRow(3);
    ASSERT_TRUE(view->LB_DragReorderRows(1));

    EXPECT_EQ(view->LB->count(), 5);
    // Each pair is the new row and the page index it came from: moving row 3 to row 1 turns 0 1 2
    // 3 4 into 0 3 1 2 4, so rows 1 to 3 change and the ends stay.
    for (auto [index, page] : {std::pair{0, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 4}})
        EXPECT_EQ(pagePart(view->ThumbPic[index]), pagePart(before[page])) << index;
    for (int index = 1; index <= 3; ++index) {
        QImage relabelled = view->ThumbPic[index];
        // Drawing the right label over itself must change nothing, which proves the thumbnail
        // already carried it. Drawing the next number must change the picture, which proves that
        // the first comparison can fail at all.
        CCPdfWin::DrawThumbLabel(relabelled, QString("Page %1").arg(index + 1), 90 + 18);
        EXPECT_EQ(relabelled, view->ThumbPic[index]) << "Page " << index + 1;
        CCPdfWin::DrawThumbLabel(relabelled, QString("Page %1").arg(index + 2), 90 + 18);
        EXPECT_NE(relabelled, view->ThumbPic[index]);
    }
    EXPECT_EQ(view->LB->currentRow(), 1);
    // The page scroll bar counts from 1, so list row 1 is page 2.
    EXPECT_EQ(view->vScrollBar->value(), 2);
    EXPECT_TRUE(window.isWindowModified());

    const QString out = dir.filePath("moved.pdf");
    ASSERT_TRUE(DocumentWriteStamped(*model, out).ok);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty());
    QProcess extract;
    // The final "-" sends the text to standard output. simplified() then turns line ends and page
    // breaks into single spaces, leaving one word per page in file order.
    extract.start(pdftotext, {QStringLiteral("-raw"), out, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(extract.readAllStandardOutput()).simplified(), "P1 P4 P2 P3 P5");
    const platform::PdfOpenResult saved = platform::PdfDocument::open(out);
    ASSERT_TRUE(saved.ok());
    for (int index = 0; index < 5; ++index) {
        const QImage page = saved.document->page(index)->render(1.0);
        const QRgb centre = page.pixel(50, 35);
        // The stamp's green of 200 passes with some margin for rendering differences, while white
        // fails because its red is 255.
        const bool stamped = qGreen(centre) > 150 && qRed(centre) < 80;
        // The stamp was put on page index 3 and must be found at index 1 alone, so it followed its
        // page instead of staying at the old number.
        EXPECT_EQ(stamped, index == 1) << index;
    }
}

TEST_F(CCPdfWinTest, TheOutlineIsListedOpenedAndFollowed) {
    // Moves the bar away from page 4, so the value read after the click has to come from the
    // click.
    view->vScrollBar->setValue(50);
    // Listing the outline again must replace the rows; appending would give six top-level items.
    for (int round = 0; round < 2; ++round)
        view->OutLineGet();
    QTreeWidget& list = *view->LBTOC;
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // ShowIndicator draws the opening arrow even while an item has no child rows, so B can be
    // expanded before its children have been listed.
    EXPECT_EQ(list.topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_NE(list.topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Opened twice: its children are listed once, right under it.
    for (int round = 0; round < 2; ++round) {
        list.collapseItem(list.topLevelItem(1));
        list.expandItem(list.topLevelItem(1));
    }
    QStringList rows;
    // itemBelow walks the visible rows, so B1 and B2 appear here because B was left open, and a
    // doubled child would show up as an extra row.
    for (QTreeWidgetItem* row = list.topLevelItem(0); row; row = list.itemBelow(row))
        rows << row->text(0);
    EXPECT_EQ(rows, (QStringList{"A", "B", "B1", "B2", "C"}));
    // A click on B2 (reached through its GoTo action) shows its page.
    QTreeWidgetItem* b2 = list.topLevelItem(1)->child(1);
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport and not to
    // the tree itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(b2).center());
    EXPECT_EQ(view->vScrollBar->value(), 4);
    EXPECT_FALSE(view->LBTOC_CellClick(list.topLevelItem(2), 0));
    EXPECT_EQ(view->vScrollBar->value(), 5);
}

TEST_F(CCPdfWinTest, ZoomStampCopyWheelAndLayoutRules) {
    // Zoom: outside 0.1..10 ignored, the bounds applied.
    QImage page(200, 100, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    view->WinDisplayCanvas1->SetPagePictures(page, page);
    view->DPIFactor = 1.0;
    const struct {
        double factor;
        double expected;
        // The rows run in order on one view. The first two are refused and leave the factor at 1.0
        // and the picture at 200 x 100. The last gives 2000 x 1000 right after 20 x 10, so the
        // picture is scaled from the original page and not from the one last shown.
        QSize shown;
    } zooms[] = {{0.05, 1.0, {200, 100}},
                 {10.5, 1.0, {200, 100}},
                 {0.1, 0.1, {20, 10}},
                 {10, 10, {2000, 1000}}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.factor);
        view->SetScaleFactor(z.factor);
        EXPECT_EQ(view->ScaleFactor(), z.expected);
        EXPECT_EQ(view->WinDisplayCanvas1->PagePic().size(), z.shown);
    }
    // With no resolution factor the picture is 1 x 1.
    view->DPIFactor = 0;
    // A zero DPIFactor would make the size 200 x 2 x 0 = 0; the result is held at one pixel each
    // way instead.
    view->SetScaleFactor(2);
    EXPECT_EQ(view->WinDisplayCanvas1->PagePic().size(), QSize(1, 1));

    // Stamp copy: one factor from the longer side, a rectangle of its own.
    const struct {
        QSize source, asked;
        bool keepRatio;
        // With the ratio kept, 400 x 100 asked for 200 x 200 uses 200 / 400 = 0.5 and becomes 200
        // x 50. For a square source the height decides: 100 x 100 asked for 300 x 200 uses 200 /
        // 100 = 2 and becomes 200 x 200.
        QSize made;
    } copies[] = {{{400, 100}, {200, 200}, true, {200, 50}},
                  {{400, 100}, {200, 200}, false, {200, 200}},
                  {{100, 400}, {200, 200}, true, {50, 200}},
                  {{100, 100}, {300, 200}, true, {200, 200}}};
    for (const auto& c : copies) {
        CustomPic source(c.source.width(), c.source.height());
        source.TheRect = QRectF(10, 20, 30, 40);
        source.IsSelected = true;
        source.TheCounter = 7;
        const auto copy =
            view->ResizeCustomPic(source, c.asked.width(), c.asked.height(), c.keepRatio);
        EXPECT_EQ(copy->Picture.toImage().size(), c.made);
        EXPECT_EQ(copy->TheRect, source.TheRect);
        EXPECT_TRUE(copy->IsSelected);
        // The rectangle and the selection are carried over, but the counter of 7 is not: the copy
        // starts at 0.
        EXPECT_EQ(copy->TheCounter, 0);
        copy->TheRect.moveLeft(99);
        EXPECT_EQ(source.TheRect.left(), 10);
    }

    // The page scroll bar's wheel: one page per turn, nothing without one.
    for (auto [delta, expected] : {std::pair{3, 6}, {-1, 4}, {0, 5}}) {
        view->vScrollBar->setValue(5);
        EXPECT_FALSE(view->vScrollBar_MouseWheel(0, 0, 0, delta));
        EXPECT_EQ(view->vScrollBar->value(), expected) << delta;
    }

    // The page area beside a thumbnail column 160 wide, in the view's own
    // width, then in the width of the window's twin view.
    QWidget twin;
    twin.resize(1200, 100);
    for (auto [room, canvasWidth] : {std::pair{0, 782}, {1200, 1003}}) {
        // The hook returns the twin or null, and null makes the view fall back on its own width.
        // The room = room capture gives the lambda its own copy of the loop value.
        view->MyWindow.MyWinPdfCC = [&twin, room = room]() -> const QWidget* {
            return room ? &twin : nullptr;
        };
        view->ViewMoveObjects(160);
        EXPECT_EQ(view->WinDisplayCanvas1->x(), 160);
        // With the twin, 1200 - 160 - 37 = 1003: the 37 pixels are what remains to the right of
        // the canvas for the vertical bars.
        EXPECT_EQ(view->WinDisplayCanvas1->width(), canvasWidth);
        // The horizontal bar is inset by 9 pixels at both ends of the canvas, hence the start at
        // 160 + 9 and a width 18 less.
        EXPECT_EQ(view->hScrollBar->x(), 169);
        EXPECT_EQ(view->hScrollBar->width(), canvasWidth - 18);
        EXPECT_EQ(view->vScrollBarInside->x(), 160 + canvasWidth + 3);
        EXPECT_EQ(view->vScrollBar->x(), 160 + canvasWidth + 3 + 13 + 5);
    }
}

TEST_F(CCPdfWinTest, TheSliderSizesTheColumnAndTheThumbnails) {
    // Both cases follow the slider value: the row is 20 less, the thumbnail height 30 less than
    // the row, and the canvas starts 20 beyond the column. For 280 this gives 260, 230 and 300.
    for (auto [value, row, width, height, canvas] :
         {std::tuple{140, 120, 140, 90, 160}, {280, 260, 280, 230, 300}}) {
        SCOPED_TRACE(value);
        const int before = buildsLogged();
        // Setting a slider to the value it already has emits nothing, so 140 is reached by way of
        // 141 to make sure a rebuild is started.
        view->Slider1->setValue(value == 140 ? 141 : value); // a change either way
        view->Slider1->setValue(value);
        ASSERT_TRUE(WaitUntil([&] { return buildsLogged() > before; }, 10000));
        EXPECT_EQ(state.Pref_ThumbNailSliderValue, value);
        EXPECT_EQ(view->RowHeight(), row);
        EXPECT_EQ(view->ThumbPic[0].size(), QSize(width, height + 19));
        EXPECT_EQ(view->LB->width(), width);
        EXPECT_EQ(view->WinDisplayCanvas1->x(), canvas);
    }
}

TEST_F(CCPdfWinTest, TextRunsAreHitOnTheirEdgesAndTheFirstWins) {
    EXPECT_EQ(view->TEXT_ClicInside(10, 10), -1);
    TextInPage wide;
    wide.TopLeftBoundX = wide.BottomLeftBoundX = 10;
    wide.TopRightBoundX = wide.BottomRightBoundX = 50;
    wide.TopLeftBoundY = wide.TopRightBoundY = 10;
    wide.BottomLeftBoundY = wide.BottomRightBoundY = 20;
    TextInPage small = wide;
    small.TopRightBoundX = small.BottomRightBoundX = 30;
    // The narrower run lies wholly inside the wide one, so a point in both tells which is taken:
    // the one earlier in the list.
    view->TEXT_TextinPage = {wide, small};
    // The run's rectangle, less the page picture's place on the canvas.
    const int dx = view->WinDisplayCanvas1->XPagePic();
    const int dy = view->WinDisplayCanvas1->YPagePic();
    EXPECT_EQ(view->TEXT_ClicInside(20 - dx, 15 - dy), 0);
    // (50, 20) is the bottom right corner of the wide run and still counts as inside; one pixel
    // further right does not.
    EXPECT_EQ(view->TEXT_ClicInside(50 - dx, 20 - dy), 0);
    EXPECT_EQ(view->TEXT_ClicInside(51 - dx, 20 - dy), -1);
}

TEST_F(CCPdfWinTest, TheEmptyLibraryGivesNoRowNoThumbnailAndNoMove) {
    // The real backend is held here until the end of the test. If an assertion returns early,
    // TearDown still reinstalls the one from before the fixture.
    auto real = QuickPdf::SetBackend(nullptr);
    // The build must come to its end even though no page gives a picture; ThumbPic then has five
    // entries, all null.
    ASSERT_TRUE(buildThumbnails());
    EXPECT_EQ(thumbnailsMade(), 0);
    EXPECT_EQ(view->ThumbPic.size(), 5u);
    EXPECT_FALSE(view->ThumbProgressBar->isVisible());
    view->OutLineGet();
    EXPECT_EQ(view->LBTOC->topLevelItemCount(), 0);
    view->LB->setCurrentRow(3);
    // A refused move returns false and must leave both the window and the model unmodified.
    EXPECT_FALSE(view->LB_DragReorderRows(1));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_FALSE(model->isModified());
    QuickPdf::SetBackend(std::move(real));
}

TEST(WinDisplayCanvasView, TheDisplayModePlacesOrHidesThePage) {
    WinDisplayCanvas canvas;
    canvas.resize(400, 300);
    QImage red(100, 50, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    canvas.SetPagePictures(red, red);
    // The offset is set once for the three modes; mode 0 ignores it and mode 1 applies it.
    canvas.ScrollMeTo(-20, 0);
    const struct {
        int view;
        // Mode 0 centres the page: (400 - 100) / 2 + 1 = 151. Mode 1 shifts that by the scroll
        // offset of -20 to 131.
        int x; // -1: no page drawn
    } cases[] = {{0, 151}, {1, 131}, {2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        QuickPdf::View = c.view;
        const QImage grab = canvas.grab().toImage();
        if (c.x < 0) {
            // Probes the middle of the page at both places where the other modes draw it, so a
            // page left visible at either would be found.
            EXPECT_NE(grab.pixel(151 + 50, 1 + 25), QColor(Qt::red).rgb());
            EXPECT_NE(grab.pixel(131 + 50, 1 + 25), QColor(Qt::red).rgb());
            continue;
        }
        EXPECT_EQ(canvas.XPagePic(), c.x);
        // One pixel inside the left edge must be red and two pixels outside must not be, which
        // fixes the drawn position and not just the reported one.
        EXPECT_EQ(grab.pixel(c.x + 1, 1 + 25), QColor(Qt::red).rgb());
        EXPECT_NE(grab.pixel(c.x - 2, 1 + 25), QColor(Qt::red).rgb());
    }
    // The display mode is shared by the whole program, so it is put back for the tests that run
    // later.
    QuickPdf::View = 0;
}

} // namespace
