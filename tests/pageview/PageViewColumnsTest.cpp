// The page view with its thumbnail column and its outline list, in a bare
// window over generated documents whose pages are told apart by their colour
// and width: thumbnails for every page in the thumbnail mode, a row that
// shows its page, rows moved and files dropped with every page keeping what
// belongs to it while the same page stays shown, outline entries that lead
// to their pages wherever they are, the controls of each view mode, and the
// thumbnail thread stopped when the mode is left and joined when the view
// closes.

#include "PageListTestSupport.h"
#include "PageViewTestSupport.h"

#include "MouseInput.h"
#include "pageview/ThreadThumbBuild.h"

#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using fixtures::PdfFixtureOutlineEntry;
using pltest::PageColour;

// What belongs to a page and must travel with it.
struct Belongings {
    double stampLeft = -1;
    QString label;
    qint64 thumbnailKey = 0;
};

class PageViewColumnsTest : public pvtest::PageViewTest {
protected:
    void SetUp() override {
        PageViewTest::SetUp();
        app.Pref_ThumbNailSliderValue = 140; // five rows fit the list
    }

    // Pages told apart by colour and width (WriteColouredPages), labelled i,
    // ii, iii… unless `first` is given.
    QString colouredDocument(const QString& name, int count, int base = 300, int first = 0) {
        const QString path = dir.filePath(name);
        std::vector<fixtures::PdfFixtureLabel> labels;
        if (first == 0)
            labels = {{0, 'r', "", 1}};
        EXPECT_TRUE(pltest::WriteColouredPages(path, count, base, first, labels));
        return path;
    }

    // A fresh view of `path` in view mode `mode`.
    CCVavUdo& showIn(const QString& path, int mode) {
        window.reset();
        model.reset();
        CCVavUdo& v = show(path);
        v.HandleViewMenu(mode);
        return v;
    }

    bool thumbnailsCurrent() const { return model->pagesWantingThumbnails().empty(); }

    // A point in the upper part of row `row`; below every row for row ==
    // count.
    QPoint onRow(int row) {
        ::LB& list = *view->LB;
        if (row >= list.count()) {
            const QRect last = list.visualItemRect(list.item(list.count() - 1));
            return {last.center().x(), last.bottom() + 10};
        }
        const QRect cell = list.visualItemRect(list.item(row));
        return {cell.center().x(), cell.top() + 5};
    }

    static void click(QWidget& widget, QPoint at) {
        MouseInput::Send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        MouseInput::Send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    std::map<PageId, Belongings> belongings() const {
        std::map<PageId, Belongings> out;
        for (int i = 0; i < model->pageCount(); ++i) {
            const PageEntry& e = *model->entry(i);
            const auto& list = e.stamps.ThePictures;
            out[e.id] = {list.empty() ? -1 : list.front()->TheRect.left(), model->pageLabel(i),
                         e.thumbnail.cacheKey()};
        }
        return out;
    }

    // The page at `index` is the one shown: on the canvas, in the page field,
    // on the page scroll bar and selected in the list.
    void expectShown(int index, QColor colour, const char* what) {
        waitForPage();
        EXPECT_EQ(view->CurrentPage(), index) << what;
        EXPECT_EQ(view->vScrollBar->value(), index + 1) << what;
        EXPECT_EQ(pageField, index + 1) << what;
        if (view->ViewNumber == 1) {
            EXPECT_EQ(view->LB->currentRow(), index) << what;
        }
        const QImage img = grab();
        EXPECT_TRUE(pltest::Near(img.pixel(at(150, 200)), colour))
            << what << " " << std::hex << img.pixel(at(150, 200));
    }
};

TEST_F(PageViewColumnsTest, ThumbnailsArriveForEveryPageAndMatchThePages) {
    CCVavUdo& v = showIn(colouredDocument("doc.pdf", 6), 1);
    ASSERT_TRUE(pvtest::WaitUntil([&] { return thumbnailsCurrent(); }));
    ASSERT_TRUE(pvtest::WaitUntil([&] { return !v.ThumbProgressBar->isVisible(); }));
    ASSERT_EQ(v.LB->count(), 6);
    for (int i = 0; i < 6; ++i) {
        const QImage& thumb = model->entry(i)->thumbnail;
        ASSERT_FALSE(thumb.isNull()) << i;
        EXPECT_LE(thumb.width(), v.ThumbNailWidth());
        EXPECT_TRUE(pltest::Near(thumb.pixel(thumb.width() / 2, thumb.height() / 2), PageColour(i)))
            << i;
        // As the list paints it: the picture, its edge and its label.
        EXPECT_EQ(v.ThumbPic(i).size(), QSize(142, 112)) << i;
    }
    // The rows in sight show their pages.
    pltest::Settle();
    const QImage rows = v.LB->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(pltest::CountNear(rows, v.LB->visualItemRect(v.LB->item(row)), PageColour(row)),
                  1000)
            << row;
}

TEST_F(PageViewColumnsTest, AClickOnARowShowsThatPage) {
    CCVavUdo& v = showIn(colouredDocument("doc.pdf", 5), 1);
    pltest::Settle(); // the list lays its rows out
    for (const int row : {3, 0, 4, 1}) {
        click(*v.LB->viewport(), v.LB->visualItemRect(v.LB->item(row)).center());
        expectShown(row, PageColour(row), "row click");
    }
    // Paging with the page scroll bar moves the selection, and asks for no
    // page in turn.
    v.vScrollBar->setValue(3);
    expectShown(2, PageColour(2), "scroll bar");
}

TEST_F(PageViewColumnsTest, MovedRowsAndDroppedFilesKeepEachPagesBelongingsAndThePageShown) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const QString dropped = colouredDocument("dropped.pdf", 3, 500, 5);
    auto dragRow = [this](int from, int toRow) {
        std::unique_ptr<QMimeData> data(view->LB->mimeData({view->LB->item(from)}));
        pltest::SendDrop(*view->LB->viewport(), *data, onRow(toRow));
    };
    auto dropFile = [&](int row) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        pltest::SendDrop(*view->LB->viewport(), data, onRow(row));
    };
    const std::vector<Case> cases = {
        {"the shown row to the top", [&] { dragRow(2, 0); }},
        {"a later row before the shown one", [&] { dragRow(4, 1); }},
        {"an earlier row below the last", [&] { dragRow(0, 5); }},
        {"a file dropped on the first row", [&] { dropFile(0); }},
        {"a file dropped after the shown page", [&] { dropFile(4); }},
    };
    for (const Case& c : cases) {
        CCVavUdo& v = showIn(colouredDocument("doc.pdf", 5), 1);
        for (int i = 0; i < 5; ++i)
            v.CreateNewPic_Sub(0, 0, i, 0, 0, QRectF(10 * i, 10, 40, 20), 0);
        v.GoToPage(3);
        ASSERT_TRUE(pvtest::WaitUntil([&] { return thumbnailsCurrent(); })) << c.what;
        pltest::Settle();
        const PageId shown = model->idAt(2);
        const auto before = belongings();

        c.act();

        EXPECT_EQ(v.LB->count(), model->pageCount()) << c.what;
        EXPECT_EQ(v.DocPageCount, model->pageCount()) << c.what;
        EXPECT_EQ(v.vScrollBar->maximum(), model->pageCount()) << c.what;
        expectShown(model->indexOf(shown), PageColour(2), c.what);
        const auto after = belongings();
        for (const auto& [id, was] : before) {
            ASSERT_TRUE(after.count(id)) << c.what;
            EXPECT_EQ(after.at(id).stampLeft, was.stampLeft) << c.what;
            EXPECT_EQ(after.at(id).label, was.label) << c.what;
            EXPECT_EQ(after.at(id).thumbnailKey, was.thumbnailKey) << c.what;
        }
        // Pages that came in have no stamps, and get their thumbnails.
        ASSERT_TRUE(pvtest::WaitUntil([&] { return thumbnailsCurrent(); })) << c.what;
        for (int i = 0; i < model->pageCount(); ++i) {
            const int width = model->page(i)->mediaWidth();
            const int colour = width >= 500 ? 5 + (width - 500) : width - 300;
            const QImage& thumb = model->entry(i)->thumbnail;
            EXPECT_TRUE(pltest::Near(thumb.pixel(thumb.width() / 2, thumb.height() * 3 / 4),
                                     PageColour(colour)))
                << c.what << " " << i;
            EXPECT_EQ(model->stamps(i)->ThePictures.empty(), width >= 500) << c.what << " " << i;
        }
    }
}

TEST_F(PageViewColumnsTest, AnOutlineEntryLeadsToItsPageAlsoAfterRowsMoved) {
    const QString path = colouredDocument("doc.pdf", 5);
    ASSERT_TRUE(fixtures::AddPdfFixtureOutline(
        path, {PdfFixtureOutlineEntry("One", 0), PdfFixtureOutlineEntry("Three", 2),
               PdfFixtureOutlineEntry("Five", 4), PdfFixtureOutlineEntry("Nowhere", -1)}));
    CCVavUdo& v = showIn(path, 2);
    ASSERT_EQ(v.LBTOC->topLevelItemCount(), 4);
    auto clickEntry = [&](int row) {
        click(*v.LBTOC->viewport(), v.LBTOC->visualItemRect(v.LBTOC->topLevelItem(row)).center());
    };
    clickEntry(1);
    expectShown(2, PageColour(2), "Three");
    clickEntry(2);
    expectShown(4, PageColour(4), "Five");
    clickEntry(3); // leads nowhere: the page stays
    expectShown(4, PageColour(4), "Nowhere");

    // The third page moved to the top in the thumbnail mode; back in the
    // outline, its entry leads to it where it is now.
    v.HandleViewMenu(1);
    pltest::Settle();
    std::unique_ptr<QMimeData> data(v.LB->mimeData({v.LB->item(2)}));
    pltest::SendDrop(*v.LB->viewport(), *data, onRow(0));
    v.HandleViewMenu(2);
    ASSERT_EQ(v.LBTOC->topLevelItemCount(), 4);
    clickEntry(1);
    expectShown(0, PageColour(2), "Three after the move");
    clickEntry(0);
    expectShown(1, PageColour(0), "One after the move");
    clickEntry(2);
    expectShown(4, PageColour(4), "Five after the move");
}

TEST_F(PageViewColumnsTest, EachModeShowsItsControlsAndLeavingThumbnailsStopsTheirRun) {
    CCVavUdo& v = showIn(colouredDocument("doc.pdf", 120), 1);
    struct Shown {
        bool column, outline;
    };
    auto expectControls = [&](Shown s, const char* what) {
        EXPECT_EQ(v.LB->isVisible(), s.column) << what;
        EXPECT_EQ(v.Slider1->isVisible(), s.column) << what;
        EXPECT_EQ(v.LBTOC->isVisible(), s.outline) << what;
    };
    expectControls({true, false}, "thumbnails");
    EXPECT_TRUE(v.ThumbProgressBar->isVisible());
    ASSERT_TRUE(v.ThumbNailThread()->isRunning());

    v.HandleViewMenu(0);
    expectControls({false, false}, "page only");
    EXPECT_FALSE(v.ThumbProgressBar->isVisible());
    EXPECT_FALSE(v.ThumbNailThread()->isRunning());
    // Whatever the stopped run had made by then is dropped: it was superseded
    // before any of it reached the interface thread.
    pltest::Settle();
    EXPECT_EQ(model->pagesWantingThumbnails().size(), 120u);

    v.HandleViewMenu(2);
    expectControls({false, true}, "outline");
    EXPECT_FALSE(v.ThumbNailThread()->isRunning());

    // Back in the thumbnail mode the run takes up what is missing.
    v.HandleViewMenu(1);
    expectControls({true, false}, "thumbnails again");
    ASSERT_TRUE(pvtest::WaitUntil([&] { return thumbnailsCurrent(); }));
    ASSERT_TRUE(pvtest::WaitUntil([&] { return !v.ThumbProgressBar->isVisible(); }));
}

TEST_F(PageViewColumnsTest, ClosingTheViewDuringARunJoinsTheThumbnailThread) {
    CCVavUdo& v = showIn(colouredDocument("doc.pdf", 120), 1);
    ASSERT_TRUE(v.ThumbNailThread()->isRunning());
    QPointer<ThreadThumbBuild> thread = v.ThumbNailThread();
    window.reset(); // the view goes with its window
    view = nullptr;
    EXPECT_TRUE(thread.isNull());
    // Results under way when it went are dropped with it; the model lives on.
    pltest::Settle();
    model->addStamp(0, std::make_shared<CustomPic>(8, 8));
    pltest::Settle();
    EXPECT_FALSE(model->pagesWantingThumbnails().empty());
}

} // namespace
