// The outline list: first level only, children read when an entry is opened
// and dropped when it is closed, a click shows the entry's page wherever it
// now is, and entries that lead nowhere do nothing.

#include "PageListTestSupport.h"
#include "PdfOutlineFixtures.h"

#include "pageview/LBTOC.h"

using namespace pltest;
using fixtures::PdfFixtureOutlineEntry;

namespace {

PdfFixtureOutlineEntry entry(const QString& title, int page,
                             std::vector<PdfFixtureOutlineEntry> children = {}) {
    return PdfFixtureOutlineEntry(title, page, std::move(children));
}

class LBTOCTest : public PageListTest {
protected:
    void open(const std::vector<PdfFixtureOutlineEntry>& outline, int pages = 5) {
        const QString path = writeFile("doc.pdf", pages);
        if (!outline.empty()) {
            ASSERT_TRUE(fixtures::AddPdfFixtureOutline(path, outline));
        }
        model = openModel(path);
        toc.setDocument(model.get());
        QObject::connect(&toc, &LBTOC::pageChosen, [this](int n) { chosen.push_back(n); });
        toc.MacGetTOC();
    }

    // The rows as shown, depth-first, each title indented by its depth.
    QStringList shown() const {
        QStringList out;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* row, int depth) {
            out << QString(depth * 2, ' ') + row->text(0);
            for (int i = 0; i < row->childCount(); ++i)
                walk(row->child(i), depth + 1);
        };
        for (int i = 0; i < toc.topLevelItemCount(); ++i)
            walk(toc.topLevelItem(i), 0);
        return out;
    }

    const std::vector<PdfFixtureOutlineEntry> kOutline{
        entry("Intro", 0),
        entry("Body", 2, {entry("Part A", 1), entry("Part B", 3, {entry("Deep", 4)})}),
        entry("End", 4), entry("Nowhere", -1)};

    LBTOC toc;
    std::unique_ptr<DocumentModel> model;
    std::vector<int> chosen;
};

} // namespace

TEST_F(LBTOCTest, ShowsTheFirstLevelClosedAndReadsChildrenWhenOpened) {
    open(kOutline);
    EXPECT_EQ(shown(), (QStringList{"Intro", "Body", "End", "Nowhere"}));
    // Every first-level row can be opened, children or not.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(toc.topLevelItem(i)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    toc.topLevelItem(1)->setExpanded(true);
    EXPECT_EQ(shown(), (QStringList{"Intro", "Body", "  Part A", "  Part B", "End", "Nowhere"}));
    QTreeWidgetItem* partA = toc.topLevelItem(1)->child(0);
    QTreeWidgetItem* partB = toc.topLevelItem(1)->child(1);
    EXPECT_EQ(partA->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(partB->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    partB->setExpanded(true);
    EXPECT_EQ(shown().size(), 7);
    // Opening an entry without children adds nothing.
    toc.topLevelItem(0)->setExpanded(true);
    EXPECT_EQ(toc.topLevelItem(0)->childCount(), 0);
    // Closed, its rows go; opened again, they come back closed.
    toc.topLevelItem(1)->setExpanded(false);
    EXPECT_EQ(shown(), (QStringList{"Intro", "Body", "End", "Nowhere"}));
    toc.topLevelItem(1)->setExpanded(true);
    EXPECT_EQ(shown(), (QStringList{"Intro", "Body", "  Part A", "  Part B", "End", "Nowhere"}));
    EXPECT_FALSE(toc.topLevelItem(1)->child(1)->isExpanded());
}

TEST_F(LBTOCTest, AClickShowsTheEntrysPageAlsoAfterPagesMoved) {
    open(kOutline);
    toc.topLevelItem(1)->setExpanded(true);
    QTreeWidgetItem* partB = toc.topLevelItem(1)->child(1);
    EXPECT_FALSE(toc.LBTOC_CellClick(partB));
    EXPECT_FALSE(toc.LBTOC_CellClick(toc.topLevelItem(2)));
    EXPECT_EQ(chosen, (std::vector<int>{4, 5}));
    // The page of "Part B" (index 3) moved first; "End"'s page moved one on.
    ASSERT_TRUE(model->movePage(3, 0));
    chosen.clear();
    toc.LBTOC_CellClick(partB);
    toc.LBTOC_CellClick(toc.topLevelItem(2));
    toc.LBTOC_CellClick(toc.topLevelItem(0));
    EXPECT_EQ(chosen, (std::vector<int>{1, 5, 2}));
}

TEST_F(LBTOCTest, AnEntryLeadingNowhereOrToARemovedPageDoesNothing) {
    open(kOutline);
    toc.LBTOC_CellClick(toc.topLevelItem(3)); // no destination
    ASSERT_TRUE(model->removePage(2));        // "Body"'s page
    logLines.clear();
    toc.LBTOC_CellClick(toc.topLevelItem(1));
    EXPECT_TRUE(chosen.empty());
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines.front().contains("Body"));
    // The list still takes clicks that lead somewhere.
    toc.LBTOC_CellClick(toc.topLevelItem(2));
    EXPECT_EQ(chosen, std::vector<int>{4});
}

TEST_F(LBTOCTest, ADoubleClickTogglesTheSelectedRowOnly) {
    open(kOutline);
    toc.LBTOC_DoubleClick(); // nothing selected
    EXPECT_EQ(shown().size(), 4);
    toc.setCurrentItem(toc.topLevelItem(1));
    toc.LBTOC_DoubleClick();
    EXPECT_TRUE(toc.topLevelItem(1)->isExpanded());
    EXPECT_EQ(shown().size(), 6);
    toc.LBTOC_DoubleClick();
    EXPECT_FALSE(toc.topLevelItem(1)->isExpanded());
    EXPECT_EQ(shown().size(), 4);
}

TEST_F(LBTOCTest, TitlesAreShownAsPlainText) {
    open({entry("<b>Bold</b> &amp; <img src=\"/etc/passwd\">", 0)});
    EXPECT_EQ(toc.topLevelItem(0)->text(0), "<b>Bold</b> &amp; <img src=\"/etc/passwd\">");
}

TEST_F(LBTOCTest, ADocumentWithoutOutlineShowsAnEmptyList) {
    open({});
    EXPECT_EQ(toc.topLevelItemCount(), 0);
    // Filling again starts over: nothing opened before stays open.
    open(kOutline);
    toc.topLevelItem(1)->setExpanded(true);
    toc.MacGetTOC();
    EXPECT_EQ(shown().size(), 4);
}
