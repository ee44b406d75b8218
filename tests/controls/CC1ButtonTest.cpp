/*
 * Checks how a CC1Button hands its properties to its caption part and icon part when Event_Open
 * runs, and what it raises afterwards. The fixture fills in the container but leaves it unopened,
 * so a test can add properties first and then open it. Mouse events go straight to one widget, and
 * Record on the container shows which signals come through. PrefModule and PresetSource hold state
 * shared between buttons, so the tests that change them put them back.
 */
#include "controls/CC1Button.h"

#include "controls/CanvasButton.h"
#include "controls/CanvasText.h"
#include "controls/PrefModule.h"

#include "ControlTestSupport.h"

using namespace ControlTest;

namespace {

class CC1ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefModule::ByDefault();
        button.resize(86, 55);
        button.Caption = QStringLiteral("Stamp");
        button.Icon = SolidPicture(QColor(Qt::green));
        button.ButtonBK = QColor(0x808080u);
        button.HasBKColor = true;
    }

    CC1Button button;
};

TEST_F(CC1ButtonTest, OpenHandsThePropertiesToTheParts) {
    button.Caption2 = QStringLiteral("Stamps");
    button.HasMenu = true;
    PrefModule::ButtonTextSize = 13;
    button.Event_Open();
    EXPECT_EQ(button.TextCanvas()->Caption, QStringLiteral("Stamp"));
    EXPECT_EQ(button.TextCanvas()->Caption2, QStringLiteral("Stamps"));
    EXPECT_EQ(button.TextCanvas()->TextSize, 13);
    EXPECT_EQ(Rgb(button.IconCanvas()->BkColor), 0x808080u);
    EXPECT_TRUE(button.IconCanvas()->HasMenu);
    EXPECT_EQ(button.IconCanvas()->MyContainer, &button);
    // The icon part starts at column 9 and is 71 wide, so it ends before column 80 of the 86.
    EXPECT_EQ(button.IconCanvas()->geometry(), QRect(9, 0, 71, 28));
    // Made 55 high, the container keeps its caption part at the design size.
    EXPECT_EQ(button.TextCanvas()->geometry(), QRect(0, 0, 86, 58));
    // The fixture has no TearDown, so the size 13 is put back here for tests that don't reset the
    // theme themselves.
    PrefModule::ByDefault();
}

TEST_F(CC1ButtonTest, PropertiesSetAfterOpeningChangeNothing) {
    button.Event_Open();
    button.Caption = QStringLiteral("Other");
    // Neither a second opening nor showing the widget may copy the properties again.
    button.Event_Open();
    button.show();
    EXPECT_EQ(button.TextCanvas()->Caption, QStringLiteral("Stamp"));
}

TEST_F(CC1ButtonTest, OneReleaseInsideTheIconRaisesActionOnce) {
    button.Event_Open();
    auto actions = Record(&button, &CC1Button::Action);
    Click(*button.IconCanvas(), QPoint(20, 10));
    EXPECT_EQ(actions->size(), 1);
}

TEST_F(CC1ButtonTest, ClicksOnTheCaptionRaiseNothing) {
    button.Event_Open();
    auto actions = Record(&button, &CC1Button::Action);
    Click(*button.TextCanvas(), QPoint(40, 40));
    // Sent to the container itself, past its parts, at a row below the icon's 28.
    Click(button, QPoint(40, 40));
    EXPECT_EQ(actions->size(), 0);
}

TEST_F(CC1ButtonTest, OneEnabledStateForTheContainerAndItsParts) {
    button.Event_Open();
    const QString caption = button.TextCanvas()->Caption;
    button.Enable(false);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(button.TextCanvas()->isEnabled());
    EXPECT_FALSE(button.IconCanvas()->isEnabled());
    button.Enable(true);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_TRUE(button.IconCanvas()->isEnabled());
    button.setEnabled(false); // the window may switch the container directly
    EXPECT_FALSE(button.IconCanvas()->isEnabled());
    EXPECT_EQ(button.TextCanvas()->Caption, caption);
}

TEST_F(CC1ButtonTest, ChosenPresetReachesTheWindowWithItsId) {
    button.HasMenu = true;
    button.Event_Open();
    CanvasButton::PresetSource() = [] {
        return CanvasButton::PresetList{{{4, QStringLiteral("A")}, {9, QStringLiteral("B")}}, 4};
    };
    // Index 1 picks the second preset, so ID 9 is expected although 4 is the one in use.
    MenuAnswer menu(1);
    auto chosen = Record(&button, &CC1Button::ActionMenu);
    // Column 60 lies in the menu zone, right of the divider at 45.
    Press(*button.IconCanvas(), QPoint(60, 10));
    menu.answer = std::nullopt;
    Press(*button.IconCanvas(), QPoint(60, 10)); // dismissed: nothing more
    ASSERT_EQ(chosen->size(), 1);
    EXPECT_EQ(std::get<0>((*chosen)[0]), 9);
    EXPECT_EQ(std::get<1>((*chosen)[0]), QStringLiteral("B"));
    CanvasButton::PresetSource() = [] { return CanvasButton::PresetList{}; };
}

TEST_F(CC1ButtonTest, CaptionIsDrawnInWhiteBelowTheIconBeforeAnyRestyling) {
    button.Event_Open();
    const QImage img = Render(button);
    // White is matched within 48 per channel, which takes in part of the antialiased edges but not
    // the grey body.
    const QRect text = BoundsNear(img, 0xFFFFFFu);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(text.top(), 28);
    EXPECT_NEAR(text.bottom(), 43, 3); // "Stamp" has a descender
    EXPECT_EQ(img.height(), 55);
}

} // namespace
