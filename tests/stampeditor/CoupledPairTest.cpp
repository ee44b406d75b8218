// The coupled sliders and fields of the designer: the slider writes its field
// while the user moves it; the field sets the slider without an echo.

#include "RoundStampFixture.h"

#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/RoundStampModule.h"

#include "MouseInput.h"

#include <QKeyEvent>

#include <stdexcept>
#include <vector>

namespace {

// Holds the slider down and moves it, as a mouse drag would. It stays down until Release, so a
// test can look at the field and the seal in mid-drag, and repeated calls continue the same drag.
void Drag(CoupledSlider* slider, int to) {
    slider->setSliderDown(true);
    slider->setSliderPosition(to);
}

void Release(CoupledSlider* slider) {
    slider->setSliderDown(false);
}

// Sends a press and a release straight to the widget. The text is what a line edit inserts; a
// slider goes by the key code.
void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST_F(RoundStampTest, DraggingWritesEachValueAndRedraws) {
    wRoundStamp& w = Designer();
    QStringList written;
    QObject::connect(w.TFCenterAngle, &QLineEdit::textChanged,
                     [&](const QString& t) { written << t; });
    // QImage shares its data until one side is changed, so this copy keeps the old pixels when the
    // designer redraws.
    QImage before = w.TextPic;
    for (int value : {209, 210, 211}) {
        Drag(w.SAngleH, value);
        EXPECT_NE(w.TextPic, before) << value;
        before = w.TextPic;
    }
    Release(w.SAngleH);
    // Exactly one write for each position: the release adds no fourth entry.
    EXPECT_EQ(written, (QStringList{"209", "210", "211"}));
    EXPECT_EQ(w.SAngleH->value(), 211);
    // Set by the program, the slider writes nothing.
    w.SAngleH->setValue(100);
    // The slider now stands at 100, yet the field keeps 211: a value set in code is not passed on.
    EXPECT_EQ(w.TFCenterAngle->text(), QStringLiteral("211"));
}

// What a field shows and where its slider goes, for typed texts.
TEST_F(RoundStampTest, TypingSetsTheSliderTruncatedAndClamped) {
    struct Case {
        CoupledTextField* (*field)(wRoundStamp&);
        CoupledSlider* (*slider)(wRoundStamp&);
        QString typed;
        int sliderValue;
    };
    const auto angle = [](wRoundStamp& w) { return w.TFCenterAngle; };
    const auto angleSlider = [](wRoundStamp& w) { return w.SAngleH; };
    const auto spacing = [](wRoundStamp& w) { return w.TFEspacementH; };
    const auto spacingSlider = [](wRoundStamp& w) { return w.SEspacementH; };
    // The number is cut toward zero, then held in the slider's range: 12.9 gives 12, -3.7 gives -3
    // and then 0, and 400 gives 360. The long row of nines does not fit an int and must still end
    // at the maximum of 100.
    const std::vector<Case> cases = {
        {angle, angleSlider, QStringLiteral("400"), 360},
        {angle, angleSlider, QStringLiteral("12.9"), 12},
        {angle, angleSlider, QStringLiteral("-3.7"), 0},
        {spacing, spacingSlider, QStringLiteral("abc"), 0},
        {spacing, spacingSlider, QStringLiteral("12.7"), 12},
        {spacing, spacingSlider, QStringLiteral("99999999999999"), 100},
    };
    wRoundStamp& w = Designer();
    for (const Case& c : cases) {
        // Selecting everything first makes the insertion replace the old text, as typing over it
        // does.
        c.field(w)->selectAll();
        c.field(w)->insert(c.typed);
        EXPECT_EQ(c.slider(w)->value(), c.sliderValue) << c.typed.toStdString();
        // The field keeps what was typed even where the slider was clamped; an echo would turn 400
        // into 360.
        EXPECT_EQ(c.field(w)->text(), c.typed);
    }
}

TEST_F(RoundStampTest, TheAngleIsDrawnFromTheFieldTheSpacingFromTheSlider) {
    wRoundStamp& w = Designer();
    w.TFCenterAngle->setText(QStringLiteral("12.9"));
    w.TFEspacementH->setText(QStringLiteral("12.9"));
    const SealSettings s = w.ReadSettings();
    // The fraction shows that the angle does not pass through the slider, which holds whole
    // numbers. The same text gives a spacing of 12.
    EXPECT_DOUBLE_EQ(s.top.angleDegrees, 12.9);
    EXPECT_EQ(s.top.spacing, 12);
}

TEST_F(RoundStampTest, TheCaretStaysWhereItWas) {
    wRoundStamp& w = Designer();
    w.TFCenterAngle->setFocus();
    w.TFCenterAngle->setCursorPosition(1);
    // The field starts at "208", so a 5 typed after the first digit gives "2508" and moves the
    // caret to 2. The slider stops at 360; writing that back would replace the text and lose the
    // caret's place.
    Key(w.TFCenterAngle, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(w.TFCenterAngle->text(), QStringLiteral("2508"));
    EXPECT_EQ(w.TFCenterAngle->cursorPosition(), 2);
    EXPECT_EQ(w.SAngleH->value(), 360);
}

// Keys and the wheel move the slider as a drag does: the field follows and
// the seal is drawn with what the slider shows.
TEST_F(RoundStampTest, KeyboardAndWheelChangesReachTheFieldAndTheSeal) {
    wRoundStamp& w = Designer();
    QImage before = w.TextPic;
    Key(w.SEspacementH, Qt::Key_Right);
    EXPECT_EQ(w.SEspacementH->value(), 16);
    EXPECT_EQ(w.TFEspacementH->text(), QStringLiteral("16"));
    EXPECT_NE(w.TextPic, before);
    Key(w.SAngleL, Qt::Key_PageUp);
    EXPECT_EQ(w.SAngleL->value(), 185);
    EXPECT_EQ(w.TFCenterAngleL->text(), QStringLiteral("185"));
    // Taken again because the key presses above have already redrawn the seal.
    before = w.TextPic;
    MouseInput::Wheel(*w.SAngleH, QPoint(0, 120), QPoint(10, 10));
    // How far one wheel notch moves a slider depends on the system's scroll setting, so the test
    // asks just for a change from 208 and for a field that agrees with the slider.
    EXPECT_NE(w.SAngleH->value(), 208);
    EXPECT_EQ(w.TFCenterAngle->text(), QString::number(w.SAngleH->value()));
    EXPECT_NE(w.TextPic, before);
}

TEST(CoupleSliderAndTextField, JoinsBothWaysAndRefusesAMissingPartner) {
    CoupledSlider slider;
    CoupledTextField field, other;
    RoundStampModule::CoupleSliderAndTextField(&slider, &field);
    EXPECT_EQ(slider.MyTextField, &field);
    EXPECT_EQ(field.MySlider, &slider);
    RoundStampModule::CoupleSliderAndTextField(&slider, &other);
    // A second coupling replaces the slider's partner; it is not refused.
    EXPECT_EQ(slider.MyTextField, &other);
    EXPECT_THROW(RoundStampModule::CoupleSliderAndTextField(nullptr, &field),
                 std::invalid_argument);
    EXPECT_THROW(RoundStampModule::CoupleSliderAndTextField(&slider, nullptr),
                 std::invalid_argument);
}

TEST(CoupledSlider, WithoutAPartnerOnlyRaisesValueChanged) {
    CoupledSlider slider;
    slider.setRange(0, 10);
    int raised = 0;
    QObject::connect(&slider, &CoupledSlider::ValueChanged, [&] { ++raised; });
    Drag(&slider, 4);
    Release(&slider);
    slider.setValue(7);
    // The value changes twice, from 0 to 4 and from 4 to 7. The release in between leaves it at 4
    // and raises nothing.
    EXPECT_EQ(raised, 2);
}
