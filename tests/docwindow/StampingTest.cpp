// The stamping commands of the document window: one page, the following
// pages, the preset menu and the counter fields, undo and redo, the
// stamp-and-split hand-off; and the stamp as the user sees it.

#include "DocWindowTestSupport.h"

#include "controls/CC1Button.h"
#include "document/DocumentModel.h"

#include <QDateTime>

using namespace dwtest;

namespace {

// The counters of a page's stamps, in placing order.
std::vector<qint64> Counters(const PicturesToDraw& list) {
    std::vector<qint64> counters;
    for (const auto& stamp : list.ThePictures)
        counters.push_back(stamp->TheCounter);
    return counters;
}

// Checks what the window shows of a stamp at `rect` on the page it shows:
// the stamp's colour at `inside` (a point of the page, once painted), the
// page's beside it. The grab is kept as a screenshot when MQ_SCREENSHOT
// names a file.
void ExpectStampShown(wMain& window, const QRectF& rect, QPointF inside) {
    // Finds the window pixel of a page point: the point is scaled, added to the page's corner on
    // the canvas and mapped to the window. At a scale of 2, page point (10, 5) lies 20 and 10
    // pixels from that corner.
    CCVavUdo& view = *window.MyMacPdfCC();
    WinDisplayCanvas& canvas = *view.WinDisplayCanvas1;
    const double s = view.ScaleFactor();
    const QPoint corner(canvas.XPagePic(), canvas.YPagePic());
    const auto at = [&](QPointF p) {
        return canvas.mapTo(&window, corner + QPoint(int(p.x() * s), int(p.y() * s)));
    };
    // Declared outside the lambda so that the last image, the one that showed the stamp, serves
    // the checks and the screenshot below.
    QImage grab;
    // Painting may come after the command has returned, so each try takes a new grab. A timeout
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(WaitUntil([&] {
        grab = window.grab().toImage();
        return Near(grab.pixel(at(inside)), pvtest::kStampColour);
    }));
    // A point 20 units right of and below the stamp must show bare page, or a view filled with the
    // stamp's colour would pass. Callers need that much free page beside the stamp.
    EXPECT_TRUE(Near(grab.pixel(at(rect.bottomRight() + QPointF(20, 20))), pvtest::kPageColour));
    const QByteArray target = qgetenv("MQ_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(grab.save(QString::fromLocal8Bit(target)));
    }
}

} // namespace

TEST_F(DocWindowTest, StampOnePlacesTheCurrentPresetOnThePageOfThePageField) {
    wMain& window = open(writePlain(3));
    // Offsets added to the corner of the named position. They differ from each other, so swapped
    // axes would show.
    app.Pref_DocListX = 10;
    app.Pref_DocListY = 12;
    stampPage(window, 2);
    ASSERT_EQ(stamps(window, 1).ThePictures.size(), 1u);
    EXPECT_TRUE(stamps(window, 0).ThePictures.empty());
    const CustomPic& stamp = *stamps(window, 1).ThePictures.front();
    const QRectF named =
        Marquillo::NewGetTheStampingRect(Marquillo::GetTheStampingPosition(app), 300, 400, 0);
    // Only the corner of the named rectangle is used; the width and height, 40 by 20, are the
    // stamp's own.
    EXPECT_EQ(stamp.TheRect, QRectF(named.left() + 10, named.top() + 12, 40, 20));
    // The stamp prints the counter as it was, 5, and the preset then moves on to 6.
    EXPECT_EQ(stamp.TheCounter, 5);
    EXPECT_EQ(stamp.StampyId, 7);
    EXPECT_EQ(stamp.Multiple, 0);
    EXPECT_EQ(stamp.DefaultStampingPos, Marquillo::GetTheStampingPosition(app));
    EXPECT_EQ(stamp.DefaultX, 10);
    EXPECT_EQ(stamp.DefaultY, 12);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("6"));
    EXPECT_EQ(preset->Counter, 6);
    EXPECT_TRUE(window.DocIsModified());
    // The command records no undo entry.
    EXPECT_TRUE(window.doc().TheUndoManager().UndoActionArray().empty());
}

TEST_F(DocWindowTest, APageFieldThatNamesNoPagePlacesNothingAndSaysSo) {
    struct Case {
        const char* field;
        int stampedPage; // -1: nothing placed
    };
    // Fractions are cut, not rounded: "2.9" stamps page 2, which is index 1, and "0.5" becomes 0
    // and names no page. "4" is one past the end of the three pages.
    const Case cases[] = {{"", -1},    {"0", -1},   {"4", -1},  {"-1", -1},
                          {"abc", -1}, {"0.5", -1}, {"2.9", 1}, {"1", 0}};
    for (const Case& c : cases) {
        wMain& window = open(writePlain(3));
        app.messages.clear();
        // The preset outlives each window, and a case that places a stamp moves its counter on, so
        // it is set back to 5 for the check below.
        typeCounter(window, QStringLiteral("5"));
        window.TFNumPage->setText(QLatin1String(c.field));
        window.BStampOneAction();
        EXPECT_EQ(window.GetNumberOfStampsInDoc(), c.stampedPage < 0 ? 0 : 1) << c.field;
        if (c.stampedPage >= 0) {
            EXPECT_EQ(stamps(window, c.stampedPage).ThePictures.size(), 1u) << c.field;
            // The remaining checks are for cases that placed nothing: one message, an unchanged
            // counter and an unmodified document.
            continue;
        }
        EXPECT_EQ(app.messages.size(), 1) << c.field;
        EXPECT_EQ(window.LCounter->text(), QStringLiteral("5")) << c.field;
        EXPECT_FALSE(window.DocIsModified()) << c.field;
    }
}

TEST_F(DocWindowTest, StampingBetweenNumberedStampsRenumbersTheLaterOnes) {
    wMain& window = open(writePlain(4));
    typeCounter(window, QStringLiteral("4"));
    stampPage(window, 1); // 4
    stampPage(window, 4); // 5
    // Sets the counter back to a number that page 4 already shows. Page 2 comes before page 4, so
    // it takes 5 and page 4 is pushed to 6; the counter then has to pass the highest number in use
    // and ends at 7.
    typeCounter(window, QStringLiteral("5"));
    stampPage(window, 2); // 5 here; page 4 becomes 6
    EXPECT_EQ(Counters(stamps(window, 0)), std::vector<qint64>{4});
    EXPECT_EQ(Counters(stamps(window, 1)), std::vector<qint64>{5});
    EXPECT_EQ(Counters(stamps(window, 3)), std::vector<qint64>{6});
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("7"));
    EXPECT_EQ(app.Pref_Counter, 7);
}

TEST_F(DocWindowTest, WithoutAutomaticIncrementTheCounterStays) {
    wMain& window = open(writePlain(2));
    // With the increment off, repeated numbers are wanted: both pages print 5 and no later stamp
    // is renumbered.
    app.Pref_IncrementAuto = false;
    stampPage(window, 1);
    stampPage(window, 2);
    EXPECT_EQ(Counters(stamps(window, 0)), std::vector<qint64>{5});
    EXPECT_EQ(Counters(stamps(window, 1)), std::vector<qint64>{5});
    EXPECT_EQ(preset->Counter, 5);
}

TEST_F(DocWindowTest, TheDateAStampPrintsIsTakenWhenTheCommandStarts) {
    wMain& window = open(writePlain(2));
    // An old date, so that a command which failed to take the current time would be caught.
    app.d = QDateTime(QDate(2001, 2, 3), QTime(4, 5));
    const QDateTime before = QDateTime::currentDateTime();
    stampPage(window, 1);
    // Allows one second of slack between the two clock readings.
    EXPECT_GE(app.d, before.addSecs(-1));
    // The printed date must come from the same moment that the command stored in `app.d`.
    EXPECT_EQ(stamps(window, 0).ThePictures.front()->TheDate, preset->GetFormattedDate(app.d));
}

TEST_F(DocWindowTest, FollowingPagesStampEveryPageAfterTheLastStampedOneAsOneGroup) {
    wMain& window = open(writePlain(5));
    stampPage(window, 2);
    // The button's state is worked out on request, so it is refreshed before it is read, here and
    // after the batch.
    window.UpdateButtons();
    ASSERT_TRUE(window.CCTamponMultiple->isEnabled());
    window.CCTamponMultiple_Action();
    EXPECT_TRUE(stamps(window, 0).ThePictures.empty());
    // The stamp that the run starts from stays a single one; only the pages after it join group 1.
    EXPECT_EQ(stamps(window, 1).ThePictures.front()->Multiple, 0);
    const QRectF source = stamps(window, 1).ThePictures.front()->TheRect;
    for (int page = 2; page < 5; ++page) {
        ASSERT_EQ(stamps(window, page).ThePictures.size(), 1u) << page;
        const CustomPic& stamp = *stamps(window, page).ThePictures.front();
        // Page 2 took number 5, so indexes 2, 3 and 4 get 6, 7 and 8, and the counter is left at
        // 9.
        EXPECT_EQ(stamp.TheCounter, 4 + page) << page;
        EXPECT_EQ(stamp.Multiple, 1) << page;
        EXPECT_EQ(stamp.TheRect, source) << page;
    }
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("9"));
    EXPECT_EQ(window.MyMacPdfCC()->CurrentPage(), 4);
    window.UpdateButtons();
    // The last page now has a stamp, so no page follows and the command has nothing to do.
    EXPECT_FALSE(window.CCTamponMultiple->isEnabled());
    // Each stamp is an undo step: the last page's goes first.
    window._MenuEditUndo_Action();
    EXPECT_TRUE(stamps(window, 4).ThePictures.empty());
    EXPECT_EQ(stamps(window, 3).ThePictures.size(), 1u);
}

TEST_F(DocWindowTest, FollowingPagesKeepOnlyTheRowsOfTheirCounter) {
    // A counter stamp on six pages: each following page's picture is the one
    // stamping it alone gives, but it holds far less than its pixels: the
    // rows it shares with the batch are held once, its own rows packed.
    preset->TheText = QStringLiteral("N <Counter>");
    preset->TextSize = 6;
    preset->BKColorOn = false;
    // The preset's changes are copied to the preferences before anything is stamped, since the
    // drawing is computed from `app`.
    preset->CopyToAppPref(app);
    wMain& window = open(writePlain(6));
    stampPage(window, 1);
    window.CCTamponMultiple_Action();
    // Starts at the second page, because the first was stamped by itself and isn't part of the
    // batch.
    for (int page = 1; page < 6; ++page) {
        const CustomPic& stamp = *stamps(window, page).ThePictures.front();
        const qsizetype pixels = stamp.Picture.toImage().sizeInBytes();
        // An eighth of the unpacked size is the upper limit for what a stamp may hold of its own;
        // a full copy of the pixels per page would fail it.
        EXPECT_LT(stamp.Picture.ownBytes(), pixels / 8) << page;
        // Puts the counter back to this page's number, so that the picture drawn alone prints the
        // same digits and can be compared pixel by pixel.
        preset->Counter = stamp.TheCounter;
        const auto alone = Marquillo::ComputeTheDrawingPic(app);
        ASSERT_TRUE(alone.ok());
        EXPECT_EQ(stamp.Picture.toImage(), Marquillo::PictureForPlacing(*alone.picture)) << page;
    }
}

TEST_F(DocWindowTest, TheLastPageOfALongBatchShowsItsStamp) {
    // A long batch sets its stamps' own rows aside (a spill file): the page
    // view reads them back to paint the page it shows, the last one.
    preset->TheText = QStringLiteral("<Counter>");
    preset->TextSize = 6;
    preset->CopyToAppPref(app);
    constexpr int kPages = 70;
    wMain& window = open(writePlain(kPages));
    stampPage(window, 1);
    window.CCTamponMultiple_Action();
    const CustomPic& last = *stamps(window, kPages - 1).ThePictures.front();
    // Makes sure that the batch was long enough to spill. With fewer pages the rows could stay in
    // memory, and the test would pass without reading anything back.
    ASSERT_TRUE(last.Picture.packedRows().spilledSamples);
    ASSERT_EQ(window.MyMacPdfCC()->CurrentPage(), kPages - 1);
    // The left end of the counter's rows: the stamp's ground, read back.
    const QRectF rect = last.TheRect;
    // Two units in from the left edge, so that the point falls on the stamp's ground and not on a
    // digit.
    ExpectStampShown(window, rect, QPointF(rect.left() + 2, rect.center().y()));
}

TEST_F(DocWindowTest, PagesStampedInOneGoAreStampedAsOnePageAfterTheOther) {
    // A range of the command line: the stamps of one batch are those that
    // stamping the pages one after the other places, composed on workers.
    preset->TheText = QStringLiteral("N <Counter>");
    preset->TextSize = 6;
    preset->CopyToAppPref(app);
    std::vector<fixtures::PdfFixturePage> pages(5);
    // The fourth page is turned and the fifth is wider with a shifted origin, so the comparison
    // also covers stamps whose place has to be worked out per page.
    pages[3].rotate = 90;
    pages[4].width = 500, pages[4].origin = QPointF(20, -30);
    const QString path = writeDocument(pages);
    // Set once ahead of both runs, because the loop below compares the printed dates and times.
    app.d = QDateTime(QDate(2026, 12, 17), QTime(18, 55));
    wMain& batch = open(path);
    // StampPages takes indexes from 0, so 1, 3 and 4 are the pages that the second window stamps
    // as 2, 4 and 5. It returns the number of stamps placed, and the counter goes from 5 to 8.
    EXPECT_EQ(batch.StampPages({1, 3, 4}), 3);
    EXPECT_EQ(preset->Counter, 8);
    wMain& single = open(path);
    // Both copies of the counter go back to 5; otherwise the second window would print 8, 9 and 10
    // and nothing would match.
    preset->Counter = app.Pref_Counter = 5;
    for (int page : {2, 4, 5}) {
        single.TFNumPage->setText(QString::number(page));
        ASSERT_TRUE(single.StampPageOfPageField());
    }
    for (int page = 0; page < 5; ++page) {
        ASSERT_EQ(stamps(batch, page).ThePictures.size(), stamps(single, page).ThePictures.size());
        // Pages 1 and 3 have no stamp in either window, and front() on an empty list is undefined.
        if (stamps(single, page).ThePictures.empty())
            continue;
        const CustomPic& a = *stamps(batch, page).ThePictures.front();
        const CustomPic& b = *stamps(single, page).ThePictures.front();
        EXPECT_EQ(a.TheCounter, b.TheCounter) << page;
        EXPECT_EQ(a.TheRect, b.TheRect) << page;
        // Unlike the run over the following pages, this batch forms no group.
        EXPECT_EQ(a.Multiple, 0) << page;
        EXPECT_EQ(a.TheDate, b.TheDate) << page;
        EXPECT_EQ(a.TheTime, b.TheTime) << page;
        EXPECT_EQ(a.DefaultStampingPos, b.DefaultStampingPos) << page;
        EXPECT_EQ(a.StampyId, b.StampyId) << page;
        EXPECT_EQ(a.Picture.toImage(), b.Picture.toImage()) << page;
    }
    EXPECT_TRUE(batch.DocIsModified());
    // With stamps of the preset placed, a later batch goes page by page (a
    // stamp before them renumbers them): page 1 takes number 5 here.
    preset->Counter = app.Pref_Counter = 5;
    // Page 1 takes 5, the number page 2 shows, so page 2 has to move to 6.
    EXPECT_EQ(batch.StampPages({0}), 1);
    EXPECT_EQ(Counters(stamps(batch, 0)), std::vector<qint64>{5});
    EXPECT_EQ(Counters(stamps(batch, 1)), std::vector<qint64>{6});
}

TEST_F(DocWindowTest, FollowingPagesOfAnotherSizeOrTurnTakeTheNamedPosition) {
    std::vector<fixtures::PdfFixturePage> pages(4);
    pages[0].width = 300, pages[0].height = 400;
    pages[1].width = 250, pages[1].height = 350; // smaller: the source rectangle
    pages[2].width = 500, pages[2].height = 400; // wider: the named position
    pages[3].width = 300, pages[3].height = 400, pages[3].rotate = 90;
    pages[3].origin = QPointF(40, 60);
    wMain& window = open(writeDocument(pages));
    stampPage(window, 1);
    window.CCTamponMultiple_Action();
    const QString position = Marquillo::GetTheStampingPosition(app);
    // Expected rectangle for a page: the corner of the named position with the stamp's own size.
    // Width and height are those of the unturned page, and the rotation is passed beside them.
    const auto named = [&](qint64 w, qint64 h, qint64 rotation) {
        const QRectF r = Marquillo::NewGetTheStampingRect(position, w, h, rotation);
        return QRectF(r.left(), r.top(), 40, 20);
    };
    const QRectF source = stamps(window, 0).ThePictures.front()->TheRect;
    // The smaller page keeps the source rectangle and its offsets, although its named position
    // would lie elsewhere.
    EXPECT_EQ(stamps(window, 1).ThePictures.front()->TheRect, source);
    EXPECT_EQ(stamps(window, 2).ThePictures.front()->TheRect, named(500, 400, 0));
    EXPECT_EQ(stamps(window, 3).ThePictures.front()->TheRect, named(300, 400, 90));
}

TEST_F(DocWindowTest, EachRunOfFollowingPagesTakesTheNextGroupId) {
    wMain& window = open(writePlain(6));
    stampPage(window, 1);
    window.CCTamponMultiple_Action(); // pages 2-6: group 1
    // Emptying pages 4 to 6 leaves page 3 as the last stamped page, so the next run starts after
    // it. Page 3 keeps group 1, which is why the new run must take 2.
    window.doc().editStamps(3, [](PicturesToDraw& list) { list.ThePictures.clear(); });
    window.doc().editStamps(4, [](PicturesToDraw& list) { list.ThePictures.clear(); });
    window.doc().editStamps(5, [](PicturesToDraw& list) { list.ThePictures.clear(); });
    window.CCTamponMultiple_Action(); // pages 4-6: group 2
    EXPECT_EQ(stamps(window, 3).ThePictures.front()->Multiple, 2);
    EXPECT_EQ(window.TM_GetNb().GroupIds, (std::vector<qint64>{1, 2}));
}

TEST_F(DocWindowTest, TheCounterPrefixAndSuffixFieldsWriteTheCurrentPreset) {
    wMain& window = open(writePlain(2));
    // An emptied field counts as 0 and leading zeros are dropped. Each typed value must reach both
    // the preferences and the preset.
    const struct {
        const char* typed;
        qint64 counter;
    } cases[] = {{"9", 9}, {"", 0}, {"1", 1}, {"12", 12}, {"007", 7}};
    for (const auto& c : cases) {
        typeCounter(window, QLatin1String(c.typed));
        EXPECT_EQ(app.Pref_Counter, c.counter) << c.typed;
        EXPECT_EQ(preset->Counter, c.counter) << c.typed;
    }
    // The leading space is part of the prefix and must not be trimmed.
    window.TFPrefix->setText(QStringLiteral(" A-"));
    window.TFSuffix->setText(QStringLiteral("/x"));
    EXPECT_EQ(preset->CounterPrefix, QStringLiteral(" A-"));
    EXPECT_EQ(app.Pref_CounterSuffix, QStringLiteral("/x"));
    stampPage(window, 1);
    // Changing the field after a stamp is placed affects only later stamps; the first keeps the
    // prefix it was printed with.
    window.TFPrefix->setText(QStringLiteral("B-"));
    stampPage(window, 2);
    EXPECT_EQ(stamps(window, 0).ThePictures.front()->ThePrefix, QStringLiteral(" A-"));
    EXPECT_EQ(stamps(window, 1).ThePictures.front()->ThePrefix, QStringLiteral("B-"));
}

TEST_F(DocWindowTest, ThePresetMenuChoosesByNameAndFillsTheFields) {
    auto second = AddPreset(9, QStringLiteral("Exhibit"), 0x000000C0u);
    second->Counter = 31;
    second->CounterPrefix = QStringLiteral("P-");
    // Differs from the second preset only in case. The menu ignores case, so "EXHIBIT" fits both,
    // and the one added first, 9, must win.
    auto twin = AddPreset(10, QStringLiteral("exhibit"), 0x000000C0u);
    wMain& window = open(writePlain(1));
    const struct {
        const char* chosen;
        qint64 id;
    } cases[] = {{"EXHIBIT", 9}, {"No such preset", 7}, {"Green", 7}};
    for (const auto& c : cases) {
        window.CCTampon_ActionMenu(0, QLatin1String(c.chosen));
        EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->ID, c.id) << c.chosen;
        EXPECT_EQ(app.Pref_StampyToUseID, c.id) << c.chosen;
        EXPECT_EQ(window.LCounter->text(),
                  QString::number(StampyModule_Shared::TheCurrentStamp->Counter))
            << c.chosen;
    }
    window.CCTampon_ActionMenu(0, QStringLiteral("Exhibit"));
    EXPECT_EQ(window.TFPrefix->text(), QStringLiteral("P-"));
    stampPage(window, 1);
    EXPECT_EQ(stamps(window, 0).ThePictures.front()->StampyId, 9);
    // The number comes from the chosen preset's own counter, not from the one used before.
    EXPECT_EQ(stamps(window, 0).ThePictures.front()->TheCounter, 31);
    EXPECT_FALSE(twin->ID == StampyModule_Shared::TheCurrentStamp->ID);
}

TEST_F(DocWindowTest, UndoAndRedoStepThroughRecordedStamps) {
    wMain& window = open(writePlain(2));
    CCVavUdo& view = *window.MyMacPdfCC();
    // Placed through the view because, unlike the stamp command, this records an undo step. The
    // third argument is the page index.
    ASSERT_TRUE(view.CreateNewPic(0, 0, 0, 0, 0, QRectF(20, 20, 40, 20), 0));
    ASSERT_TRUE(view.CreateNewPic(0, 0, 1, 0, 0, QRectF(30, 30, 40, 20), 0));
    EXPECT_TRUE(window._MenuEditUndo_Action());
    EXPECT_TRUE(stamps(window, 1).ThePictures.empty());
    EXPECT_EQ(stamps(window, 0).ThePictures.size(), 1u);
    EXPECT_TRUE(window._MenuEditUndo_Action());
    EXPECT_TRUE(stamps(window, 0).ThePictures.empty());
    // Nothing left to undo: nothing changes, the command is still handled.
    EXPECT_TRUE(window._MenuEditUndo_Action());
    // Undoing everything does not make the document count as unmodified.
    EXPECT_TRUE(window.DocIsModified());
    // Redo goes forward in placing order, so page 1's stamp returns before page 2's, and each
    // comes back at its old rectangle.
    EXPECT_TRUE(window._MenuEditRedo_Action());
    EXPECT_EQ(stamps(window, 0).ThePictures.size(), 1u);
    EXPECT_TRUE(window._MenuEditRedo_Action());
    EXPECT_EQ(stamps(window, 1).ThePictures.front()->TheRect, QRectF(30, 30, 40, 20));
    // The menu's state is brought up to date only by this call; both steps have been redone, so
    // Redo must be off.
    window.Event_EnableMenuItems();
    EXPECT_FALSE(wMain::MenuItem(QStringLiteral("MenuEditRedo"))->isEnabled());
}

TEST_F(DocWindowTest, IndexStampsThePageAndHandsTheGroupsToTheSplitWindow) {
    wMain& window = open(writePlain(4));
    // The command needs a receiver: it stays off until ShowStampAndSplit is set and the buttons
    // are updated.
    EXPECT_FALSE(window.CCIndex->isEnabled());
    std::vector<StampGroups> handed;
    window.ShowStampAndSplit = [&](wMain& caller, const StampGroups& groups) {
        EXPECT_EQ(&caller, &window);
        // Keeps a copy, so the groups can be checked after the command has returned.
        handed.push_back(groups);
    };
    window.UpdateButtons();
    EXPECT_TRUE(window.CCIndex->isEnabled());
    window.TFNumPage->setText(QStringLiteral("3"));
    window.CCIndex_Action();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].FirstPages, QStringList{"3"});
    // Only page 3 was stamped, but its group reaches to page 4, since an unstamped page belongs to
    // the stamp before it.
    EXPECT_EQ(handed[0].LastPages, QStringList{"4"});
    // After the hand-off the preset menu is off.
    EXPECT_FALSE(window.CCTampon->isEnabled());
}

TEST_F(DocWindowTest, TheStampIsSeenOnThePageWhereItWasPlaced) {
    wMain& window = open(writePlain(2));
    stampPage(window, 1);
    const QRectF rect = stamps(window, 0).ThePictures.front()->TheRect;
    // The default preset shows its plain colour in the middle, so the centre can be tested
    // directly.
    ExpectStampShown(window, rect, rect.center());
}
