// The thumbnail column in a bare window: thumbnails for every page that match
// the page renders, stamps and rotation shown and kept current, the list's
// painting checked by pixels, the size slider, choosing a page, stale results
// dropped, and the thread joined when the column goes.

#include "CropMarkedPage.h"
#include "PageListTestSupport.h"

#include "pageview/ThumbNailsPanel.h"
#include "platform/pdf/PdfPage.h"

#include <QProgressBar>
#include <QSlider>

using namespace pltest;

namespace {

class ThumbNailsPanelTest : public PageListTest {
protected:
    // The column in a bare window, shown, for `model`.
    ThumbNailsPanel& show(DocumentModel& model, qint64 size = 200) {
        state.Pref_ThumbNailSliderValue = size;
        window = std::make_unique<QWidget>();
        window->resize(400, 700);
        panel = new ThumbNailsPanel(state, window.get());
        panel->setGeometry(20, 7, 200, 680);
        panel->setDocument(&model);
        window->show();
        return *panel;
    }

    // The page image of page `index` against a render of the page made here,
    // scaled the same way: the mean difference per channel.
    static double differenceFromRender(const DocumentModel& model, int index) {
        const QImage& thumb = model.entry(index)->thumbnail;
        const QImage render = model.page(index)->render(1.0).scaled(
            thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double total = 0;
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x) {
                const QRgb a = thumb.pixel(x, y), b = render.pixel(x, y);
                total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b));
            }
        return total / (3.0 * thumb.width() * thumb.height());
    }

    std::unique_ptr<QWidget> window;
    ThumbNailsPanel* panel = nullptr;
};

} // namespace

TEST_F(ThumbNailsPanelTest, ThumbnailsArriveForEveryPageAndMatchThePageRenders) {
    // The second page turned a quarter by the file itself.
    auto model = openModel(writeFile("doc.pdf", 5, 300, 0, {}, 90));
    show(*model);
    EXPECT_TRUE(panel->progressBar()->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    ASSERT_TRUE(WaitUntil([&] { return !panel->progressBar()->isVisible(); }));
    EXPECT_EQ(panel->lb()->count(), 5);
    for (int i = 0; i < 5; ++i) {
        const QImage& thumb = model->entry(i)->thumbnail;
        // Turned pages are wider than tall.
        EXPECT_EQ(thumb.width() > thumb.height(), i == 1) << i;
        EXPECT_LT(differenceFromRender(*model, i), 6.0) << i;
    }
}

TEST_F(ThumbNailsPanelTest, AThumbnailShowsItsStampsAndFollowsThem) {
    auto model = openModel(writeFile("doc.pdf", 3));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    // A white stamp in the lower right quarter of page 2 (301 x 400 points).
    model->addStamp(1, stamp(Qt::white, QRectF(200, 300, 80, 60)));
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    const QImage& thumb = model->entry(1)->thumbnail;
    const double s = thumb.width() / 301.0;
    EXPECT_TRUE(Near(thumb.pixel(int(240 * s), int(330 * s)), Qt::white, 20));
    EXPECT_TRUE(Near(thumb.pixel(int(100 * s), int(330 * s)), PageColour(1)));
    // Removed: the page shows through again.
    model->removeStamp(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    EXPECT_TRUE(Near(model->entry(1)->thumbnail.pixel(int(240 * s), int(330 * s)), PageColour(1)));
}

TEST_F(ThumbNailsPanelTest, ATurnedPageGetsATurnedThumbnail) {
    auto model = openModel(writeFile("doc.pdf", 2));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    EXPECT_LT(model->entry(0)->thumbnail.width(), model->entry(0)->thumbnail.height());
    model->rotateClockwise(0);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    const QImage& turned = model->entry(0)->thumbnail;
    EXPECT_GT(turned.width(), turned.height());
    // The black corner square, top left on the page, is top right once
    // turned clockwise.
    EXPECT_TRUE(Near(turned.pixel(turned.width() - 3, 3), Qt::black));
    EXPECT_TRUE(Near(turned.pixel(3, 3), PageColour(0)));
    EXPECT_LT(differenceFromRender(*model, 0), 6.0);
}

// A page with a crop box gets the thumbnail of its crop box, with its stamp
// where the page view shows it, and none of the marks around it.
TEST_F(ThumbNailsPanelTest, ACropBoxPageGetsTheThumbnailOfItsCropBox) {
    const QString path = dir.filePath("marked.pdf");
    ASSERT_TRUE(fixtures::WriteCropMarkedPage(path, PageColour(1)));
    auto model = openModel(path);
    model->addStamp(0, stamp(QColor(255, 0, 255), QRectF(200, 300, 60, 40)));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    const QImage& thumb = model->entry(0)->thumbnail;
    ASSERT_FALSE(thumb.isNull());
    EXPECT_NEAR(double(thumb.width()) / thumb.height(),
                fixtures::kCropMarkedWidth / fixtures::kCropMarkedHeight, 0.02);
    const double s = thumb.width() / fixtures::kCropMarkedWidth;
    auto at = [&](double x, double y) { return thumb.pixel(int(x * s), int(y * s)); };
    EXPECT_TRUE(Near(at(5, 5), Qt::black));
    EXPECT_TRUE(Near(at(150, 190), PageColour(1)));
    EXPECT_TRUE(Near(at(230, 320), QColor(255, 0, 255)));
    EXPECT_TRUE(Near(at(180, 320), PageColour(1)));
    EXPECT_EQ(CountNear(thumb, thumb.rect(), Qt::red, 60), 0);
}

TEST_F(ThumbNailsPanelTest, TheListShowsEachPagesContentItsStampAndItsLabel) {
    auto model = openModel(writeFile("doc.pdf", 3));
    model->addStamp(0, stamp(QColor(255, 0, 255), QRectF(100, 150, 100, 100)));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    Settle();
    ::LB& list = *panel->lb();
    const QImage grab = list.viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        const QRect cell = list.visualItemRect(list.item(row));
        ASSERT_EQ(cell.height(), 180);
        EXPECT_GT(CountNear(grab, cell, PageColour(row)), 1000) << row;
        // The label band under the picture holds dark text.
        EXPECT_GT(
            CountNear(grab, QRect(cell.left(), cell.top() + 155, cell.width(), 20), Qt::black, 90),
            10)
            << row;
    }
    const QRect first = list.visualItemRect(list.item(0));
    EXPECT_GT(CountNear(grab, first, QColor(255, 0, 255), 30), 300);
    EXPECT_EQ(CountNear(grab, list.visualItemRect(list.item(1)), QColor(255, 0, 255), 30), 0);
}

TEST_F(ThumbNailsPanelTest, ChoosingARowAsksForItsPageButSelectingItFromThePageViewDoesNot) {
    auto model = openModel(writeFile("doc.pdf", 4));
    show(*model);
    std::vector<int> chosen;
    QObject::connect(panel, &ThumbNailsPanel::pageChosen, [&](int n) { chosen.push_back(n); });
    panel->lb()->setCurrentRow(3);
    EXPECT_EQ(chosen, std::vector<int>{4});
    panel->lb()->selectPage(1);
    EXPECT_EQ(panel->lb()->currentRow(), 1);
    EXPECT_EQ(chosen, std::vector<int>{4});
    panel->lb()->selectPage(9); // no such page: nothing
    EXPECT_EQ(panel->lb()->currentRow(), 1);
}

TEST_F(ThumbNailsPanelTest, TheStoredSizeIsAppliedOnTheFirstShowEvenAtTheSlidersMinimum) {
    auto model = openModel(writeFile("doc.pdf", 2));
    std::vector<int> widthsSeen;
    state.Pref_ThumbNailSliderValue = 140;
    window = std::make_unique<QWidget>();
    panel = new ThumbNailsPanel(state, window.get());
    QObject::connect(panel, &ThumbNailsPanel::thumbnailSizeChanged,
                     [&](int w) { widthsSeen.push_back(w); });
    panel->setDocument(model.get());
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    EXPECT_EQ(widthsSeen, std::vector<int>{140});
    EXPECT_EQ(panel->width(), 140);
    EXPECT_EQ(panel->lb()->visualItemRect(panel->lb()->item(0)).height(), 120);
    EXPECT_EQ(panel->ThumbPic(0).size(), QSize(142, 112));
    EXPECT_EQ(model->entry(0)->thumbnail.height(), 90);
}

TEST_F(ThumbNailsPanelTest, ANewSizeMakesEveryThumbnailAgainAndDropsTheRunUnderWay) {
    auto model = openModel(writeFile("doc.pdf", 40));
    show(*model, 140);
    // Released while the first run is under way: its results are stale.
    panel->slider()->setValue(280);
    EXPECT_EQ(state.Pref_ThumbNailSliderValue, 280);
    EXPECT_EQ(panel->width(), 280);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    ASSERT_TRUE(WaitUntil([&] { return !panel->thumbNailThread()->isRunning(); }));
    Settle();
    for (int i = 0; i < model->pageCount(); ++i)
        EXPECT_EQ(model->entry(i)->thumbnail.height(), 230) << i;
}

TEST_F(ThumbNailsPanelTest, NothingIsBuiltWhileHiddenAndShowingAgainBuildsWhatIsMissing) {
    auto model = openModel(writeFile("doc.pdf", 3));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    panel->hide();
    model->addStamp(2, stamp(Qt::white, QRectF(0, 0, 50, 50)));
    Settle();
    EXPECT_FALSE(panel->thumbNailThread()->isRunning());
    EXPECT_EQ(model->pagesWantingThumbnails(), std::vector<int>{2});
    panel->ThumbNailsShow();
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
}

TEST_F(ThumbNailsPanelTest, SingleThumbnailUpdatesTakeOnlyPagesThatExist) {
    auto model = openModel(writeFile("doc.pdf", 3));
    show(*model);
    ASSERT_TRUE(WaitUntil([&] { return allThumbnailsCurrent(*model); }));
    for (const int bad : {-1, 3, 50}) {
        panel->ThumbNailUpdateNumber(bad);
        panel->MacThumbNailUpdate(bad);
        EXPECT_TRUE(panel->ThumbPic(bad).isNull());
    }
    panel->ThumbNailUpdate(-4, QImage(10, 10, QImage::Format_RGB32));
    // One past the last index names the last page.
    QImage render(301, 400, QImage::Format_RGB32);
    render.fill(Qt::cyan);
    panel->ThumbNailUpdate(3, render);
    EXPECT_TRUE(Near(model->entry(2)->thumbnail.pixel(50, 50), Qt::cyan, 0));
    EXPECT_TRUE(model->pagesWantingThumbnails().empty());
    // Rendered again from the document.
    panel->MacThumbNailUpdate(2);
    ASSERT_TRUE(
        WaitUntil([&] { return Near(model->entry(2)->thumbnail.pixel(50, 50), PageColour(2)); }));
}

TEST_F(ThumbNailsPanelTest, ClosingTheColumnDuringARunJoinsTheThread) {
    auto model = openModel(writeFile("doc.pdf", 120));
    show(*model);
    ASSERT_TRUE(panel->thumbNailThread()->isRunning());
    QPointer<ThreadThumbBuild> thread = panel->thumbNailThread();
    delete panel;
    panel = nullptr;
    EXPECT_TRUE(thread.isNull());
    // Results under way when it went are dropped with it.
    Settle();
    model->addStamp(0, stamp(Qt::white, QRectF(0, 0, 10, 10)));
    Settle();
}
