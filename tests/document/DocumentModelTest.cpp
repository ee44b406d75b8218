// The document model: one list of page entries kept in step with the PDF
// layer's page list, stable ids, what travels with a page, rotation, bad
// indexes, and the pages of dropped files.

#include "DocumentTestSupport.h"
#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

using namespace doctest;

namespace {

using DocumentModelTest = DocumentTest;

// The pages get widths counting up from 100, so a width identifies a page in these tests wherever
// it moves.
TEST_F(DocumentModelTest, OpenGivesOneEntryPerPageWithItsOwnId) {
    auto model = openPages(3);
    ASSERT_TRUE(model);
    EXPECT_EQ(widths(*model), (std::vector<int>{100, 101, 102}));
    const std::vector<PageId> all = ids(*model);
    EXPECT_EQ(std::set<PageId>(all.begin(), all.end()).size(), 3u);
    // Zero must never be a real id, because idAt() returns it for an index that names no page.
    EXPECT_EQ(std::count(all.begin(), all.end(), PageId(0)), 0);
    ASSERT_EQ(model->sources().size(), 1u);
    EXPECT_EQ(model->mainSource().pageCount, 3);
    for (int i = 0; i < 3; ++i) {
        // Source 0 is the file the document was opened from, and sourceIndex is the page's place
        // in that file, not in the window.
        EXPECT_EQ(model->entry(i)->source, 0);
        EXPECT_EQ(model->entry(i)->sourceIndex, i);
        EXPECT_TRUE(model->entry(i)->thumbnailStale()); // none made yet
    }
    EXPECT_EQ(model->pageLabels(), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(model->isModified());
}

// A file that is not a PDF and a file that does not exist are reported the same way: no model, and
// a message that can be shown.
TEST_F(DocumentModelTest, OpenFailuresComeBackAsResults) {
    const QString text = dir.filePath("note.pdf");
    ASSERT_TRUE(fixtures::WriteNotPdf(text));
    const QString missing = dir.filePath("gone.pdf");
    for (const QString& path : {text, missing}) {
        SCOPED_TRACE(path.toStdString());
        const DocumentOpenResult opened = DocumentModel::open(path, QString());
        EXPECT_FALSE(opened.ok);
        EXPECT_FALSE(opened.model);
        EXPECT_FALSE(opened.message.isEmpty());
    }
}

// Each operation applied to a 5-page model, then the page order (by width)
// and the ids: an id follows its page and a removed id never comes back.
TEST_F(DocumentModelTest, IdsFollowTheirPagesThroughMovesAndRemovals) {
    struct Op {
        enum { Move, Remove } kind;
        // For a move, a is the index to take from and b the index to end at. For a removal only a
        // is used.
        int a, b;
    };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<int> widths; // expected order
    };
    // The target of a move is the page's index once the move is done: taking 100 from 0 to 3 gives
    // 101, 102, 103, 100, 104. In the last case the removal shifts the rest first, so index 3 then
    // names page 104.
    const Case cases[] = {
        {"move down",
         {{
             Op::Move,
             0,
             3,
         }},
         {101, 102, 103, 100, 104}},
        {"move up", {{Op::Move, 4, 1}}, {100, 104, 101, 102, 103}},
        {"move in place", {{Op::Move, 2, 2}}, {100, 101, 102, 103, 104}},
        {"remove", {{Op::Remove, 1, 0}}, {100, 102, 103, 104}},
        {"remove then move", {{Op::Remove, 0, 0}, {Op::Move, 3, 0}}, {104, 101, 102, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = openPages(5);
        ASSERT_TRUE(model);
        // Filled before any operation runs, so it records which id each page started with.
        // Afterwards the expected widths are looked up here to find the ids that should stand at
        // each index.
        std::map<int, PageId> idOfWidth;
        for (int i = 0; i < 5; ++i)
            idOfWidth[model->page(i)->mediaWidth()] = model->idAt(i);
        for (const Op& op : c.ops) {
            if (op.kind == Op::Move)
                EXPECT_TRUE(model->movePage(op.a, op.b));
            else
                EXPECT_TRUE(model->removePage(op.a));
        }
        EXPECT_EQ(widths(*model), c.widths);
        for (int i = 0; i < model->pageCount(); ++i) {
            EXPECT_EQ(model->idAt(i), idOfWidth[c.widths[i]]);
            EXPECT_EQ(model->indexOf(model->idAt(i)), i);
            // Compares the page objects themselves, so the entry list and the PDF layer's list
            // must name the same page at each index, not just pages of equal size.
            EXPECT_EQ(model->pdf().page(i), model->page(i)); // in step with the PDF layer
        }
        // A move in place changes nothing, so the document stays unmodified.
        EXPECT_EQ(model->isModified(), c.widths != (std::vector<int>{100, 101, 102, 103, 104}));
    }
}

TEST_F(DocumentModelTest, IdsAreNeverGivenTwice) {
    auto model = openPages(2);
    ASSERT_TRUE(model);
    const QString other = writeFile("other.pdf", 2, 300);
    const std::vector<PageId> first = ids(*model);
    // Starts with the ids of both original pages, including the one about to be removed, so
    // handing that id out again makes the insert below fail.
    std::set<PageId> given(first.begin(), first.end());
    const PageId removed = first[0], kept = first[1];
    ASSERT_TRUE(model->removePage(0));
    ASSERT_TRUE(model->insertFile(other, 0, {}).ok);
    // The same file goes in twice and its pages need fresh ids each time. The first insert puts
    // two pages before the kept one, and the second puts two more between those, which leaves the
    // kept page at index 4.
    ASSERT_TRUE(model->insertFile(other, 1, {}).ok);
    ASSERT_EQ(model->pageCount(), 5);
    for (PageId id : ids(*model)) {
        if (id != kept) {
            EXPECT_TRUE(given.insert(id).second) << "id " << id << " given twice";
        }
    }
    EXPECT_EQ(model->indexOf(removed), -1);
    EXPECT_EQ(model->indexOf(kept), 4);
}

// A page's stamps, its file's label and its thumbnail move, are inserted
// around and are removed with it.
TEST_F(DocumentModelTest, StampsLabelsAndThumbnailsTravelWithTheirPage) {
    // The label range starts at the first page, counts in lowercase roman numerals from 1 and has
    // no prefix, hence i to iv.
    const QString path = writeFile("labelled.pdf", 4, 100, {{0, 'r', "", 1}});
    auto model = openModel(path);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->pageLabels(), (QStringList{"i", "ii", "iii", "iv"}));
    const auto pic = stamp(5, 5);
    ASSERT_EQ(model->addStamp(1, pic), 0);
    const PageId id = model->idAt(1);
    const QImage thumb(8, 8, QImage::Format_RGB32);
    // The revision is read after the stamp was added. Adding a stamp makes older thumbnails stale,
    // so a revision taken earlier would fail the thumbnailStale() check in checkAt.
    ASSERT_TRUE(model->setThumbnail(id, thumb, model->entry(1)->revision));

    // Checks everything that belongs to the page at the index where it should now be. A failed
    // ASSERT in here leaves only the lambda, so the test goes on with its next step.
    auto checkAt = [&](int index) {
        const PageEntry* e = model->entry(index);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->id, id);
        EXPECT_EQ(model->pageLabel(index), "ii");
        ASSERT_EQ(e->stamps.ThePictures.size(), 1u);
        EXPECT_EQ(e->stamps.ThePictures[0], pic);
        EXPECT_FALSE(e->thumbnailStale());
        EXPECT_EQ(model->page(index)->mediaWidth(), 101);
    };
    ASSERT_TRUE(model->movePage(1, 3));
    checkAt(3);
    // Labels are found without regard to case, and the answer is the page's present index rather
    // than its index in the file.
    EXPECT_EQ(model->pageIndexForLabel("II"), 3);
    // Two pages inserted in front push the page from 3 to 5. Removing index 2, the former first
    // page, then brings it back to 4.
    ASSERT_TRUE(model->insertFile(writeFile("drop.pdf", 2, 300), 0, {}).ok);
    checkAt(5);
    ASSERT_TRUE(model->removePage(2));
    checkAt(4);
    EXPECT_EQ(model->stamps(0)->ThePictures.size(), 0u); // dropped pages come bare
}

TEST_F(DocumentModelTest, RotationIsNormalisedAndMakesTheThumbnailStale) {
    // Whole turns are taken off or added until the value lies from 0 to 270: 450 - 360 is 90, and
    // -270 + 360 is 90. An angle that is not a multiple of 90, such as 45, leaves the page at 0.
    const struct {
        long long degrees;
        int expected;
    } cases[] = {{90, 90}, {-90, 270}, {450, 90}, {180, 180}, {720, 0}, {45, 0}, {-270, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto model = openPages(2);
        ASSERT_TRUE(model);
        const PageId id = model->idAt(1);
        // Revision 0 is what a freshly opened page has, which the next assertion confirms. Without
        // an up-to-date thumbnail first, the later staleness check would prove nothing.
        ASSERT_TRUE(model->setThumbnail(id, QImage(4, 4, QImage::Format_RGB32), 0));
        ASSERT_FALSE(model->entry(1)->thumbnailStale());
        // Recording starts after the thumbnail is set, so its signal does not end up among the
        // expected events.
        ModelSignals emitted(*model);
        // The call succeeds even when the angle comes to 0 and nothing changes. Success means the
        // index was good, not that the page turned.
        EXPECT_TRUE(model->setRotation(1, c.degrees));
        EXPECT_EQ(model->rotation(1), c.expected);
        EXPECT_EQ(model->pdf().page(1)->rotation(), c.expected);
        EXPECT_EQ(model->entry(1)->thumbnailStale(), c.expected != 0);
        // The rotated signal carries the page's id, not its index, and comes before the modified
        // signal. An angle that comes to 0 on an upright page sends neither.
        const QStringList expected = c.expected != 0
                                         ? QStringList{QString("rotated %1").arg(id), "modified 1"}
                                         : QStringList{};
        EXPECT_EQ(emitted.events, expected);
        EXPECT_EQ(model->rotation(0), 0);
    }
}

// The turn adds 90 to the current angle and wraps after 270, so the fourth turn gives 0 and not
// 360.
TEST_F(DocumentModelTest, FourQuarterTurnsComeBackToUpright) {
    auto model = openPages(1);
    ASSERT_TRUE(model);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(model->rotateClockwise(0));
        seen.push_back(model->rotation(0));
    }
    EXPECT_EQ(seen, (std::vector<int>{90, 180, 270, 0}));
}

// Every operation with an index that names no page: nothing changes, no
// signal, a log line.
TEST_F(DocumentModelTest, BadIndexesChangeNothingAndAreLogged) {
    // Each lambda turns its call's result into a bool that is true only if something was done or
    // found. That lets methods returning an index, a pointer, an id, a text or a list share one
    // check.
    const struct {
        const char* name;
        std::function<bool(DocumentModel&)> call;
    } cases[] = {
        {"move from", [](DocumentModel& m) { return m.movePage(-1, 0); }},
        {"move to", [](DocumentModel& m) { return m.movePage(0, 3); }},
        {"remove", [](DocumentModel& m) { return m.removePage(3); }},
        {"rotate", [](DocumentModel& m) { return m.setRotation(-2, 90); }},
        {"quarter turn", [](DocumentModel& m) { return m.rotateClockwise(99); }},
        {"add stamp", [](DocumentModel& m) { return m.addStamp(3, stamp(0, 0)) >= 0; }},
        {"remove stamp", [](DocumentModel& m) { return m.removeStamp(0, 0) != nullptr; }},
        {"stamp rect", [](DocumentModel& m) { return m.setStampRect(1, 4, QRectF()); }},
        {"edit stamps", [](DocumentModel& m) { return m.editStamps(7, {}); }},
        {"entry", [](DocumentModel& m) { return m.entry(3) != nullptr; }},
        {"page", [](DocumentModel& m) { return m.page(-1) != nullptr; }},
        {"id", [](DocumentModel& m) { return m.idAt(5) != 0; }},
        {"stamps", [](DocumentModel& m) { return m.stamps(3) != nullptr; }},
        {"label", [](DocumentModel& m) { return !m.pageLabel(3).isEmpty(); }},
        {"annotations", [](DocumentModel& m) { return !m.annotations(-1).empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = openPages(3);
        ASSERT_TRUE(model);
        const std::vector<PageId> before = ids(*model);
        ModelSignals emitted(*model);
        // Cleared after opening, so the count below covers only the call under test. Each refused
        // call must log exactly one line, which also rules out a second report from a method
        // further down.
        logLines.clear();
        EXPECT_FALSE(c.call(*model));
        EXPECT_EQ(ids(*model), before);
        EXPECT_EQ(widths(*model), (std::vector<int>{100, 101, 102}));
        EXPECT_EQ(emitted.events, QStringList());
        EXPECT_FALSE(model->isModified());
        EXPECT_EQ(logLines.size(), 1) << logLines.join('\n').toStdString();
    }
}

// A document must keep at least one page, so this removal is refused although the index is valid.
// The refusal is logged like a bad index.
TEST_F(DocumentModelTest, TheOnlyPageStays) {
    auto model = openPages(1);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->removePage(0));
    EXPECT_EQ(model->pageCount(), 1);
    EXPECT_EQ(logLines.size(), 1);
}

// The pages of a dropped 3-page file (widths 300…) into a 5-page document.
TEST_F(DocumentModelTest, DroppedPagesGoInAtTheirPlace) {
    // Unlike a move, an insert accepts an index outside the list and pulls it to the nearest end:
    // 40 becomes 5 and -3 becomes 0. The result reports the index really used, which callers need
    // to find the new pages.
    const struct {
        int at;
        int expectedAt;
        std::vector<int> widths;
    } cases[] = {
        {2, 2, {100, 101, 300, 301, 302, 102, 103, 104}},
        {0, 0, {300, 301, 302, 100, 101, 102, 103, 104}},
        {5, 5, {100, 101, 102, 103, 104, 300, 301, 302}},  // below the last row: appended
        {40, 5, {100, 101, 102, 103, 104, 300, 301, 302}}, // further below: appended too
        {-3, 0, {300, 301, 302, 100, 101, 102, 103, 104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        auto model = openPages(5);
        ASSERT_TRUE(model);
        // Gives the dropped pages the labels X-A, X-B and X-C. They must keep them in the new
        // document instead of being numbered by their new place.
        const QString drop = writeFile("drop.pdf", 3, 300, {{0, 'A', "X-", 1}});
        ModelSignals emitted(*model);
        const InsertResult result = model->insertFile(drop, c.at, {});
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(result.at, c.expectedAt);
        EXPECT_EQ(result.count, 3);
        EXPECT_EQ(widths(*model), c.widths);
        // The three pages are announced by a single signal with the place and the count, followed
        // by one modified signal. The place is the corrected index, not the one asked for.
        EXPECT_EQ(emitted.events,
                  (QStringList{QString("inserted %1 3").arg(c.expectedAt), "modified 1"}));
        ASSERT_EQ(model->sources().size(), 2u);
        for (int j = 0; j < 3; ++j) {
            const PageEntry* e = model->entry(c.expectedAt + j);
            // The dropped file became a second source, so its pages point to source 1 and count
            // their own places from 0.
            EXPECT_EQ(e->source, 1);
            EXPECT_EQ(e->sourceIndex, j);
            EXPECT_EQ(model->pageLabel(c.expectedAt + j), QString("X-%1").arg(QChar('A' + j)));
        }
        EXPECT_TRUE(model->isModified());
    }
}

TEST_F(DocumentModelTest, ADropThatCannotBeOpenedChangesNothing) {
    const QString notPdf = dir.filePath("letter.pdf");
    ASSERT_TRUE(fixtures::WriteNotPdf(notPdf));
    const QString damaged = dir.filePath("damaged.pdf");
    ASSERT_TRUE(fixtures::WriteDamagedPdf(damaged));
    // A PDF written with no pages at all. It has nothing to insert and so must fail like the
    // others, rather than succeed with a count of 0.
    fixtures::PdfFixture empty;
    empty.pages.clear();
    const QString noPages = dir.filePath("empty.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(noPages, empty));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    const QString cases[] = {
        notPdf,   damaged, noPages, dir.filePath("missing.pdf"), dir.filePath("folder.pdf"),
        QString()};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        auto model = openPages(2);
        ASSERT_TRUE(model);
        ModelSignals emitted(*model);
        const InsertResult result = model->insertFile(path, 1, {});
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(result.count, 0);
        EXPECT_EQ(widths(*model), (std::vector<int>{100, 101}));
        // The failed file must not stay behind in the source list, which would otherwise grow
        // without any page using it.
        EXPECT_EQ(model->sources().size(), 1u);
        EXPECT_EQ(emitted.events, QStringList());
        EXPECT_FALSE(model->isModified());
    }
}

TEST_F(DocumentModelTest, AnEncryptedDropAsksForItsOwnPassword) {
    fixtures::PdfFixture locked = fixtures::PdfFixtureOfPages(2, 400, 300);
    locked.userPassword = "drop-secret";
    const QString path = dir.filePath("locked.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, locked));
    // Cancelling and guessing wrongly both fail, but only the wrong guess gives a message. After a
    // cancel there is nothing to tell the user.
    const struct {
        const char* name;
        std::optional<QString> answer;
        bool ok;
        bool message;
    } cases[] = {
        {"right password", QString("drop-secret"), true, false},
        {"wrong password", QString("guess"), false, true},
        {"cancelled", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = openPages(2);
        ASSERT_TRUE(model);
        int asked = 0;
        // The callback counts its calls to show that one insert asks once, even after a wrong
        // answer. An empty optional stands for cancelling.
        const InsertResult result = model->insertFile(path, 2, [&](int, bool) {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(!result.message.isEmpty(), c.message) << result.message.toStdString();
        EXPECT_EQ(model->pageCount(), c.ok ? 4 : 2);
        if (c.ok) {
            // The password that opened the file is kept with its source, not with the main file's.
            EXPECT_EQ(model->sources().back().password, "drop-secret");
        }
    }
}

TEST_F(DocumentModelTest, AMediaBoxAwayFromTheOriginKeepsItsOrigin) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(2, 200, 100);
    // With a size of 200 by 100 this origin makes the media box run from -50 to 150 across and
    // from 30 to 130 up.
    fixture.pages[1].origin = QPointF(-50, 30);
    fixture.pages[1].rotate = -90;
    const QString path = dir.filePath("origin.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    auto model = openModel(path);
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->movePage(1, 0));
    EXPECT_EQ(model->mediaBox(0), (platform::PdfRect{-50, 30, 150, 130}));
    EXPECT_EQ(model->rotation(0), 270);
    // At 270 degrees the displayed width and height change places, giving 100 by 200, while the
    // media box itself stays unrotated.
    EXPECT_EQ(model->page(0)->displayedSize(), QSizeF(100, 200));
    EXPECT_EQ(model->mediaBox(1), (platform::PdfRect{0, 0, 200, 100}));
}

TEST_F(DocumentModelTest, ThumbnailsAreKeptByPageAndRevision) {
    auto model = openPages(3);
    ASSERT_TRUE(model);
    const PageId id = model->idAt(2);
    // Taken before the stamp is added, as a thumbnail job would do when it starts, so it can play
    // the part of an outdated revision further down.
    const quint64 revision = model->entry(2)->revision;
    EXPECT_EQ(model->pagesWantingThumbnails(), (std::vector<int>{0, 1, 2}));
    ModelSignals emitted(*model);
    ASSERT_TRUE(model->setThumbnail(id, QImage(4, 4, QImage::Format_RGB32), revision));
    EXPECT_EQ(model->pagesWantingThumbnails(), (std::vector<int>{0, 1}));
    // A stamp edit while a thumbnail is made: the late thumbnail is shown
    // but still wanted again.
    ASSERT_EQ(model->addStamp(2, stamp(1, 1)), 0);
    EXPECT_TRUE(model->entry(2)->thumbnailStale());
    // An outdated revision is accepted and the picture stored, so the call returns true, but the
    // entry stays stale because its own revision has moved on.
    ASSERT_TRUE(model->setThumbnail(id, QImage(4, 4, QImage::Format_RGB32), revision));
    EXPECT_FALSE(model->entry(2)->thumbnail.isNull());
    EXPECT_TRUE(model->entry(2)->thumbnailStale());
    // A thumbnail for a page removed meanwhile is dropped.
    ASSERT_TRUE(model->removePage(2));
    EXPECT_FALSE(model->setThumbnail(id, QImage(4, 4, QImage::Format_RGB32), revision));
    // Two signals for three calls: the up-to-date and the late thumbnail are both announced, while
    // the one whose page is gone is not.
    EXPECT_EQ(emitted.events.filter("thumbnail").size(), 2);
}

TEST_F(DocumentModelTest, TheWriterGetsEachPagesStampsInTheCurrentOrder) {
    auto model = openPages(3);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->addStamp(0, stamp(10, 10)), 0);
    ASSERT_EQ(model->addStamp(0, stamp(20, 20)), 1);
    ASSERT_EQ(model->addStamp(2, stamp(30, 30)), 0);
    // Moves the page with two stamps to the end, so the stamp counts per page become 0, 1 and 2.
    // The three different counts make a list still in the old order easy to spot.
    ASSERT_TRUE(model->movePage(0, 2));
    const platform::PdfPagePictures pictures = model->picturesForOutput();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].size(), 0u);
    ASSERT_EQ(pictures[1].size(), 1u);
    EXPECT_EQ(pictures[1][0].rect, QRectF(30, 30, 10, 5));
    ASSERT_EQ(pictures[2].size(), 2u);
    // The second stamp added to the page is still second, so the order of stamps within a page
    // survives the move.
    EXPECT_EQ(pictures[2][1].rect, QRectF(20, 20, 10, 5));

    const QString out = dir.filePath("out.pdf");
    platform::PdfWriteOptions options;
    options.staticId = true;
    const platform::PdfWriteResult written = model->pdf().write(out, pictures, options);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    // Read back from the written file: each page holds as many picture objects as it has stamps.
    // This shows that the writer matches the picture lists to the pages in their moved order.
    EXPECT_EQ(fixtures::PdfPageXObjectNames(out, 0).size(), 0u);
    EXPECT_EQ(fixtures::PdfPageXObjectNames(out, 1).size(), 1u);
    EXPECT_EQ(fixtures::PdfPageXObjectNames(out, 2).size(), 2u);
}

} // namespace
