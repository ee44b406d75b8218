// The outline read one level at a time, with hostile structures (loops, huge
// and deep trees) read to an end.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfOutline.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;
using Entry = PdfFixtureOutlineEntry;

namespace {

// Writes small PDFs into a temporary directory, opens them and checks the outline read back: its
// titles, page indexes, ids, and how many entries have been read so far. Well-formed outlines come
// from the fixture writer, broken or looping ones from objects written by hand, and both end in
// the same reading step, which keeps the document open in a member. A test then asks for the top
// level and passes the ids it gets to children() to go down one level at a time.
class PdfOutlineTest : public ::testing::Test {
protected:
    // The outline of a file of `pages` pages with `entries`.
    PdfOutline outlineOf(const std::vector<Entry>& entries, int pages = 5) {
        const QString path = dir.filePath("outline.pdf");
        // The pages are written first because the outline is then added to the file at that path.
        // EXPECT is used since a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(pages)));
        EXPECT_TRUE(AddPdfFixtureOutline(path, entries));
        return read(path);
    }

    PdfOutline read(const QString& path) {
        // Each call replaces the document held from the call before. One that did not open gives
        // an empty outline, so the tests check the size or emptiness of a level before they index
        // into it.
        doc = pdftest::OpenOk(path);
        return doc ? PdfOutline::ofFileOf(*doc->page(0)) : PdfOutline();
    }

    // Raw bytes: object 1 catalogue, 2 pages, 3 page, 4 outlines, then `items`.
    PdfOutline rawOutline(const std::vector<QByteArray>& items) {
        pdftest::RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add(pdftest::RawPdf::Page(2));
        pdf.add("<< /Type /Outlines /First 5 0 R >>");
        // Objects are numbered in the order they are added, so items[i] is object i + 5 and the
        // item after it is i + 6; the /First and /Next references in the tests rely on this.
        for (const QByteArray& item : items)
            pdf.add(item);
        const QString path = dir.filePath("raw.pdf");
        EXPECT_TRUE(pdf.write(path));
        return read(path);
    }

    static QStringList titles(const std::vector<PdfOutlineItem>& items) {
        QStringList out;
        for (const auto& item : items)
            out << item.title;
        return out;
    }

    // Members are destroyed in reverse order, so the document declared below goes before the
    // directory that holds its file is removed.
    QTemporaryDir dir;
    std::unique_ptr<PdfDocument> doc;
};

TEST_F(PdfOutlineTest, LevelsAreReadWhenAskedFor) {
    const PdfOutline outline = outlineOf({
        {"Entry 1", 0},
        {"Entry 2", 1, {{"Child 1", 2}, {"Child 2", 4, {{"Grandchild", 3}}}}},
        {"Entry 3", -1},
    });
    const auto top = outline.topLevel();
    EXPECT_EQ(titles(top), (QStringList{"Entry 1", "Entry 2", "Entry 3"}));
    EXPECT_EQ(outline.itemsRead(), 3); // children wait until asked for
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ((std::vector<bool>{top[0].hasChildren, top[1].hasChildren, top[2].hasChildren}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ((std::vector<int>{top[0].sourcePage, top[1].sourcePage, top[2].sourcePage}),
              (std::vector<int>{0, 1, -1}));

    const auto kids = outline.children(top[1].id);
    EXPECT_EQ(titles(kids), (QStringList{"Child 1", "Child 2"}));
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[1].sourcePage, 4);
    EXPECT_TRUE(kids[1].hasChildren);
    // The three top entries plus the two children; "Grandchild" is not counted, though its parent
    // already reports having children.
    EXPECT_EQ(outline.itemsRead(), 5);
    // Asking again gives the same entries, read once.
    const auto again = outline.children(top[1].id);
    EXPECT_EQ(titles(again), titles(kids));
    EXPECT_EQ(again[0].id, kids[0].id);
    EXPECT_EQ(outline.itemsRead(), 5);
    EXPECT_EQ(titles(outline.children(kids[1].id)), QStringList{"Grandchild"});
    // An entry without children and ids that belong to no entry all give an empty level, not an
    // error.
    EXPECT_TRUE(outline.children(top[0].id).empty());
    EXPECT_TRUE(outline.children(999).empty());
    EXPECT_TRUE(outline.children(-1).empty());
}

TEST_F(PdfOutlineTest, DestinationsAreFoundHoweverTheyAreWritten) {
    using Via = Entry::Via;
    // The four target pages differ and are out of order, so an entry given its neighbour's page
    // would show.
    const PdfOutline outline = outlineOf({
        {"Dest", 3, {}, Via::Dest},
        {"GoTo", 2, {}, Via::GoTo},
        {"Named", 4, {}, Via::Named},
        {"Named too", 1, {}, Via::Named},
    });
    std::vector<int> pages;
    for (const auto& item : outline.topLevel())
        pages.push_back(item.sourcePage);
    EXPECT_EQ(pages, (std::vector<int>{3, 2, 4, 1}));
}

TEST_F(PdfOutlineTest, AFileWithoutOutlineHasNoEntries) {
    const QString path = dir.filePath("plain.pdf");
    ASSERT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(2)));
    EXPECT_TRUE(read(path).topLevel().empty());
    EXPECT_TRUE(PdfOutline().topLevel().empty());
}

TEST_F(PdfOutlineTest, TitlesArePlainOneLineText) {
    const PdfOutline outline = outlineOf({{"Line one\nline two\ttab", 0}, {"<b>bold</b>", 0}});
    EXPECT_EQ(titles(outline.topLevel()),
              (QStringList{"Line one line two tab", "<b>bold</b>"})); // never markup
}

// Hostile structures: each is read to an end, each entry once.
TEST_F(PdfOutlineTest, LoopsEndTheWalk) {
    const struct {
        const char* name;
        std::vector<QByteArray> items; // objects 5, 6, …
        QStringList top;
        QStringList childrenOfFirst;
    } cases[] = {
        {"sibling points back",
         {"<< /Title (a) /Next 6 0 R >>", "<< /Title (b) /Next 5 0 R >>"},
         {"a", "b"},
         {}},
        {"sibling points at itself", {"<< /Title (a) /Next 5 0 R >>"}, {"a"}, {}},
        {"child is its parent",
         {"<< /Title (a) /First 5 0 R /Next 6 0 R >>", "<< /Title (b) >>"},
         {"a", "b"},
         {}},
        {"grandchild leads back up",
         {"<< /Title (a) /First 6 0 R >>", "<< /Title (c) /Next 5 0 R /First 4 0 R >>"},
         {"a"},
         {"c"}},
        {"outline root in its own chain", {"<< /Title (a) /Next 4 0 R >>"}, {"a"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfOutline outline = rawOutline(c.items);
        const auto top = outline.topLevel();
        EXPECT_EQ(titles(top), c.top);
        ASSERT_FALSE(top.empty());
        const auto kids = outline.children(top[0].id);
        EXPECT_EQ(titles(kids), c.childrenOfFirst);
        // Only "grandchild leads back up" gets here with a child: c is object 6, its /Next is a,
        // already read, and its /First is object 4, the outline root, so nothing opens below it.
        for (const auto& kid : kids)
            EXPECT_TRUE(outline.children(kid.id).empty());
    }
}

TEST_F(PdfOutlineTest, HugeAndDeepTreesAreCapped) {
    const int many = kPdfOutlineMaxItems + 500;
    std::vector<QByteArray> chain;
    for (int i = 0; i < many; ++i) {
        const QByteArray next = i + 1 < many ? " /Next " + QByteArray::number(i + 6) + " 0 R" : "";
        chain.push_back("<< /Title (n" + QByteArray::number(i) + ")" + next + " >>");
    }
    const PdfOutline wide = rawOutline(chain);
    // The chain is 500 entries longer than the cap; the entries up to the cap are still given,
    // rather than none.
    EXPECT_EQ(static_cast<int>(wide.topLevel().size()), kPdfOutlineMaxItems);

    // Each entry the only child of the one before: as deep as a real outline
    // goes, every level opens; far deeper, the walk still ends.
    for (int levels : {kPdfOutlineMaxDepth, 200}) {
        SCOPED_TRACE(levels);
        std::vector<QByteArray> nested;
        for (int i = 0; i < levels; ++i) {
            const QByteArray first =
                i + 1 < levels ? " /First " + QByteArray::number(i + 6) + " 0 R" : "";
            nested.push_back("<< /Title (d" + QByteArray::number(i) + ")" + first + " >>");
        }
        const PdfOutline deep = rawOutline(nested);
        std::vector<PdfOutlineItem> level = deep.topLevel();
        // Counts steps down, not levels: a tree of 4 levels takes 3 steps. An entry at the deepest
        // level allowed must report no children, or one step too many would be counted.
        int depth = 0;
        while (!level.empty() && level[0].hasChildren) {
            level = deep.children(level[0].id);
            ++depth;
        }
        EXPECT_LE(depth, kPdfOutlineMaxDepth - 1);
        if (levels == kPdfOutlineMaxDepth) {
            EXPECT_EQ(depth, levels - 1);
        }
        // Each level holds a single entry, so the entries read cannot outnumber the levels opened.
        EXPECT_LE(deep.itemsRead(), kPdfOutlineMaxDepth);
    }
}

TEST_F(PdfOutlineTest, BrokenEntriesReadAsNone) {
    // The first entry has a number for a title and a destination in object 99, which the file does
    // not have; the second names a destination defined nowhere and has a number for its action.
    // Both must still be listed, with -1 as their page.
    const PdfOutline outline = rawOutline({
        "<< /Title 12 /Dest [99 0 R /Fit] /Next 6 0 R >>",
        "<< /Title (named nowhere) /Dest (missing) /A 7 >>",
    });
    const auto top = outline.topLevel();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].title, QString());
    EXPECT_EQ(top[0].sourcePage, -1);
    EXPECT_EQ(top[1].sourcePage, -1);
}

} // namespace
