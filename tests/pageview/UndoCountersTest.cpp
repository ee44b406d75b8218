// Undo and redo keep exhibit numbers unique and never give one back: a
// stamp they take away keeps its number out of use, a stamp they bring back
// pushes on the later stamps that took its number since, and the counter
// only moves on; the thumbnails follow.

#include "PageViewTestSupport.h"

#include "document/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using pvtest::PageViewTest;

class UndoCounters : public PageViewTest {
protected:
    // The numbers of the placed stamps, page by page.
    std::vector<qint64> Numbers() {
        std::vector<qint64> numbers;
        for (int p = 0; p < model->pageCount(); ++p) {
            for (const auto& stamp : stamps(p).ThePictures)
                numbers.push_back(stamp->TheCounter);
        }
        return numbers;
    }
    // No number twice, and the counter past every number placed.
    void ExpectUnique(const char* step) {
        const std::vector<qint64> numbers = Numbers();
        const std::set<qint64> distinct(numbers.begin(), numbers.end());
        EXPECT_EQ(distinct.size(), numbers.size()) << step;
        if (!distinct.empty()) {
            EXPECT_GT(preset->Counter, *distinct.rbegin()) << step;
        }
        EXPECT_EQ(counterField, preset->Counter) << step;
    }
    void Place(int page, const QRectF& rect = QRectF(10, 10, 40, 20)) {
        ASSERT_TRUE(view->CreateNewPic(0, 0, page, 0, 0, rect, 0));
    }
    void DeleteFirstStampOf(int page) {
        model->editStamps(page,
                          [](PicturesToDraw& list) { list.ThePictures[0]->IsSelected = true; });
        view->Event_KeyDown(Qt::Key_Delete, Qt::NoModifier);
    }
    bool Undo() { return model->TheUndoManager().UndoAction(); }
    bool Redo() { return model->TheUndoManager().RedoAction(); }
};

TEST_F(UndoCounters, DeleteUndoRedoAndTheNextStampGiveEveryNumberOnce) {
    app.Pref_IncrementAuto = true;
    show(writeDocument(3));
    for (int page : {0, 1, 2})
        Place(page);
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 6, 7}));
    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<qint64> numbers;
        qint64 counter;
    } steps[] = {
        // The later stamps close up, the counter steps back.
        {"delete", [&] { DeleteFirstStampOf(0); }, {5, 6}, 7},
        // The stamp is back with its number; the stamps that took it since
        // are pushed on.
        {"undo", [&] { EXPECT_TRUE(Undo()); }, {5, 6, 7}, 8},
        // Taken away again, it leaves a gap: no number is given back.
        {"redo", [&] { EXPECT_TRUE(Redo()); }, {6, 7}, 8},
        {"undo again", [&] { EXPECT_TRUE(Undo()); }, {5, 6, 7}, 8},
        {"stamp", [&] { Place(2, QRectF(60, 60, 40, 20)); }, {5, 6, 7, 8}, 9},
        {"undo the stamp", [&] { EXPECT_TRUE(Undo()); }, {5, 6, 7}, 9},
        {"undo the third stamp", [&] { EXPECT_TRUE(Undo()); }, {5, 6}, 9},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(Numbers(), s.numbers) << s.step;
        EXPECT_EQ(preset->Counter, s.counter) << s.step;
        ExpectUnique(s.step);
    }
}

TEST_F(UndoCounters, StampsOnTheFollowingPagesUndoneAndRedoneKeepNumbersAndThumbnails) {
    app.Pref_IncrementAuto = true;
    CCVavUdo& v = show(writeDocument(4));
    v.HandleViewMenu(1); // the thumbnail column
    ASSERT_TRUE(pvtest::WaitUntil([&] { return model->pagesWantingThumbnails().empty(); }));
    Place(0, QRectF(0, 0, 300, 400)); // each stamp covers its page
    v.MacCurrentPage = 2;
    v.DuplicateStamps(true);
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 6, 7, 8}));
    ExpectUnique("following pages");
    // A thumbnail, once made again, shows what its page holds now.
    auto thumbnailShowsStamp = [&](int page) {
        EXPECT_TRUE(pvtest::WaitUntil([&] { return !model->entry(page)->thumbnailStale(); }));
        const QImage thumb = model->entry(page)->thumbnail;
        return pvtest::Near(thumb.pixel(thumb.width() / 2, thumb.height() / 2),
                            pvtest::kStampColour);
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Undo());
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5}));
    EXPECT_EQ(preset->Counter, 9); // the numbers undone are not given back
    ExpectUnique("undone");
    for (int page = 1; page < 4; ++page)
        EXPECT_FALSE(thumbnailShowsStamp(page)) << "page " << page + 1 << " after undo";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Redo());
    EXPECT_EQ(Numbers(), (std::vector<qint64>{5, 6, 7, 8}));
    EXPECT_EQ(preset->Counter, 9);
    ExpectUnique("redone");
    for (int page = 0; page < 4; ++page)
        EXPECT_TRUE(thumbnailShowsStamp(page)) << "page " << page + 1 << " after redo";
    Place(3, QRectF(10, 10, 40, 20));
    ExpectUnique("next stamp");
}

} // namespace
