// The designer window: its defaults, the seal it draws and shows, its zoom,
// and the single instance.

#include "RoundStampFixture.h"

#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "engine/Marquillo.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/SealCanvas.h"

#include "MouseInput.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

// Drives the designer's widgets directly, then reads back their texts and single pixels of
// TextPic, the 600 by 600 seal. The pixel positions follow from the centre at 300, 300: a ring
// lies half its diameter times the zoom away, so 135 at zoom 4 is 270 pixels out and crosses row
// 30. Edits reach TextPic only while RunNow is set, which is why the defaults check it. The last
// test goes through instance() and existing() instead, and hands its final window to the fixture.
TEST_F(RoundStampTest, OpensOnItsDefaults) {
    wRoundStamp& w = Designer();
    EXPECT_EQ(w.TFText->text(), QStringLiteral("Marquillo"));
    EXPECT_EQ(w.TFTextLow->text(), QStringLiteral("Your digital stamp"));
    EXPECT_EQ(w.TFSize->text(), QStringLiteral("16"));
    EXPECT_EQ(w.TFSizeL->text(), QStringLiteral("12"));
    EXPECT_EQ(w.TFCenterAngle->text(), QStringLiteral("208"));
    EXPECT_EQ(w.TFCenterAngleL->text(), QStringLiteral("165"));
    EXPECT_EQ(w.SAngleH->value(), 208);
    EXPECT_EQ(w.SAngleL->value(), 165);
    EXPECT_EQ(w.SEspacementH->value(), 15);
    EXPECT_EQ(w.SEspacementL->value(), 26);
    EXPECT_TRUE(w.CBClockH->isChecked());
    EXPECT_FALSE(w.CBClockL->isChecked());
    EXPECT_EQ(w.TFRay->text(), QStringLiteral("50"));
    EXPECT_EQ(w.TFDiametreExt->text(), QStringLiteral("135"));
    EXPECT_EQ(w.TFDiametreInt->text(), QStringLiteral("90"));
    EXPECT_EQ(w.SliderTraitH->value(), 2);
    EXPECT_EQ(w.SliderTraitL->value(), 1);
    EXPECT_TRUE(w.BtnBold->isChecked());
    EXPECT_TRUE(w.BtnItalicL->isChecked());
    EXPECT_FALSE(w.BtnItalic->isChecked() || w.BtnBoldL->isChecked());
    EXPECT_EQ(w.ColorPickerText->MyColor, QColor(0, 0, 255));
    EXPECT_EQ(w.ColorPickerTextL->MyColor, QColor(0, 0, 0));
    EXPECT_EQ(w.ColorPickerCE->MyColor, QColor(255, 0, 0));
    EXPECT_EQ(w.PMZoom->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(w.PicCenter->isChecked());
    EXPECT_EQ(w.PicAlignement, 2);
    EXPECT_EQ(w.TFReduction->text(), QStringLiteral("100"));
    EXPECT_EQ(w.LabelPicturePath->text(), QStringLiteral("PicturePath"));
    EXPECT_FALSE(w.BReveal->isEnabled());
    EXPECT_TRUE(w.RunNow);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Create a stamp..."));
}

// At zoom 4 the outer ring is 540 pixels across and the inner one 360, both
// round the centre, which stays clear; the canvas shows them on white.
TEST_F(RoundStampTest, FreshDesignerDrawsTheSealAtZoomFour) {
    wRoundStamp& w = Designer();
    ASSERT_EQ(w.TextPic.size(), QSize(600, 600));
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 30)));
    // Half of the inner ring's 360 pixels is 180, so it crosses row 120 above the centre and
    // column 480 to its right.
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 120)));
    EXPECT_TRUE(IsRed(w.TextPic.pixel(30, 300)));
    EXPECT_TRUE(IsRed(w.TextPic.pixel(480, 300)));
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 300)), 0);
    // TextPic is see-through at its centre, so only a grab of the canvas can show the white that
    // is laid behind it.
    const QImage shown = w.Canvas1->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(600, 600));
    EXPECT_TRUE(IsRed(shown.pixel(300, 30)));
    EXPECT_EQ(shown.pixel(300, 300), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(0, 300), qRgb(187, 187, 187)); // the frame
    // Both texts are drawn: blue letters on top, black ones below.
    int blue = 0, black = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb p = w.TextPic.pixel(x, y);
            // Only fully opaque pixels count, which leaves out the smoothed edges of the letters.
            // The red rings fall into neither count, as both ask for no red. The totals are lower
            // bounds because the exact number depends on the font's shapes.
            blue += qAlpha(p) == 255 && qBlue(p) == 255 && qRed(p) == 0;
            black += qAlpha(p) == 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
        }
    EXPECT_GT(blue, 500);
    EXPECT_GT(black, 300);
}

TEST_F(RoundStampTest, ZoomOneDrawsAQuarterSeal) {
    SetZoom(QStringLiteral("1"));
    wRoundStamp& w = Designer();
    EXPECT_EQ(w.Zoom, 1);
    // The outer ring, 2 pixels wide, is centred on rows 232.5 and 367.5:
    // 135 pixels across.
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 232)));
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 367)));
    // Two pixels of width around 232.5 and 367.5 cover rows 231.5 to 233.5 and 366.5 to 368.5, so
    // rows 229 and 371 lie just outside the ring.
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 229)), 0);
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 371)), 0);
    // Row 30 is where the outer ring lies at zoom 4; it must be empty here.
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 30)), 0);
}

// The designer's zoom is its own: after it showed zoom 1 and closed, stamps
// are still composed at 4 pixels per point.
TEST_F(RoundStampTest, ZoomNeverReachesTheStampEngine) {
    SetZoom(QStringLiteral("1"));
    // Checked while the designer still stands at zoom 1, and again through a composed picture
    // after it is gone.
    EXPECT_EQ(Marquillo::BigPicFactor, 4);
    delete window.data();

    auto preset = std::make_shared<Stampy>();
    preset->ID = 1;
    preset->TheText = QStringLiteral("N <Counter>");
    preset->TextFont = QStringLiteral("DejaVu Sans");
    preset->TextSize = 10;
    preset->FinalPicSize = QStringLiteral("57mm x 21mm");
    StampyModule::TheStampies.push_back(preset);
    StampyModule_Shared::TheCurrentStamp = preset;
    // The preset's values go into app first, because the two engine calls below are handed app and
    // not the preset.
    preset->CopyToAppPref(app);
    Marquillo::SetTamponSize(app);
    EXPECT_EQ(StampySizesModule::TamponWidth, 162);
    EXPECT_EQ(StampySizesModule::TamponHeight, 59);
    const auto composed = Marquillo::ComputeTheDrawingPic(app);
    ASSERT_TRUE(composed.ok()) << composed.message.toStdString();
    // 162 x 4 = 648 and 59 x 4 = 236. Had the designer's zoom of 1 leaked into the engine, the
    // picture would be 162 by 59.
    EXPECT_EQ(composed.picture->image.size(), QSize(648, 236));
}

TEST_F(RoundStampTest, EditsRedrawAtOnce) {
    wRoundStamp& w = Designer();
    w.TFText->clear(); // no letters over the rings
    w.CBExt->setChecked(false);
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 30)), 0);
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 120)));
    w.TFDiametreInt->setText(QStringLiteral("100"));
    // A diameter of 100 at zoom 4 gives a radius of 200, so the ring moves from row 120 to row 100
    // and leaves its old place clear.
    EXPECT_EQ(qAlpha(w.TextPic.pixel(300, 120)), 0);
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 100)));
    w.SliderTraitL->setValue(5); // 20 pixels wide
    // The wider line covers rows 90 to 110. Row 91 was outside the 4 pixel line, which covered
    // rows 98 to 102.
    EXPECT_TRUE(IsRed(w.TextPic.pixel(300, 91)));
    w.ColorPickerCI->MyColor = QColor(0, 255, 0);
    // Setting MyColor is a plain assignment, so the test sends the picker's signal itself before
    // it looks for the new colour.
    emit w.ColorPickerCI->MouseDown(1, 1);
    EXPECT_EQ(w.TextPic.pixel(300, 100), qRgba(0, 255, 0, 255));
}

TEST_F(RoundStampTest, NothingIsDrawnWhileHeldBack) {
    wRoundStamp& w = Designer();
    // A copy of the image, which keeps its pixels whatever the designer draws later.
    const QImage before = w.TextPic;
    w.RunNow = false;
    // With RunNow set, this would shrink the outer ring to 40 pixels across and change the
    // picture.
    w.TFDiametreExt->setText(QStringLiteral("10"));
    EXPECT_EQ(w.TextPic, before);
}

TEST_F(RoundStampTest, PointerCoordinatesUnderTheCanvas) {
    wRoundStamp& w = Designer();
    w.show();
    EXPECT_TRUE(w.LXY->isHidden());
    // The events are sent straight to the canvas, so the test needs no real pointer. Enter shows
    // the label, a move fills it, and leave hides and empties it.
    QEnterEvent enter(QPointF(12, 345), QPointF(12, 345), QPointF(12, 345));
    QApplication::sendEvent(w.Canvas1, &enter);
    EXPECT_FALSE(w.LXY->isHidden());
    MouseInput::Send(*w.Canvas1, QEvent::MouseMove, QPoint(12, 345), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w.LXY->text(), QStringLiteral("12, 345"));
    const QImage before = w.TextPic;
    // A press on the canvas only points at the seal and must not alter it.
    MouseInput::Send(*w.Canvas1, QEvent::MouseButtonPress, QPoint(12, 345), Qt::LeftButton,
                     Qt::LeftButton);
    EXPECT_EQ(w.TextPic, before);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.Canvas1, &leave);
    EXPECT_TRUE(w.LXY->isHidden());
    EXPECT_TRUE(w.LXY->text().isEmpty());
}

TEST_F(RoundStampTest, OneDesignerAtMost) {
    EXPECT_EQ(wRoundStamp::existing(), nullptr);
    wRoundStamp* first = wRoundStamp::instance(app, app);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->TFText->setText(QStringLiteral("Changed"));
    EXPECT_EQ(wRoundStamp::instance(app, app), first);
    EXPECT_EQ(wRoundStamp::existing(), first);
    EXPECT_EQ(first->TFText->text(), QStringLiteral("Changed"));
    first->close();
    // The closed window is deleted by a posted event. No event loop runs here to deliver it, so it
    // is sent by hand; until then existing() could still find the old window. After this line
    // first must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wRoundStamp::existing(), nullptr);
    wRoundStamp* second = wRoundStamp::instance(app, app);
    // The default text shows that this is a new designer and not the old one with its "Changed"
    // text.
    EXPECT_EQ(second->TFText->text(), QStringLiteral("Marquillo"));
    window = second; // closed by the fixture
}
