// Clearing the selected stamps of a document: every page, each page's list
// from its last stamp down, one undo record per stamp, so that undoing them
// newest first gives every list back in its order.

#include "DocumentTestSupport.h"

#include "document/DocumentStampCommands.h"

using namespace doctest;

namespace {

// Places stamps whose left edges encode their page and list position, clears the selected ones,
// then compares the lefts that remain with the callbacks and undo records. Stamps go in through
// addStamp directly, which writes no undo record and leaves the model unmodified, so the records
// and modified flag seen later come from the clearing. The first test also runs the records back
// and forth through the undo manager.
class ClearStampsTest : public DocumentTest {
protected:
    // Page `page` gets stamps at lefts 0, 10, 20…, those at `selected` chosen.
    void place(DocumentModel& model, int page, int count, std::vector<int> selected) {
        for (int k = 0; k < count; ++k) {
            // The page is added to the left edge, so stamp 1 of page 4 sits at 14 and can't be
            // mistaken for one of another page.
            auto pic = stamp(10 * k + page, 0);
            pic->IsSelected = std::find(selected.begin(), selected.end(), k) != selected.end();
            model.addStamp(page, pic);
        }
    }
    static std::vector<double> lefts(const DocumentModel& model, int page) {
        std::vector<double> out;
        for (const auto& pic : model.stamps(page)->ThePictures)
            out.push_back(pic->TheRect.left());
        return out;
    }
};

TEST_F(ClearStampsTest, SelectedStampsGoFromTheEndOfEachListAndComeBackInOrder) {
    auto model = openPages(1);
    place(*model, 0, 3, {0, 2});
    std::vector<std::pair<int, int>> removed;
    const int count = ClearSelectedStamps(
        *model, {}, [&](int page, int index) { removed.emplace_back(page, index); });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lefts(*model, 0), std::vector<double>{10});
    // Going down the list keeps the remaining indices valid: taking 2 first leaves the stamp at 0
    // where it was.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 2}, {0, 0}}));
    EXPECT_TRUE(model->isModified());
    UndoManager& undo = model->TheUndoManager();
    ASSERT_EQ(undo.UndoActionArray().size(), 2u);
    EXPECT_EQ(undo.UndoActionArray()[0].ThePicInd, 2);
    EXPECT_EQ(undo.UndoActionArray()[1].ThePicInd, 0);
    // The newest record puts its stamp back at index 0, turning {10} into {0, 10}; the older one
    // then fits at index 2.
    undo.UndoAction();
    EXPECT_EQ(lefts(*model, 0), (std::vector<double>{0, 10}));
    undo.UndoAction();
    EXPECT_EQ(lefts(*model, 0), (std::vector<double>{0, 10, 20}));
    undo.RedoAction();
    undo.RedoAction();
    EXPECT_EQ(lefts(*model, 0), std::vector<double>{10});
}

TEST_F(ClearStampsTest, EveryPageIsExaminedAndOnlyTheSelectedPagesChange) {
    auto model = openPages(5);
    place(*model, 1, 2, {1});
    place(*model, 3, 1, {0});
    place(*model, 4, 2, {});
    std::vector<int> pages;
    ClearSelectedStamps(*model, [&](int page) { pages.push_back(page); });
    // Pages 0 and 2 hold no stamps and page 4 has none selected, yet the page callback still runs
    // for them.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(lefts(*model, 1), std::vector<double>{1});
    EXPECT_TRUE(lefts(*model, 3).empty());
    EXPECT_EQ(lefts(*model, 4), (std::vector<double>{4, 14}));
    const auto& records = model->TheUndoManager().UndoActionArray();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ThePageInd, 1); // page order
    EXPECT_EQ(records[1].ThePageInd, 3);
}

TEST_F(ClearStampsTest, NothingSelectedChangesNothing) {
    auto model = openPages(2);
    place(*model, 0, 2, {});
    EXPECT_EQ(ClearSelectedStamps(*model), 0);
    EXPECT_FALSE(model->isModified());
    EXPECT_TRUE(model->TheUndoManager().UndoActionArray().empty());
    EXPECT_EQ(lefts(*model, 0), (std::vector<double>{0, 10}));
}

} // namespace
