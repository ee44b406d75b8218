// In the document window: a stamp made by a Ctrl+click on the page, the
// annotations of the page shown and their note windows.

#include "DocWindowTestSupport.h"

#include "MouseInput.h"
#include "pageview/wAnnotPlain.h"

#include <QPlainTextEdit>

using namespace dwtest;

namespace {

// The canvas point of page point (x, y) of the page shown.
QPoint CanvasPoint(CCVavUdo& view, double x, double y) {
    // Page points are multiplied by the view's scale and added to the page picture's corner on the
    // canvas: at a scale of 1.5, page point (100, 150) lies 150 pixels right of that corner and
    // 225 below it. The fraction of a pixel is cut off, so a point read back from the view can
    // differ slightly from the one given.
    const WinDisplayCanvas& canvas = *view.WinDisplayCanvas1;
    const double s = view.ScaleFactor();
    return QPoint(canvas.XPagePic(), canvas.YPagePic()) + QPoint(int(x * s), int(y * s));
}

// The last argument but one is the set of buttons still held: the left one during the press, none
// by the release, as Qt reports a real click.
void Click(QWidget& canvas, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    MouseInput::Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                     modifiers);
    MouseInput::Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                     modifiers);
}

} // namespace

TEST_F(DocWindowTest, ACtrlClickOnThePagePlacesAStampThereRecordedForUndo) {
    wMain& window = open(writePlain(2));
    CCVavUdo& view = *window.MyMacPdfCC();
    Click(*view.WinDisplayCanvas1, CanvasPoint(view, 100, 150), Qt::ControlModifier);
    ASSERT_EQ(stamps(window, 0).ThePictures.size(), 1u);
    // The rectangle is copied, so the checks below do not depend on the stamp, which the undo
    // takes away.
    const QRectF rect = stamps(window, 0).ThePictures.front()->TheRect;
    // Within one point, because the click fell on a whole pixel.
    EXPECT_NEAR(rect.left(), 100, 1);
    EXPECT_NEAR(rect.top(), 150, 1);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("6"));
    EXPECT_TRUE(window.DocIsModified());
    // The menu items are refreshed by hand, since no menu is opened here to bring their state up
    // to date.
    window.Event_EnableMenuItems();
    EXPECT_TRUE(wMain::MenuItem(QStringLiteral("MenuEditUndo"))->isEnabled());
    window._MenuEditUndo_Action();
    EXPECT_TRUE(stamps(window, 0).ThePictures.empty());
}

TEST_F(DocWindowTest, TheAnnotationsOfThePageShownAreListedWithTheirKindsAndDates) {
    const QString path = writePlain(2);
    // The fixture counts pages from 0, so 1 is the second page, the one typed as "2" in the page
    // field below. The annotations go into the file before it is opened.
    ASSERT_TRUE(fixtures::AddPdfFixtureAnnotations(path, 1,
                                                   {{"Text",
                                                     {50, 60, 90, 100},
                                                     "Me Dupont",
                                                     "Voir la pièce\n<b>3</b>",
                                                     "D:20240131094500+01'00'"},
                                                    {"FreeText", {150, 150, 250, 190}, "", "", ""},
                                                    {"Popup", {1, 2, 3, 4}, "", "", ""}}));
    wMain& window = open(path);
    CCVavUdo& view = *window.MyMacPdfCC();
    // The first page has no annotation, so an empty list shows that those of the second are not
    // mixed in.
    EXPECT_TRUE(view.MacAnnotationOnPage.empty());
    window.TFNumPageChange(QStringLiteral("2"));
    ASSERT_TRUE(WaitUntil([&] { return view.CurrentPage() == 1; }));
    ASSERT_EQ(view.MacAnnotationOnPage.size(), 3u);
    EXPECT_EQ(view.MacAnnotationOnPage[0].Type, QStringLiteral("Text"));
    EXPECT_EQ(view.MacAnnotationOnPage[1].Type, QStringLiteral("FreeText"));
    EXPECT_EQ(view.MacAnnotationOnPage[2].Type, QStringLiteral("Popup"));
    // The date is compared as the file writes it, offset included.
    EXPECT_EQ(view.MacAnnotationOnPage[0].TheAnnot.modifiedRaw,
              QStringLiteral("D:20240131094500+01'00'"));
    EXPECT_EQ(window.TFNumPage->text(), QStringLiteral("2"));
}

TEST_F(DocWindowTest, ANoteWindowShowsTheAnnotationAsPlainTextAndGoesWithTheWindow) {
    const QString path = writePlain(1, 300, 400);
    ASSERT_TRUE(fixtures::AddPdfFixtureAnnotations(path, 0,
                                                   {{"Text",
                                                     {50, 300, 90, 340},
                                                     "Me Dupont",
                                                     "Voir la pièce\n<b>3</b>",
                                                     "D:20240131094500+01'00'"}}));
    // A guarded pointer turns null when the window is deleted, which the last check relies on.
    QPointer<wMain> window = &open(path);
    CCVavUdo& view = *window->MyMacPdfCC();
    ASSERT_EQ(view.MacAnnotationOnPage.size(), 1u);
    // /Rect 50..90 x 300..340 in PDF space: 60..100 from the top of a page
    // 400 points high.
    Click(*view.WinDisplayCanvas1, CanvasPoint(view, 70, 80));
    // The click fell on the middle of the annotation: (50 + 90) / 2 = 70 across and (60 + 100) / 2
    // = 80 down.
    QPointer<wAnnotPlain> note = view.MacAnnotationOnPage[0].TheAnnotWindow;
    ASSERT_TRUE(note);
    // The tags must appear as typed; read as rich text they would vanish into bold type.
    EXPECT_EQ(note->ContentsText(), QStringLiteral("Voir la pièce\n<b>3</b>"));
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Me Dupont"));
    EXPECT_NE(note->DateText(), QStringLiteral("?"));
    // Without Ctrl, the click opens the note and places no stamp.
    EXPECT_TRUE(stamps(*window, 0).ThePictures.empty());

    // A small pale yellow window, a little see-through, with a grey rule
    // under the date and an editable text area on white.
    EXPECT_EQ(note->size(), QSize(280, 152));
    // Equal bounds keep the user from resizing the note.
    EXPECT_EQ(note->minimumSize(), note->maximumSize());
    EXPECT_NEAR(note->windowOpacity(), 0.9, 0.01);
    EXPECT_FALSE(note->TAAnnot->isReadOnly());
    // Grabbing draws the widget itself, without the window's opacity, so the colours can be
    // compared exactly.
    const QImage grab = note->grab().toImage();
    EXPECT_EQ(QColor(grab.pixel(5, 140)), QColor(255, 255, 219));
    EXPECT_EQ(QColor(grab.pixel(140, 25)), QColor(179, 179, 179));
    // One pixel above the rule the background is still yellow, which fixes the rule's upper edge
    // at 25.
    EXPECT_EQ(QColor(grab.pixel(140, 24)), QColor(255, 255, 219));
    EXPECT_EQ(QColor(grab.pixel(140, 130)), QColor(Qt::white));
    // An edit is not kept: closed and opened again, the note shows the
    // annotation's own text.
    note->TAAnnot->setPlainText(QStringLiteral("changed"));
    note->close();
    // Waiting for the deletion ensures that the next click is answered by a new window, not by the
    // edited one.
    ASSERT_TRUE(WaitUntil([&] { return note.isNull(); }));
    Click(*view.WinDisplayCanvas1, CanvasPoint(view, 70, 80));
    note = view.MacAnnotationOnPage[0].TheAnnotWindow;
    ASSERT_TRUE(note);
    EXPECT_EQ(note->ContentsText(), QStringLiteral("Voir la pièce\n<b>3</b>"));
    // The note is left open on purpose: closing the main window must delete both. The view belongs
    // to that window and is not used from here on.
    window->close();
    EXPECT_TRUE(WaitUntil([&] { return note.isNull() && window.isNull(); }));
}
