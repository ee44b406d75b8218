// Outline clicks and annotations through the document model: an outline
// entry leads to its page wherever that page now is, and nowhere once the
// page is removed.

#include "DocumentTestSupport.h"
#include "PdfOutlineFixtures.h"

using namespace doctest;

namespace {

using DocumentOutlineTest = DocumentTest;

// The outline is read from the model only after the edit, so the indexes come from the page order
// as it now stands and not from the file.
TEST_F(DocumentOutlineTest, OutlineEntriesFollowTheirPages) {
    const struct {
        const char* name;
        std::function<void(DocumentModel&)> edit;
        // Moving page 0 to index 4 turns 0 1 2 3 4 into 1 2 3 4 0, so the pages first at 0, 2 and
        // 4 are found at 4, 1 and 3. A removed page gives -1.
        std::vector<int> expected; // index shown for the entries to pages 0, 2, 4
    } cases[] = {
        {"as opened", [](DocumentModel&) {}, {0, 2, 4}},
        {"first page moved last", [](DocumentModel& m) { m.movePage(0, 4); }, {4, 1, 3}},
        {"last page moved first", [](DocumentModel& m) { m.movePage(4, 0); }, {1, 3, 0}},
        {"page removed", [](DocumentModel& m) { m.removePage(2); }, {0, -1, 3}},
        {"pages dropped in front",
         [this](DocumentModel& m) { m.insertFile(writeFile("front.pdf", 2, 300), 0, {}); },
         {2, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written and opened anew for each case, so that one case's edit cannot shift the pages of
        // the next.
        const QString path = writeFile("outlined.pdf", 5, 100);
        ASSERT_TRUE(fixtures::AddPdfFixtureOutline(path, {{"One", 0}, {"Three", 2}, {"Five", 4}}));
        auto model = openModel(path);
        ASSERT_TRUE(model);
        c.edit(*model);
        const auto top = model->outline().topLevel();
        // The entry to a removed page still counts here: it stays in the outline and only its
        // index becomes -1.
        ASSERT_EQ(top.size(), 3u);
        std::vector<int> shown;
        for (const auto& item : top)
            shown.push_back(model->pageIndexForOutline(item));
        EXPECT_EQ(shown, c.expected);
    }
}

// An entry with a title alone gives the same -1 as one whose page was removed.
TEST_F(DocumentOutlineTest, AnEntryWithoutDestinationLeadsNowhere) {
    const QString path = writeFile("outlined.pdf", 2, 100);
    ASSERT_TRUE(fixtures::AddPdfFixtureOutline(path, {{"Cover"}}));
    auto model = openModel(path);
    ASSERT_TRUE(model);
    const auto top = model->outline().topLevel();
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(model->pageIndexForOutline(top[0]), -1);
}

TEST_F(DocumentOutlineTest, AnnotationsAreReadFromEachPagesOwnFile) {
    const QString path = writeFile("annotated.pdf", 2, 100);
    ASSERT_TRUE(
        fixtures::AddPdfFixtureAnnotations(path, 1, {{"Text", {1, 1, 9, 9}, "A", "main", ""}}));
    const QString drop = writeFile("drop.pdf", 2, 300);
    ASSERT_TRUE(
        fixtures::AddPdfFixtureAnnotations(drop, 0, {{"Square", {1, 1, 9, 9}, "B", "drop", ""}}));
    auto model = openModel(path);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->insertFile(drop, 0, {}).ok);
    // The insertion gives drop 0, drop 1, main 0, main 1; moving the last page to index 1 gives
    // drop 0, main 1, drop 1, main 0. The two files now alternate, so annotations looked up in the
    // wrong file would show.
    ASSERT_TRUE(model->movePage(3, 1));
    QStringList contents;
    for (int i = 0; i < model->pageCount(); ++i) {
        QStringList page;
        for (const auto& a : model->annotations(i))
            page << a.subtype + ":" + a.contents;
        // A page without annotations adds an empty string, which keeps list positions equal to
        // page indexes.
        contents << page.join(',');
    }
    EXPECT_EQ(contents, (QStringList{"Square:drop", "Text:main", "", ""}));
}

} // namespace
