// The page view that edits stamps directly, hosted offscreen over a
// generated two-page document (page 2 turned by /Rotate 90, its media box
// away from 0,0): stamps made at a Ctrl-click, centred and cut toward zero;
// the hit test's edges; selection toggled; drags that move only the stamp
// the press selected, recorded and undone; arrows in the displayed frame on
// both pages; Backspace; the selection mark shown only while selected and
// never saved; a note's pop-up opened by a click, in memory only; and the
// saved document as a viewer shows it.

#include "EventLoopWait.h"
#include "MouseInput.h"
#include "PageViewTestSupport.h"
#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "ProgramFixture.h"
#include "SolidStampPreset.h"

#include "document/DocumentModel.h"
#include "document/UndoManager.h"
#include "pageview/MyPDFView.h"
#include "pageview/StampCreation.h"
#include "platform/pdf/PdfAnnotation.h"
#include "platform/pdf/PdfDocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kStamp = 0x00C000u;
constexpr QRgb kSelection = 0xFF0000u;

using pvtest::Near;

// Page `index` of `path` as pdftoppm shows it at 72 dpi.
QImage ViewerRender(const QString& path, int index) {
    const QString stem = path + QStringLiteral("-view");
    const QString page = QString::number(index + 1);
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-r", "72", "-png", "-singlefile", "-f", page, "-l", page, path, stem});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(stem + ".png");
}

// The smallest rectangle holding every pixel of `colour` in `image`.
QRect ColourBounds(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Near(image.pixel(x, y), colour, 30))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Saves the window as the display shows it, when MQ_SCREENSHOT names a file
// (scripts/screenshot-mypdfview runs this under a virtual display).
void SaveScreenshot(QWidget& window) {
    const QString out = qEnvironmentVariable("MQ_SCREENSHOT");
    if (out.isEmpty())
        return;
    EXPECT_TRUE(window.grab().save(out, "PNG")) << out.toStdString();
}

class MyPDFViewTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Stamps of 162 x 59 points: pictures of 648 x 236 pixels.
        preset = fixtures::MakeSolidStampPreset(app, QStringLiteral("mypdf"));
        StampySizesModule::CustomSizesArray.back()->TheWidth = 162;
        StampySizesModule::CustomSizesArray.back()->TheHeight = 59;
        Marquillo::SetTamponSize(app);
        app.Pref_SelectionColor = QStringLiteral("&h00FF0000");
        app.Pref_IncrementAuto = true;
    }
    void TearDown() override {
        window.reset();
        model.reset();
        ProgramFixture::TearDown();
    }

    // Page 1: 612 x 792 at 0,0. Page 2: media box [100 50 712 842] turned by
    // /Rotate 90, so shown 792 wide and 612 high.
    QString writeDocument() {
        fixtures::PdfFixture fixture;
        fixture.pages.clear();
        fixtures::PdfFixturePage first;
        first.fill = QColor(Qt::white);
        fixtures::PdfFixturePage second = first;
        second.origin = QPointF(100, 50);
        second.rotate = 90;
        fixture.pages = {first, second};
        const QString path = dir.filePath(QStringLiteral("two.pdf"));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }

    MyPDFView& show(const QString& path) {
        DocumentOpenResult opened = DocumentModel::open(path, QString());
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        model = std::move(opened.model);
        window = std::make_unique<QWidget>();
        window->resize(900, 1000);
        view = new MyPDFView(app, window.get());
        view->resize(900, 1000);
        PageViewHost host;
        host.ShowCounter = [this](qint64 c) { counterShown = c; };
        host.HandleStampAnSplitWIndow = [this](bool show) { splitRefreshes << show; };
        view->setDocument(model.get(), host);
        window->show();
        EXPECT_TRUE(fixtures::WaitUntil([this] { return window->isVisible(); }));
        return *view;
    }

    void showPage(int index) {
        view->setCurrentPage(index);
        EXPECT_TRUE(fixtures::WaitUntil([&] {
            QCoreApplication::processEvents();
            return view->isRendered(index);
        }));
    }

    // The viewport point of page point (x, y) of page `index`.
    QPoint at(int index, double x, double y) const {
        const QRectF r = view->pageRect(index);
        return (r.topLeft() + QPointF(x, y) * view->scale()).toPoint();
    }
    void press(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        MouseInput::Send(*view->viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton,
                         Qt::LeftButton, modifiers);
    }
    void moveTo(QPoint p) {
        MouseInput::Send(*view->viewport(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    }
    void release(QPoint p) {
        MouseInput::Send(*view->viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton,
                         Qt::NoButton);
    }
    void click(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(p, modifiers);
        release(p);
    }
    bool key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, k, modifiers);
        return view->Event_keyDown(event);
    }
    const std::vector<std::shared_ptr<CustomPic>>& stamps(int page) const {
        return model->stamps(page)->ThePictures;
    }
    const std::vector<UndoAction>& records() const {
        return model->TheUndoManager().UndoActionArray();
    }
    QString save() {
        const QString out = dir.filePath(QStringLiteral("saved%1.pdf").arg(saves++));
        platform::PdfWriteOptions options;
        options.staticId = true;
        const auto written = model->pdf().write(out, model->picturesForOutput(), options);
        EXPECT_TRUE(written.ok) << written.message.toStdString();
        return out;
    }

    QTemporaryDir dir;
    int saves = 0;
    std::shared_ptr<Stampy> preset;
    std::unique_ptr<DocumentModel> model;
    std::unique_ptr<QWidget> window;
    MyPDFView* view = nullptr;
    qint64 counterShown = -1;
    QList<bool> splitRefreshes;
};

TEST_F(MyPDFViewTest, ANewViewHasNoSelectionAndTakesTheKeyboard) {
    MyPDFView& v = show(writeDocument());
    EXPECT_EQ(v.SelectedPic(), -1);
    EXPECT_EQ(v.LastX, 0);
    EXPECT_EQ(v.LastY, 0);
    EXPECT_TRUE(MyPDFView::Event_acceptsFirstResponder());
    EXPECT_TRUE(MyPDFView::Event_becomeFirstResponder());
    EXPECT_TRUE(MyPDFView::Event_resignFirstResponder());
    EXPECT_EQ(v.focusPolicy(), Qt::StrongFocus);
}

TEST(StampCreationTest, TheCentredRectangleIsCutTowardZero) {
    struct Case {
        QPointF point;
        QSize picture;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        {{300, 400}, {648, 236}, {219, 370, 162, 59}}, // 400 - 29.5 = 370.5
        {{10, 5}, {648, 236}, {-71, -24, 162, 59}},    // -24.5 cut to -24, not -25
        {{10.9, 5.9}, {648, 236}, {-70, -23, 162, 59}},
        {{300, 400}, {650, 236}, {219, 370, 162, 59}}, // 162.5 points wide: 162
    };
    for (const Case& c : cases)
        EXPECT_EQ(StampCreation::CentredRect(c.point, c.picture), c.expected)
            << c.point.x() << "," << c.point.y();
}

TEST_F(MyPDFViewTest, ANewStampIsCentredOnThePointAndKeptOnItsPage) {
    show(writeDocument());
    struct Case {
        int page;
        QPointF point;
        QRectF asked; // the centred rectangle the creation gives
        QRectF kept;  // where the stamp lies: wholly on its page
    };
    // The same rectangle on the turned page: the frame is the displayed one
    // and nothing is exchanged.
    const std::vector<Case> cases = {
        {0, {300, 400}, {219, 370, 162, 59}, {219, 370, 162, 59}},
        {0, {10, 5}, {-71, -24, 162, 59}, {0, 0, 162, 59}},
        {1, {300, 400}, {219, 370, 162, 59}, {219, 370, 162, 59}},
        {1, {780, 600}, {699, 570, 162, 59}, {792 - 162, 612 - 59, 162, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "page " << c.page << " at " << c.point.x() << "," << c.point.y());
        const qint64 counter = preset->Counter;
        const size_t before = records().size();
        const auto rect = view->CreateNewPic(c.page, c.point);
        ASSERT_TRUE(rect);
        EXPECT_EQ(*rect, c.asked);
        const auto& stamp = stamps(c.page).back();
        EXPECT_EQ(stamp->TheRect, c.kept);
        EXPECT_EQ(stamp->Picture.width(), 648);
        EXPECT_EQ(stamp->Picture.height(), 236);
        EXPECT_EQ(stamp->StampyId, 0);
        EXPECT_EQ(stamp->Multiple, 0);
        EXPECT_FALSE(stamp->IsSelected);
        EXPECT_EQ(stamp->TheCounter, counter); // the value from before the step
        EXPECT_EQ(preset->Counter, counter + 1);
        EXPECT_EQ(counterShown, counter + 1);
        ASSERT_EQ(records().size(), before + 1);
        const UndoAction& added = records().back();
        EXPECT_EQ(added.TheAction, UndoAction::Added);
        EXPECT_EQ(added.ThePageInd, c.page);
        EXPECT_EQ(added.ThePicInd, static_cast<qint64>(stamps(c.page).size()) - 1);
        EXPECT_EQ(added.ThePosition, c.asked);
        EXPECT_EQ(added.ThePic, stamp);
        EXPECT_TRUE(model->isModified());
    }
    // A given rectangle is copied; the point is not read.
    const auto given = view->CreateNewPic_Sub(0, {}, QRectF(10, 20, 30, 40));
    ASSERT_TRUE(given);
    EXPECT_EQ(stamps(0).back()->TheRect, QRectF(10, 20, 30, 40));
}

TEST_F(MyPDFViewTest, ABadPageOrNoPresetPlacesNothingAndSaysSo) {
    show(writeDocument());
    const qint64 counter = preset->Counter;
    model->setModified(false);
    EXPECT_FALSE(view->CreateNewPic(2, {300, 400}));
    EXPECT_FALSE(view->CreateNewPic(-1, {300, 400}));
    EXPECT_EQ(app.messages.size(), 2);
    StampyModule_Shared::TheCurrentStamp.reset();
    EXPECT_FALSE(view->CreateNewPic(0, {300, 400}));
    EXPECT_EQ(app.messages.size(), 3);
    EXPECT_TRUE(stamps(0).empty());
    EXPECT_TRUE(stamps(1).empty());
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(preset->Counter, counter);
    EXPECT_FALSE(model->isModified());
}

TEST_F(MyPDFViewTest, TheHitTestTakesBothEdgesAndTheStampOnTop) {
    show(writeDocument());
    ASSERT_TRUE(view->CreateNewPic(0, {300, 400})); // 219,370 162 x 59
    struct Case {
        QPointF point;
        int hit;
    };
    const std::vector<Case> cases = {
        {{219, 370}, 0},  {{381, 429}, 0},  {{381, 370}, 0},  {{219, 429}, 0},
        {{218, 400}, -1}, {{382, 400}, -1}, {{300, 369}, -1}, {{300, 430}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->CliclinsidePic(0, c.point), c.hit) << c.point.x() << "," << c.point.y();
    ASSERT_TRUE(view->CreateNewPic(0, {320, 410})); // overlapping, later: on top
    EXPECT_EQ(view->CliclinsidePic(0, {300, 400}), 1);
    EXPECT_EQ(view->CliclinsidePic(0, {230, 375}), 0);
    EXPECT_EQ(view->CliclinsidePic(1, {300, 400}), -1); // another page's list
}

TEST_F(MyPDFViewTest, CtrlClickPlacesAndClicksToggleTheSelection) {
    show(writeDocument());
    showPage(0);
    // Ctrl, read from the event, beside every stamp: one new stamp.
    click(at(0, 300, 400), Qt::ControlModifier);
    ASSERT_EQ(stamps(0).size(), 1u);
    EXPECT_EQ(stamps(0)[0]->TheRect, QRectF(219, 370, 162, 59));
    EXPECT_FALSE(stamps(0)[0]->IsSelected);
    EXPECT_EQ(view->SelectedPic(), -1);
    EXPECT_EQ(view->LastX, 300);
    EXPECT_EQ(view->LastY, 400);
    click(at(0, 100, 100), Qt::ControlModifier);
    ASSERT_EQ(stamps(0).size(), 2u);

    // A click selects, without deselecting the other; a click on a selected
    // stamp deselects it alone. Ctrl on a stamp only toggles it.
    click(at(0, 300, 400));
    EXPECT_TRUE(stamps(0)[0]->IsSelected);
    EXPECT_EQ(view->SelectedPic(), 0);
    click(at(0, 100, 100), Qt::ControlModifier);
    EXPECT_TRUE(stamps(0)[1]->IsSelected);
    EXPECT_TRUE(stamps(0)[0]->IsSelected);
    EXPECT_EQ(stamps(0).size(), 2u);
    click(at(0, 300, 400));
    EXPECT_FALSE(stamps(0)[0]->IsSelected);
    EXPECT_TRUE(stamps(0)[1]->IsSelected);
    EXPECT_EQ(view->SelectedPic(), -1);

    // A plain click beside the stamps changes nothing; one beside every page
    // is not taken and leaves the last point.
    const size_t count = records().size();
    click(at(0, 500, 700));
    EXPECT_EQ(stamps(0).size(), 2u);
    EXPECT_EQ(records().size(), count);
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(view->Event_mouseDown(outside, 2, 2));
    EXPECT_EQ(view->LastX, 500);
}

TEST_F(MyPDFViewTest, ADragMovesThePressedStampOneRecordPerEvent) {
    show(writeDocument());
    showPage(0);
    ASSERT_TRUE(view->CreateNewPic(0, {300, 400}));
    const auto stamp = stamps(0)[0];
    const size_t before = records().size();
    const QPoint grip = at(0, 300, 400);
    press(grip);
    ASSERT_TRUE(stamp->IsSelected);
    for (int step = 1; step <= 3; ++step) {
        moveTo(grip + QPoint(5 * step, 0));
        EXPECT_EQ(stamp->TheRect.left(), 219 + 5 * step);
    }
    release(grip + QPoint(15, 0));
    ASSERT_EQ(records().size(), before + 3);
    for (size_t i = before; i < records().size(); ++i) {
        EXPECT_EQ(records()[i].TheAction, UndoAction::Moved);
        EXPECT_EQ(records()[i].TheMoveX, 5);
        EXPECT_EQ(records()[i].TheMoveY, 0);
    }
    EXPECT_EQ(records()[before].ThePosition, QRectF(219, 370, 162, 59));
    EXPECT_EQ(view->LastX, 315);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(model->TheUndoManager().UndoAction());
    EXPECT_EQ(stamp->TheRect, QRectF(219, 370, 162, 59));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(model->TheUndoManager().RedoAction());
    EXPECT_EQ(stamp->TheRect.left(), 234);
}

TEST_F(MyPDFViewTest, ADragMovesNothingOnAnotherPageOrOnceDeselected) {
    show(writeDocument());
    showPage(0);
    ASSERT_TRUE(view->CreateNewPic(0, {300, 400}));
    ASSERT_TRUE(view->CreateNewPic(1, {300, 400}));
    const size_t before = records().size();
    QMouseEvent drag(QEvent::MouseMove, QPointF(), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);

    // Selected on page 1, page 2 shown: nothing moves, nothing recorded.
    const QPoint grip = at(0, 300, 400);
    press(grip);
    ASSERT_TRUE(stamps(0)[0]->IsSelected);
    showPage(1);
    EXPECT_FALSE(view->Event_mouseDragged(drag, grip.x() + 20, grip.y() + 20));
    release(grip);
    EXPECT_EQ(stamps(0)[0]->TheRect, QRectF(219, 370, 162, 59));
    EXPECT_EQ(stamps(1)[0]->TheRect, QRectF(219, 370, 162, 59));
    EXPECT_EQ(records().size(), before);

    // A press that deselects: the drag after it moves nothing.
    const QPoint onSecond = at(1, 300, 400);
    click(onSecond); // selects
    press(onSecond); // deselects
    EXPECT_FALSE(view->Event_mouseDragged(drag, onSecond.x() + 20, onSecond.y()));
    release(onSecond);
    EXPECT_EQ(stamps(1)[0]->TheRect, QRectF(219, 370, 162, 59));
    EXPECT_EQ(records().size(), before);
}

TEST_F(MyPDFViewTest, ArrowsMoveSelectedStampsInTheDisplayedFrameOnEveryPage) {
    show(writeDocument());
    ASSERT_TRUE(view->CreateNewPic(0, {300, 400}));
    ASSERT_TRUE(view->CreateNewPic(1, {300, 400}));
    stamps(0)[0]->IsSelected = true;
    stamps(1)[0]->IsSelected = true;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPointF move;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Left, Qt::NoModifier, {-1, 0}},      {Qt::Key_Right, Qt::NoModifier, {1, 0}},
        {Qt::Key_Up, Qt::NoModifier, {0, -1}},        {Qt::Key_Down, Qt::NoModifier, {0, 1}},
        {Qt::Key_Right, Qt::ShiftModifier, {10, 0}},  {Qt::Key_Up, Qt::ShiftModifier, {0, -10}},
        {Qt::Key_Left, Qt::ControlModifier, {-1, 0}}, {Qt::Key_A, Qt::NoModifier, {0, 0}},
        {Qt::Key_Delete, Qt::NoModifier, {0, 0}},
    };
    // Whichever page is shown, its rotation changes nothing.
    for (int shown : {0, 1}) {
        showPage(shown);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "page shown " << shown << " key " << c.key);
            const QRectF first = stamps(0)[0]->TheRect, second = stamps(1)[0]->TheRect;
            const size_t before = records().size();
            EXPECT_TRUE(key(c.key, c.modifiers)); // every key is taken
            EXPECT_EQ(stamps(0)[0]->TheRect, first.translated(c.move));
            EXPECT_EQ(stamps(1)[0]->TheRect, second.translated(c.move));
            const size_t moved = c.move.isNull() ? 0 : 2;
            ASSERT_EQ(records().size(), before + moved);
            if (moved) {
                // Pages in order, each record the rectangle before.
                EXPECT_EQ(records()[before].ThePageInd, 0);
                EXPECT_EQ(records()[before].ThePosition, first);
                EXPECT_EQ(records()[before + 1].ThePageInd, 1);
                EXPECT_EQ(records()[before + 1].TheMoveX, c.move.x());
                EXPECT_EQ(records()[before + 1].TheMoveY, c.move.y());
            }
        }
    }
}

TEST_F(MyPDFViewTest, BackspaceRemovesTheSelectedStampsHighestFirstWithoutRenumbering) {
    show(writeDocument());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(view->CreateNewPic(0, {100.0 + 60 * i, 200}));
    const auto kept = {stamps(0)[0], stamps(0)[2], stamps(0)[4]};
    std::vector<qint64> counters;
    for (const auto& s : kept)
        counters.push_back(s->TheCounter);
    stamps(0)[1]->IsSelected = true;
    stamps(0)[3]->IsSelected = true;
    const size_t before = records().size();
    EXPECT_TRUE(key(Qt::Key_Backspace, Qt::ShiftModifier));
    ASSERT_EQ(records().size(), before + 2);
    EXPECT_EQ(records()[before].TheAction, UndoAction::Removed);
    EXPECT_EQ(records()[before].ThePicInd, 3);
    EXPECT_EQ(records()[before + 1].TheAction, UndoAction::Removed);
    EXPECT_EQ(records()[before + 1].ThePicInd, 1);
    ASSERT_EQ(stamps(0).size(), 3u);
    size_t i = 0;
    for (const auto& s : kept) {
        EXPECT_EQ(stamps(0)[i], s);
        EXPECT_EQ(s->TheCounter, counters[i]);
        ++i;
    }
    EXPECT_EQ(splitRefreshes, QList<bool>({false, false})); // an open one only
    // Undone newest first, the list is whole again.
    EXPECT_TRUE(model->TheUndoManager().UndoAction());
    EXPECT_TRUE(model->TheUndoManager().UndoAction());
    EXPECT_EQ(stamps(0).size(), 5u);
}

TEST_F(MyPDFViewTest, TheSelectionMarkShowsOnlyWhileSelectedAndIsNeverSaved) {
    show(writeDocument());
    showPage(0);
    ASSERT_TRUE(view->CreateNewPic(0, {200, 200})); // 119,171 162 x 59
    ASSERT_TRUE(view->CreateNewPic(0, {200, 400})); // never selected
    const QImage untouched = stamps(0)[0]->Picture.toImage();
    const QPoint edge = at(0, 120, 200); // inside the stamp, on its frame
    auto shown = [&] { return view->viewport()->grab().toImage().pixel(edge); };

    EXPECT_TRUE(Near(shown(), kStamp)) << std::hex << shown();
    click(at(0, 200, 200));
    ASSERT_TRUE(stamps(0)[0]->IsSelected);
    EXPECT_TRUE(Near(shown(), kSelection)) << std::hex << shown();
    click(at(0, 200, 200));
    ASSERT_FALSE(stamps(0)[0]->IsSelected);
    EXPECT_TRUE(Near(shown(), kStamp)) << std::hex << shown();
    EXPECT_EQ(stamps(0)[0]->Picture.toImage(), untouched);

    // Saved: the once-selected stamp's pixels are those of the other.
    const QImage saved = ViewerRender(save(), 0);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.copy(119, 171, 162, 59), saved.copy(119, 371, 162, 59));
    EXPECT_TRUE(Near(saved.pixel(120, 172), kStamp)) << std::hex << saved.pixel(120, 172);
}

TEST_F(MyPDFViewTest, CtrlClickedStampsAreSavedUprightCentredOnTheClickedPoint) {
    show(writeDocument());
    struct Case {
        int page;
        QPointF point;
    };
    // Off-centre points: a mirrored or transposed stamp would land elsewhere.
    const std::vector<Case> cases = {{0, {200, 150}}, {1, {250, 180}}};
    for (const Case& c : cases) {
        showPage(c.page);
        click(at(c.page, c.point.x(), c.point.y()), Qt::ControlModifier);
        ASSERT_EQ(stamps(c.page).size(), 1u);
    }
    const QString out = save();
    QProcess check;
    check.start("qpdf", {"--check", out});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page);
        const QImage page = ViewerRender(out, c.page);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.size(), c.page == 0 ? QSize(612, 792) : QSize(792, 612));
        const QRect drawn = ColourBounds(page, kStamp);
        // Upright: as wide as the stamp, not turned on its side.
        EXPECT_NEAR(drawn.width(), 162, 2);
        EXPECT_NEAR(drawn.height(), 59, 2);
        EXPECT_NEAR(drawn.center().x(), c.point.x(), 2);
        EXPECT_NEAR(drawn.center().y(), c.point.y(), 2);
    }
}

TEST_F(MyPDFViewTest, AClickOnANoteOpensItsPopupInMemoryOnly) {
    const QString path = writeDocument();
    // A note at 280..320 x 380..420 from the bottom of page 1 (shown at
    // 280..320 x 372..412 from its top), its pop-up to its right.
    ASSERT_TRUE(fixtures::AddPdfFixtureNoteWithPopup(path, 0, {280, 380, 320, 420}, "Pièce 3",
                                                     {400, 300, 560, 420}));
    show(path);
    showPage(0);
    ASSERT_TRUE(view->CreateNewPic(0, {300, 400})); // under the note
    model->setModified(false);
    const size_t before = records().size();
    EXPECT_FALSE(view->IsPopupOpen(0, 0));
    const QPoint onNote = at(0, 300, 390);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(onNote), QPointF(onNote), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(view->Event_mouseDown(event, onNote.x(), onNote.y()));
    EXPECT_TRUE(view->IsPopupOpen(0, 0));
    EXPECT_FALSE(stamps(0)[0]->IsSelected);
    EXPECT_EQ(view->SelectedPic(), -1);
    EXPECT_EQ(records().size(), before);
    EXPECT_FALSE(model->isModified());
    // The note is drawn open over the page; a second click keeps it open.
    const QRgb note = view->viewport()->grab().toImage().pixel(at(0, 480, 440));
    EXPECT_TRUE(Near(note, 0xFFF4B0u)) << std::hex << note;
    EXPECT_FALSE(view->Event_mouseDown(event, onNote.x(), onNote.y()));
    EXPECT_TRUE(view->IsPopupOpen(0, 0));
    // Beside the note, the click reaches the stamp.
    click(at(0, 250, 400));
    EXPECT_TRUE(stamps(0)[0]->IsSelected);
    SaveScreenshot(*window);

    // Saved, the pop-up is as the file had it: closed.
    stamps(0)[0]->IsSelected = false;
    const auto written = platform::PdfDocument::open(save(), QString());
    ASSERT_TRUE(written.document);
    const auto annotations = platform::PdfPageAnnotations(*written.document->page(0));
    ASSERT_EQ(annotations.size(), 2u);
    EXPECT_TRUE(annotations[0].hasPopup);
    EXPECT_FALSE(annotations[0].popupOpen);
}

TEST_F(MyPDFViewTest, AViewThatOutlivesItsDocumentDoesNothing) {
    show(writeDocument());
    showPage(0);
    const QPoint p = at(0, 300, 400);
    press(p);
    model.reset(); // the window's document goes first
    EXPECT_EQ(view->document(), nullptr);
    QMouseEvent drag(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    EXPECT_FALSE(view->Event_mouseDragged(drag, p.x() + 10, p.y()));
    release(p);
    click(p, Qt::ControlModifier);
    EXPECT_FALSE(key(Qt::Key_Backspace));
    EXPECT_FALSE(view->CreateNewPic(0, {300, 400}));
    EXPECT_FALSE(view->viewport()->grab().isNull()); // draws the empty view
}

} // namespace
