// The page library of the twin page view over a document model: pages drawn
// as PNG at the dpi asked, a page move that carries the page's stamps and
// label and refuses a bad place without moving anything, the selected page's
// rotation, the outline as a flat linked table whose targets follow moved
// pages, and the library's error texts.

#include "DocumentTestSupport.h"
#include "FivePagesFixture.h"
#include "PdfOutlineFixtures.h"

#include "document/WinPdfLibrary.h"

#include <QImage>

using namespace doctest;

namespace {

class WinPdfLibraryTest : public DocumentTest {
protected:
    void SetUp() override {
        const QString path = dir.filePath("five.pdf");
        ASSERT_TRUE(fixtures::WriteFivePagesWithOutline(path));
        model = openModel(path);
        ASSERT_TRUE(model);
        library = std::make_unique<WinPdfLibrary>(*model);
    }

    // The pages in order, by their number in the file (the widths are 200 +
    // index).
    std::vector<int> order() const {
        std::vector<int> out;
        for (int w : widths(*model))
            out.push_back(w - 199);
        return out;
    }

    std::unique_ptr<DocumentModel> model;
    std::unique_ptr<WinPdfLibrary> library;
};

TEST_F(WinPdfLibraryTest, PagesAreDrawnAsPngAtTheDpiAsked) {
    const auto threadLibrary = library->OpenForThread();
    for (QuickPdf::Backend* backend :
         {static_cast<QuickPdf::Backend*>(library.get()), threadLibrary.get()}) {
        const QByteArray data = backend->QPDFRenderPageToString(0, 3, 1, 48);
        ASSERT_TRUE(data.startsWith("\x89PNG"));
        const QImage page = QImage::fromData(data, "PNG");
        // 202 × 300 points at 48 dpi.
        EXPECT_NEAR(page.width(), 202 * 48 / 72.0, 1.0);
        EXPECT_NEAR(page.height(), 300 * 48 / 72.0, 1.0);
        for (int missing : {0, 6, -1})
            EXPECT_TRUE(backend->QPDFRenderPageToString(0, missing, 1, 48).isEmpty()) << missing;
    }
}

TEST_F(WinPdfLibraryTest, AMovedPageTakesItsStampsAndLabel) {
    model->addStamp(3, stamp(10, 10));
    const PageId moved = model->idAt(3);
    ASSERT_EQ(library->QPDFSelectPage(0, 4), 1);
    ASSERT_EQ(library->QPdfMovePage(2), 1);
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(model->idAt(1), moved);
    ASSERT_EQ(model->stamps(1)->ThePictures.size(), 1u);
    EXPECT_TRUE(model->stamps(3)->ThePictures.empty());
    EXPECT_TRUE(model->isModified());
}

TEST_F(WinPdfLibraryTest, ABadPlaceMovesNothing) {
    const struct {
        const char* name;
        int select, to;
        int selected; // what selecting gives
    } cases[] = {
        {"no such page selected", 6, 2, 0},
        {"nothing selected", 0, 2, 0},
        {"beyond the last page", 2, 6, 1},
        {"before the first page", 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(library->QPDFSelectPage(0, c.select), c.selected);
        EXPECT_EQ(library->QPdfMovePage(c.to), 0);
        EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_FALSE(model->isModified());
    }
}

TEST_F(WinPdfLibraryTest, TheRotationIsThatOfTheSelectedPage) {
    ASSERT_TRUE(model->setRotation(2, 90));
    EXPECT_EQ(library->QPdfPageRotation(), 0); // nothing selected
    library->QPDFSelectPage(0, 3);
    EXPECT_EQ(library->QPdfPageRotation(), 90);
    library->QPDFSelectPage(0, 2);
    EXPECT_EQ(library->QPdfPageRotation(), 0);
}

// The outline read through the library: "title page" per entry, depth first,
// with its previous-sibling link checked on the way.
QStringList walk(QuickPdf::Backend& lib, int first) {
    QStringList out;
    int previous = 0;
    for (int id = first; id != 0; id = lib.QPdfOutlineGetNext(id)) {
        EXPECT_EQ(lib.QPdfOutlineGetPrev(id), previous);
        previous = id;
        int page = lib.QPdfGetDestPage(lib.QPdfOutlineDest(id));
        if (lib.QPdfOutlineDest(id) == 0)
            page = lib.QPdfGetDestPage(lib.QpdfGetActionDest(lib.QpdfOutLineGetActionId(id)));
        out << QString("%1 %2").arg(lib.QPdfOutlineTitle(id)).arg(page);
        out << walk(lib, lib.QPdfOutlineGetFirstChild(id));
    }
    return out;
}

TEST_F(WinPdfLibraryTest, TheOutlineIsAFlatLinkedTableWhoseTargetsFollowThePages) {
    EXPECT_EQ(walk(*library, library->QPdfOutlineGetFirst()),
              (QStringList{"A 1", "B 2", "B1 3", "B2 4", "C 5"}));
    // Page 4 (B2's) moved first: the next listing follows it.
    library->QPDFSelectPage(0, 4);
    library->QPdfMovePage(1);
    EXPECT_EQ(walk(*library, library->QPdfOutlineGetFirst()),
              (QStringList{"A 2", "B 3", "B1 4", "B2 1", "C 5"}));
    // Ids outside the table lead nowhere.
    for (int id : {0, -1, 6, 1000}) {
        EXPECT_EQ(library->QPdfOutlineGetFirstChild(id), 0);
        EXPECT_EQ(library->QPdfOutlineGetNext(id), 0);
        EXPECT_TRUE(library->QPdfOutlineTitle(id).isEmpty());
        EXPECT_EQ(library->QPdfGetDestPage(id), 0);
    }
}

TEST_F(WinPdfLibraryTest, EntriesWithoutAPageAndDocumentsWithoutAnOutline) {
    const QString path = dir.filePath("plain.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(2)));
    auto plain = openModel(path);
    WinPdfLibrary none(*plain);
    EXPECT_EQ(none.QPdfOutlineGetFirst(), 0);

    ASSERT_TRUE(fixtures::AddPdfFixtureOutline(path, {{"Cover"}}));
    auto cover = openModel(path);
    WinPdfLibrary lib(*cover);
    ASSERT_EQ(lib.QPdfOutlineGetFirst(), 1);
    EXPECT_EQ(lib.QPdfOutlineTitle(1), "Cover");
    EXPECT_EQ(lib.QPdfOutlineDest(1), 0);
    EXPECT_EQ(lib.QpdfOutLineGetActionId(1), 0);
}

TEST_F(WinPdfLibraryTest, ALargeOutlineIsCapped) {
    const QString path = dir.filePath("large.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(1)));
    std::vector<fixtures::PdfFixtureOutlineEntry> entries;
    for (int i = 0; i < platform::kPdfOutlineMaxItems + 50; ++i)
        entries.emplace_back(QString::number(i), 0);
    ASSERT_TRUE(fixtures::AddPdfFixtureOutline(path, entries));
    auto large = openModel(path);
    WinPdfLibrary lib(*large);
    int count = 0;
    for (int id = lib.QPdfOutlineGetFirst(); id != 0; id = lib.QPdfOutlineGetNext(id))
        ++count;
    EXPECT_EQ(count, platform::kPdfOutlineMaxItems);
}

TEST_F(WinPdfLibraryTest, TheErrorTexts) {
    EXPECT_EQ(library->QPdfStringError_(-9000), "The document could not be opened.");
    EXPECT_EQ(library->QPdfStringError_(-9001), "The document could not be written.");
    EXPECT_TRUE(library->QPdfStringError_(0).isEmpty());
}

} // namespace
