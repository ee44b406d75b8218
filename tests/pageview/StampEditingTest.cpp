// Stamps on the page view: made at a click, selected, dragged and nudged,
// for pages of every rotation and a media box away from 0,0; removed with
// the keys; repeated on the following pages; re-placed when the page turns;
// and drawn where their rectangles say.

#include "PageViewTestSupport.h"

#include "document/UndoManager.h"
#include "pageview/StampPainter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using pvtest::PageViewTest;

struct Frame {
    long long rotate;
    QPointF origin;
};

const std::vector<Frame> kFrames = {
    {0, {0, 0}},   {90, {0, 0}},    {180, {0, 0}},    {270, {0, 0}},
    {0, {50, 30}}, {90, {-40, 70}}, {270, {25, -15}},
};

TEST_F(PageViewTest, ClickDragAndNudgeGiveTheRectangleInPagePoints) {
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(testing::Message()
                     << "rotate " << f.rotate << " origin " << f.origin.x() << "," << f.origin.y());
        CCVavUdo& v = show(writeDocument(1, 300, 400, f.rotate, f.origin));
        v.SetScaleFactor(1.5);
        const qint64 counter = preset->Counter;
        // Control-click at page point (60, 80): the stamp's corner is there.
        const QPoint click = at(60, 80);
        emit canvas().MouseDown(click, Qt::ControlModifier);
        emit canvas().MouseUp(click);
        ASSERT_EQ(stamps(0).ThePictures.size(), 1u);
        const auto stamp = stamps(0).ThePictures[0];
        EXPECT_EQ(stamp->TheRect, QRectF(60, 80, 40, 20));
        EXPECT_FALSE(stamp->IsSelected);
        EXPECT_EQ(stamp->TheCounter, counter);
        EXPECT_TRUE(model->isModified());

        // Press on it selects it; a drag of 45 x 30 pixels at zoom 1.5 moves
        // it 30 x 20 points, in steps, each recorded.
        const QPoint grip = at(70, 90);
        emit canvas().MouseDown(grip, Qt::NoModifier);
        EXPECT_TRUE(stamp->IsSelected);
        EXPECT_EQ(v.SelectedPic(), 0);
        emit canvas().MouseDrag(grip + QPoint(15, 0));
        emit canvas().MouseDrag(grip + QPoint(45, 30));
        emit canvas().MouseUp(grip + QPoint(45, 30));
        EXPECT_EQ(stamp->TheRect, QRectF(90, 100, 40, 20));
        EXPECT_EQ(model->TheUndoManager().UndoActionArray().size(), 3u); // add, 2 moves

        // Arrows by a point, Shift by ten, whatever the page's rotation.
        v.Event_KeyDown(Qt::Key_Right, Qt::NoModifier);
        v.Event_KeyDown(Qt::Key_Down, Qt::ShiftModifier);
        v.Event_KeyDown(Qt::Key_Up, Qt::NoModifier);
        v.Event_KeyDown(Qt::Key_A, Qt::NoModifier); // no effect
        EXPECT_EQ(stamp->TheRect, QRectF(91, 109, 40, 20));
        EXPECT_EQ(model->TheUndoManager().UndoActionArray().size(), 6u);
        // Undo steps back through the nudges and the drag.
        for (int i = 0; i < 5; ++i)
            model->TheUndoManager().UndoAction();
        EXPECT_EQ(stamp->TheRect, QRectF(60, 80, 40, 20));

        // The grab shows the stamp where its rectangle says (deselected, so
        // that no selection frame covers its edges).
        v.SetScaleFactor(1.0);
        emit canvas().MouseDown(at(70, 90), Qt::NoModifier);
        ASSERT_FALSE(stamp->IsSelected);
        const QImage img = grab();
        const QRect drawn = pageview::StampCanvasRect(stamp->TheRect, pageCorner(), 1.0);
        EXPECT_TRUE(pvtest::Near(img.pixel(drawn.center()), pvtest::kStampColour))
            << std::hex << img.pixel(drawn.center());
        EXPECT_TRUE(pvtest::Near(img.pixel(drawn.topLeft() + QPoint(2, 2)), pvtest::kStampColour));
        EXPECT_TRUE(pvtest::Near(img.pixel(drawn.topLeft() - QPoint(3, 3)), pvtest::kPageColour));
        EXPECT_TRUE(
            pvtest::Near(img.pixel(drawn.bottomRight() + QPoint(3, 3)), pvtest::kPageColour));
        window.reset();
        model.reset();
    }
}

// A stamp placed by hand on a page smaller than it is made smaller, its
// proportions kept, until the whole of it lies on the page, as the toolbar
// makes it: whether Ctrl+click puts its corner, a point centres it or a
// rectangle is given (a stamp dragged onto the page).
TEST_F(PageViewTest, AStampPlacedByHandOnASmallerPageIsMadeSmallerToFit) {
    enum class How { CtrlClick, CentredAtAPoint, GivenRectangle };
    struct Case {
        How how;
        long long rotate;
        QPointF point; // page point clicked, or the given rectangle's corner
    };
    const Case cases[] = {
        {How::CtrlClick, 0, {5, 5}},           {How::CtrlClick, 90, {20, 10}},
        {How::CtrlClick, 0, {0, 0}},           {How::CentredAtAPoint, 0, {15, 7}},
        {How::CentredAtAPoint, 270, {29, 14}}, {How::GivenRectangle, 0, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(c.how) << " rotate "
                                        << c.rotate << " at " << c.point.x() << "," << c.point.y());
        // Shown 30 x 15 points whatever the rotation: a 40 x 20 stamp is larger.
        const bool sideways = c.rotate % 180 != 0;
        CCVavUdo& v = show(writeDocument(1, sideways ? 15 : 30, sideways ? 30 : 15, c.rotate));
        v.SetScaleFactor(4);
        switch (c.how) {
        case How::CtrlClick:
            emit canvas().MouseDown(at(c.point.x(), c.point.y()), Qt::ControlModifier);
            emit canvas().MouseUp(at(c.point.x(), c.point.y()));
            break;
        case How::CentredAtAPoint:
            ASSERT_TRUE(v.MacCreateNewPic(0, c.point, std::nullopt));
            break;
        case How::GivenRectangle:
            ASSERT_TRUE(v.CreateNewPic_Sub(0, 0, 0, 0, 0, QRectF(c.point, QSizeF(40, 20)), 0));
            break;
        }
        ASSERT_EQ(stamps(0).ThePictures.size(), 1u);
        const QRectF rect = stamps(0).ThePictures[0]->TheRect;
        EXPECT_TRUE(QRectF(0, 0, 30, 15).contains(rect))
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
        EXPECT_DOUBLE_EQ(rect.width(), 30);
        EXPECT_DOUBLE_EQ(rect.height(), 15);
    }
}

TEST_F(PageViewTest, PressesToggleSelectionAndTheTopStampWins) {
    CCVavUdo& v = show(writeDocument(1));
    v.CreateNewPic_Sub(0, 0, 0, 0, 0, QRectF(100, 50, 40, 20), 0);
    v.CreateNewPic_Sub(0, 0, 0, 0, 0, QRectF(120, 60, 40, 20), 0);
    const auto a = stamps(0).ThePictures[0], b = stamps(0).ThePictures[1];
    emit canvas().MouseDown(at(125, 65), Qt::NoModifier); // the overlap
    EXPECT_TRUE(b->IsSelected);
    EXPECT_FALSE(a->IsSelected);
    emit canvas().MouseDown(at(125, 65), Qt::NoModifier);
    EXPECT_FALSE(b->IsSelected);
    EXPECT_EQ(v.SelectedPic(), -1);
    // A press beside every stamp keeps the selection; Control makes a stamp.
    emit canvas().MouseDown(at(105, 55), Qt::NoModifier);
    emit canvas().MouseDown(at(250, 300), Qt::NoModifier);
    EXPECT_TRUE(a->IsSelected);
    EXPECT_EQ(stamps(0).ThePictures.size(), 2u);
    // Both edges of a stamp answer (zoom 1: 100…140).
    emit canvas().MouseDown(at(140, 70), Qt::NoModifier);
    EXPECT_TRUE(b->IsSelected);
}

TEST_F(PageViewTest, StampOnABadPageIsRefusedAndNothingChanges) {
    CCVavUdo& v = show(writeDocument(2));
    EXPECT_FALSE(v.CreateNewPic(0, 0, 5, 0, 0, QRectF(0, 0, 40, 20), 0));
    EXPECT_FALSE(v.CreateNewPic(0, 0, -1, 0, 0, std::nullopt, 0));
    EXPECT_TRUE(stamps(0).ThePictures.empty());
    EXPECT_EQ(preset->Counter, 5);
    EXPECT_FALSE(model->isModified());
    EXPECT_TRUE(model->TheUndoManager().UndoActionArray().empty());
    EXPECT_EQ(app.messages.size(), 2);
}

// A stamp made at a point of a page (page points, no zoom): centred there,
// each value cut toward zero, alone and tied to no preset, recorded for undo.
TEST_F(PageViewTest, AStampAtAPointIsCentredThereAndRecordedForUndo) {
    CCVavUdo& v = show(writeDocument(2));
    for (int i = 0; i < 3; ++i)
        v.CreateNewPic_Sub(0, 0, 1, 0, 0, QRectF(10 * i, 10, 40, 20), 0);
    StampySizesModule::TamponWidth = 41; // composed 164 x 84 pixels
    StampySizesModule::TamponHeight = 21;
    app.Pref_IncrementAuto = true;

    const auto r = v.MacCreateNewPic(1, QPointF(100, 50), std::nullopt);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QRectF(79, 39, 41, 21)); // 100 - 20.5 and 50 - 10.5, cut
    ASSERT_EQ(stamps(1).ThePictures.size(), 4u);
    const auto made = stamps(1).ThePictures[3];
    EXPECT_EQ(made->TheRect, *r);
    EXPECT_EQ(made->Picture.width(), 164);
    EXPECT_EQ(made->StampyId, 0);
    EXPECT_EQ(made->Multiple, 0);
    EXPECT_EQ(made->TheCounter, 5);
    EXPECT_EQ(made->DefaultStampingPos, Marquillo::GetTheStampingPosition(app));
    EXPECT_EQ(preset->Counter, 6);
    EXPECT_TRUE(model->isModified());
    ASSERT_EQ(model->TheUndoManager().UndoActionArray().size(), 1u);
    model->TheUndoManager().UndoAction();
    EXPECT_EQ(stamps(1).ThePictures.size(), 3u);
    EXPECT_EQ(preset->Counter, 6); // undoing the stamp gives no number back

    // The creation step alone: near the corner the stamp reaches outside the
    // page; nothing is recorded and the counter stays.
    model->setModified(false);
    const size_t records = model->TheUndoManager().UndoActionArray().size();
    const auto corner = v.MacCreateNewPic_Sub(0, QPointF(10, 10), std::nullopt, "Top left");
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, QRectF(-10, 0, 41, 21)); // -10.5 and -0.5, cut toward zero
    EXPECT_EQ(stamps(0).ThePictures.back()->DefaultStampingPos, QStringLiteral("Top left"));
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(preset->Counter, 6);
    EXPECT_EQ(model->TheUndoManager().UndoActionArray().size(), records);

    // A rectangle given is copied, the point not read.
    QRectF mine(5, 6, 30, 12);
    ASSERT_TRUE(v.MacCreateNewPic_Sub(0, QPointF(), mine, "Top left"));
    mine.moveLeft(200);
    EXPECT_EQ(stamps(0).ThePictures.back()->TheRect, QRectF(5, 6, 30, 12));
    // A page that does not exist takes nothing.
    EXPECT_FALSE(v.MacCreateNewPic(9, QPointF(10, 10), std::nullopt));
}

TEST_F(PageViewTest, AGivenRectangleIsCopiedAndTheCounterAdvancesOnlyWhenAsked) {
    CCVavUdo& v = show(writeDocument(1));
    QRectF mine(10, 20, 90, 30);
    const auto r = v.CreateNewPic_Sub(0, 0, 0, 0, 0, mine, 3);
    ASSERT_TRUE(r);
    mine.moveLeft(500); // the stamp keeps its own rectangle
    EXPECT_EQ(stamps(0).ThePictures[0]->TheRect, QRectF(10, 20, 90, 30));
    EXPECT_EQ(stamps(0).ThePictures[0]->Multiple, 3);
    EXPECT_EQ(preset->Counter, 5);
    app.Pref_IncrementAuto = true;
    v.CreateNewPic(0, 0, 0, 0, 0, QRectF(0, 0, 40, 20), 0);
    EXPECT_EQ(stamps(0).ThePictures[1]->TheCounter, 5);
    EXPECT_EQ(preset->Counter, 6);
    EXPECT_EQ(counterField, app.Pref_Counter);
}

TEST_F(PageViewTest, DeleteRemovesEverySelectedStampWithARecordEach) {
    CCVavUdo& v = show(writeDocument(3));
    for (int p : {0, 0, 0, 2})
        v.CreateNewPic_Sub(0, 0, p, 0, 0, QRectF(10 * p, 10, 40, 20), 0);
    for (int p : {0, 2}) {
        model->editStamps(p, [](PicturesToDraw& list) {
            for (auto& s : list.ThePictures)
                s->IsSelected = true;
        });
    }
    model->editStamps(0, [](PicturesToDraw& list) { list.ThePictures[1]->IsSelected = false; });
    v.Event_KeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(stamps(0).ThePictures.size(), 1u);
    EXPECT_TRUE(stamps(2).ThePictures.empty());
    const auto& records = model->TheUndoManager().UndoActionArray();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].ThePicInd, 2); // each page from its last stamp down
    EXPECT_EQ(records[1].ThePicInd, 0);
    EXPECT_EQ(records[2].ThePageInd, 2);
    EXPECT_TRUE(model->isModified());
    model->TheUndoManager().UndoAction();
    EXPECT_EQ(stamps(2).ThePictures.size(), 1u);
}

TEST_F(PageViewTest, TheShownPagesThumbnailCarriesItsStamps) {
    CCVavUdo& v = show(writeDocument(2));
    v.HandleViewMenu(1);
    ASSERT_TRUE(pvtest::WaitUntil([&] { return model->pagesWantingThumbnails().empty(); }));
    v.CreateNewPic_Sub(0, 0, 0, 0, 0, QRectF(0, 0, 300, 400), 0); // covers the page
    ASSERT_TRUE(pvtest::WaitUntil([&] { return !model->entry(0)->thumbnailStale(); }));
    const QImage thumb = model->entry(0)->thumbnail;
    EXPECT_TRUE(
        pvtest::Near(thumb.pixel(thumb.width() / 2, thumb.height() / 2), pvtest::kStampColour));
    EXPECT_LE(thumb.width(), v.ThumbNailWidth());
    // The other page's thumbnail shows the bare page.
    const QImage other = model->entry(1)->thumbnail;
    EXPECT_TRUE(
        pvtest::Near(other.pixel(other.width() / 2, other.height() / 2), pvtest::kPageColour));
}

TEST_F(PageViewTest, StampingTheFollowingPagesMakesOneNewGroup) {
    app.TabPosition = QStringList{"Top left", "Top right", "Bottom left", "Bottom right", "Center"};
    app.Pref_DocListPositionInd = 1;
    app.Pref_DocListX = -10;
    app.Pref_DocListY = 5;
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(4, 300, 400);
    fixture.pages[3].width = 500; // larger: placed by the named position
    fixture.pages[2].rotate = 90; // turned: the same
    const QString path = dir.filePath("mixed.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    CCVavUdo& v = show(path);
    v.CreateNewPic_Sub(0, 0, 0, 0, 0, QRectF(250, 10, 40, 20), 2);
    v.MacCurrentPage = 2;
    v.DuplicateStamps(false);
    EXPECT_EQ(stamps(1).ThePictures.at(0)->TheRect, QRectF(250, 10, 40, 20));
    EXPECT_EQ(stamps(2).ThePictures.at(0)->TheRect, QRectF(400 - 40 - 10, 5, 40, 20));
    EXPECT_EQ(stamps(3).ThePictures.at(0)->TheRect, QRectF(500 - 40 - 10, 5, 40, 20));
    for (int p = 1; p < 4; ++p) {
        EXPECT_EQ(stamps(p).ThePictures[0]->Multiple, 3) << p; // above every group held
        EXPECT_EQ(stamps(p).ThePictures[0]->DefaultStampingPos, "Top right");
    }
    EXPECT_EQ(v.vScrollBar->value(), 4);
    EXPECT_EQ(progress,
              QStringList({"start 3 Inserting stamps...", "step 1", "step 2", "step 3", "end"}));
    // A first page past the last, or no stamp at all: nothing happens.
    v.MacCurrentPage = 0;
    v.DuplicateStamps(true);
    EXPECT_EQ(stamps(1).ThePictures.size(), 1u);
}

TEST_F(PageViewTest, RotationTurnsTheShownPageAndRePlacesItsStamps) {
    app.TabPosition = QStringList{"Top left", "Top right", "Bottom left", "Bottom right", "Center"};
    CCVavUdo& v = show(writeDocument(2, 300, 400, std::nullopt, QPointF(40, 60)));
    v.GoToPage(2);
    v.CreateNewPic_Sub(0, 0, 1, 0, 0, QRectF(0, 0, 60, 30), 0); // its own size, not 40 x 20
    model->editStamps(1, [](PicturesToDraw& l) {
        l.ThePictures[0]->AddDefaultStampingPos("Bottom right", -5, -7);
    });
    v.CreateNewPic_Sub(0, 0, 1, 0, 0, QRectF(20, 30, 40, 20), 0); // placed by hand
    v.MacCurrentPage = 1; // a press on another page before: not the page acted on
    v.RotatePage();
    waitForPage();
    EXPECT_EQ(model->rotation(1), 90);
    EXPECT_EQ(model->rotation(0), 0);
    EXPECT_EQ(v.CurrentPage(), 1);
    EXPECT_EQ(canvas().PagePicSize().width(), 405); // 400 + the frame, on its side
    // Named: at the new bottom right (400 x 300 shown), with its own size.
    EXPECT_EQ(stamps(1).ThePictures[0]->TheRect, QRectF(400 - 60 - 5, 300 - 30 - 7, 60, 30));
    // By hand: its centre (40, 40) turns to (400 - 40, 40).
    EXPECT_EQ(stamps(1).ThePictures[1]->TheRect, QRectF(340, 30, 40, 20));
    for (int i = 0; i < 3; ++i)
        v.RotatePage();
    EXPECT_EQ(model->rotation(1), 0);
    EXPECT_EQ(stamps(1).ThePictures[1]->TheRect, QRectF(20, 30, 40, 20));
    EXPECT_TRUE(model->isModified());
}

TEST_F(PageViewTest, AnAnnotationsNoteShowsPlainText) {
    const QString path = writeDocument(1, 300, 400, 90);
    fixtures::PdfFixtureAnnotation note;
    note.rect = {10, 20, 60, 50}; // user space of the unturned page
    note.author = "<b>Counsel</b>\nOne";
    note.contents = "<img src='file:///etc/passwd'> <b>not bold</b>";
    note.modified = "D:20240131094500Z";
    fixtures::PdfFixtureAnnotation link;
    link.subtype = "Link";
    link.rect = {200, 300, 250, 350};
    ASSERT_TRUE(fixtures::AddPdfFixtureAnnotations(path, 0, {note, link}));
    CCVavUdo& v = show(path);
    ASSERT_EQ(v.MacAnnotationOnPage.size(), 2u);
    // On the page turned a quarter turn, user point (35, 35) shows at (35, 35)
    // of the displayed frame (x from the bottom edge, y from the left).
    emit canvas().MouseDown(at(35, 35), Qt::NoModifier);
    wAnnotPlain* w = v.MacAnnotationOnPage[0].TheAnnotWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ContentsText(), note.contents);
    EXPECT_EQ(w->windowTitle(), "<b>Counsel</b> One");
    EXPECT_NE(w->DateText(), "?");
    emit canvas().MouseDown(at(35, 35), Qt::NoModifier); // the same window again
    EXPECT_EQ(v.MacAnnotationOnPage[0].TheAnnotWindow, w);
    // A link has no note.
    const QRectF linkShown =
        platform::PdfDisplayedRect({200, 300, 250, 350}, model->mediaBox(0), 90);
    emit canvas().MouseDown(at(linkShown.center().x(), linkShown.center().y()), Qt::NoModifier);
    EXPECT_EQ(v.MacAnnotationOnPage[1].TheAnnotWindow, nullptr);
    v.AnnotationsClose();
    EXPECT_EQ(v.MacAnnotationOnPage[0].TheAnnotWindow, nullptr);
    EXPECT_EQ(v.TEXT_ClicInside(10, 10), -1);
}

} // namespace
