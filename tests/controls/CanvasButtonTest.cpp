/*
 * Drives the icon part of a CC1Button directly and checks its painting, its click rule and its
 * preset menu. The fixture opens the container and installs a PresetSource that hands out its own
 * presets, so a test can alter the list right before a press. Without a menu the whole part is one
 * click area; with one, a press on the divider at column 45 or right of it opens the pop-up during
 * the press itself. The pop-up is answered through ControlHooks, by MenuAnswer or by a lambda that
 * renders the part while the menu is open.
 */
#include "controls/CanvasButton.h"

#include "controls/CC1Button.h"
#include "controls/CanvasText.h"
#include "controls/PrefModule.h"

#include "ControlTestSupport.h"

#include <QFontMetricsF>

using namespace ControlTest;

namespace {

class CanvasButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefModule::ByDefault();
        // The lambda returns a copy of the member as it stands at each call. It holds this, so
        // TearDown has to replace it before the fixture is gone.
        CanvasButton::PresetSource() = [this] { return presets; };
        button = container.IconCanvas();
        container.Caption = QStringLiteral("Multiple");
        container.Caption2 = QStringLiteral("Stamps");
        container.Icon = SolidPicture(QColor(0x00FF00u));
        container.HasBKColor = true;
        container.ButtonBK = QColor(0x808080u);
        container.Event_Open();
    }
    void TearDown() override {
        CanvasButton::PresetSource() = [] { return CanvasButton::PresetList{}; };
        PrefModule::ByDefault();
    }

    // Turns the menu on at the part itself, because a container that is already open passes on no
    // later changes. Two presets share the name Copy and differ only by ID, which lets a test tell
    // matching by ID from matching by name.
    void UseMenu() {
        button->HasMenu = true;
        presets.presets = {{11, QStringLiteral("Exhibit")},
                           {12, QStringLiteral("Copy")},
                           {13, QStringLiteral("Copy")}};
        presets.inUseID = 12;
    }

    CanvasButton::PresetList presets;
    CC1Button container;
    CanvasButton* button = nullptr;
};

TEST_F(CanvasButtonTest, IdleBodyIsBkColorWithTheIconCentred) {
    const QImage img = Render(*button);
    EXPECT_EQ(Rgb(img, 5, 14), 0x808080u);
    EXPECT_EQ(Rgb(img, 65, 14), 0x808080u);
    // The division truncates 25.5 to 25, so the icon covers columns 25 to 44 and column 35 is
    // inside it.
    EXPECT_EQ(Rgb(img, (71 - 20) / 2 + 10, 14), 0x00FF00u); // icon at ((W - 20) / 2, 4)
    EXPECT_EQ(Rgb(img, 0, 0), Rgb(kBackdrop));              // outside the rounded corner
}

TEST_F(CanvasButtonTest, HeldButtonIsHighlightedWhole) {
    Press(*button, QPoint(10, 10));
    const QImage img = Render(*button);
    EXPECT_EQ(Rgb(img, 5, 14), 0x080808u);
    EXPECT_EQ(Rgb(img, 65, 14), 0x080808u);
    Release(*button, QPoint(10, 10));
    EXPECT_EQ(Rgb(Render(*button), 5, 14), 0x808080u);
}

TEST_F(CanvasButtonTest, HighlightFollowsThePointerWhileHeld) {
    Press(*button, QPoint(10, 10));
    Move(*button, QPoint(200, 10));
    EXPECT_FALSE(button->highlighted());
    Move(*button, QPoint(20, 10));
    EXPECT_TRUE(button->highlighted());
    Release(*button, QPoint(200, 10));
    EXPECT_FALSE(button->highlighted());
    EXPECT_FALSE(button->down());
}

struct ReleaseCase {
    QPoint at;
    bool raises;
};

TEST_F(CanvasButtonTest, ReleaseCountsInsideFromColumnAndRowOne) {
    const int W = 71, H = 28;
    // Inside means columns 1 to 70 and rows 1 to 27. The press is inside in each case, so that
    // only the release point varies.
    const ReleaseCase cases[] = {
        {{0, 10}, false}, {{10, 0}, false},       {{W, 10}, false},  {{10, H}, false},
        {{1, 1}, true},   {{W - 1, H - 1}, true}, {{-5, 10}, false},
    };
    for (const ReleaseCase& c : cases) {
        auto actions = Record(button, &CanvasButton::Action);
        Press(*button, QPoint(10, 10));
        Release(*button, c.at);
        EXPECT_EQ(actions->size(), c.raises ? 1 : 0) << c.at.x() << "," << c.at.y();
        EXPECT_FALSE(button->highlighted());
    }
}

TEST_F(CanvasButtonTest, ActionCarriesTheContainerCaptionsJoined) {
    auto actions = Record(button, &CanvasButton::Action);
    Click(*button, QPoint(10, 10));
    ASSERT_EQ(actions->size(), 1);
    EXPECT_EQ(std::get<0>((*actions)[0]), QStringLiteral("MultipleStamps"));
}

struct PlainPressCase {
    bool hasMenu;
    int x;
};

TEST_F(CanvasButtonTest, PressesOutsideAMenuZoneOpenNothingAndAreClicks) {
    // Left of the divider on a button with a menu, or anywhere on one without.
    const PlainPressCase cases[] = {{true, 44}, {false, 45}, {false, 60}};
    for (const PlainPressCase& c : cases) {
        if (c.hasMenu)
            UseMenu();
        else
            button->HasMenu = false;
        MenuAnswer menu(0);
        auto actions = Record(button, &CanvasButton::Action);
        Click(*button, QPoint(c.x, 10));
        EXPECT_EQ(menu.calls, 0) << c.x;
        EXPECT_EQ(actions->size(), 1) << c.x;
        EXPECT_FALSE(button->highlighted()) << c.x;
    }
}

TEST_F(CanvasButtonTest, IdleButtonWithMenuShowsIconLeftDividerAndGlyph) {
    UseMenu();
    const QImage img = Render(*button);
    const int W = 71;
    // The icon moves left to make room for the menu zone: ((W - 40) / 2, 4).
    const int iconLeft = (W - 40) / 2;
    // With iconLeft at 15 the icon covers columns 15 to 34 and rows 4 to 23. Two opposite corners
    // must be green and the pixels just outside must not.
    EXPECT_EQ(Rgb(img, iconLeft, 4), 0x00FF00u);
    EXPECT_EQ(Rgb(img, iconLeft + 19, 23), 0x00FF00u);
    EXPECT_NE(Rgb(img, iconLeft - 1, 10), 0x00FF00u);
    EXPECT_NE(Rgb(img, iconLeft + 20, 10), 0x00FF00u);
    EXPECT_NE(Rgb(img, iconLeft + 10, 3), 0x00FF00u);
    EXPECT_EQ(Rgb(img, 45, 14), Rgb(PrefModule::ButtonTextColor)); // the divider
    EXPECT_EQ(Rgb(img, 65, 3), 0x808080u);                         // the body behind the glyph
    // The down-pointing glyph, in the text colour, left at x = 51, its
    // baseline at y = 22.
    QImage zone = img.copy(46, 0, W - 46, 28);
    // The crop starts right after the divider, which has the same colour as the glyph and would
    // widen the bounds. Columns found in it are 46 too small and are shifted back below.
    const QRect glyph = BoundsNear(zone, Rgb(PrefModule::ButtonTextColor), 64);
    ASSERT_FALSE(glyph.isEmpty());
    QFont bold = button->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    // tightBoundingRect measures the ink from the pen position on the baseline, so adding 51 and
    // 22 gives its place in the picture. The extra 1 on glyph.bottom() turns the last inked row
    // into a lower edge, as QRectF counts it.
    const QRectF ink = QFontMetricsF(bold).tightBoundingRect(QString(QChar(0x2228)));
    EXPECT_NEAR(glyph.left() + 46, 51 + ink.left(), 1.5);
    EXPECT_NEAR(glyph.bottom() + 1, 22 + ink.bottom(), 1.5);
}

TEST_F(CanvasButtonTest, PressOnTheDividerOpensTheMenuWithTheWholeButtonHeld) {
    UseMenu();
    // Built first for its destructor, which restores the hooks; the lambda assigned below takes
    // its place as the pop-up.
    MenuAnswer menu(std::nullopt);
    bool wholeHeld = false;
    ControlHooks::PopupMenu() = [&](QWidget*, const QList<ControlHooks::MenuEntry>&, QPoint) {
        const QImage img = Render(*button);
        wholeHeld = Rgb(img, 10, 14) == 0x080808u && Rgb(img, 67, 14) == 0x080808u;
        return std::optional<int>();
    };
    Press(*button, QPoint(45, 10));
    EXPECT_TRUE(wholeHeld);
}

TEST_F(CanvasButtonTest, PressInTheMenuZoneHighlightsOnlyTheZone) {
    UseMenu();
    MenuAnswer menu(std::nullopt);
    QImage during;
    ControlHooks::PopupMenu() = [&](QWidget*, const QList<ControlHooks::MenuEntry>&, QPoint) {
        during = Render(*button);
        return std::optional<int>();
    };
    Press(*button, QPoint(50, 10));
    EXPECT_EQ(Rgb(during, 67, 14), 0x080808u);      // right of the glyph
    EXPECT_EQ(Rgb(during, 10, 14), Rgb(kBackdrop)); // the icon zone is not filled
    EXPECT_EQ(Rgb(during, 45, 14), 0xFFFFFFu);      // the divider
}

TEST_F(CanvasButtonTest, ChoosingAPresetRaisesItsIdAndName) {
    UseMenu();
    MenuAnswer menu(2);
    auto chosen = Record(button, &CanvasButton::ActionMenu);
    Press(*button, QPoint(60, 10));
    ASSERT_EQ(chosen->size(), 1);
    EXPECT_EQ(std::get<0>((*chosen)[0]), 13); // the second "Copy", told apart by its ID
    EXPECT_EQ(std::get<1>((*chosen)[0]), QStringLiteral("Copy"));
    EXPECT_EQ(button->TheSelectedMenu, QStringLiteral("Copy"));
    ASSERT_EQ(menu.lastEntries.size(), 3);
    // The mark follows inUseID 12, so only the first Copy has it although the names are equal.
    EXPECT_TRUE(menu.lastEntries[1].checked);
    EXPECT_FALSE(menu.lastEntries[2].checked);
    // The pop-up took the release: the press is over and nothing stays held.
    EXPECT_FALSE(button->down());
    EXPECT_FALSE(button->highlighted());
    EXPECT_FALSE(button->clickInMenuZone());
}

TEST_F(CanvasButtonTest, DismissingTheMenuRaisesNothing) {
    UseMenu();
    // Set beforehand so that a dismissal that cleared or replaced the selection would show.
    button->TheSelectedMenu = QStringLiteral("Exhibit");
    MenuAnswer menu(std::nullopt);
    auto chosen = Record(button, &CanvasButton::ActionMenu);
    Press(*button, QPoint(60, 10));
    EXPECT_EQ(menu.calls, 1);
    EXPECT_EQ(chosen->size(), 0);
    EXPECT_EQ(button->TheSelectedMenu, QStringLiteral("Exhibit"));
    EXPECT_FALSE(button->highlighted());
}

TEST_F(CanvasButtonTest, NoCheckMarkWhenThePresetInUseIsMissing) {
    UseMenu();
    presets.inUseID = 99;
    MenuAnswer menu(std::nullopt);
    Press(*button, QPoint(60, 10));
    for (const auto& entry : menu.lastEntries)
        EXPECT_FALSE(entry.checked);
    EXPECT_EQ(button->menuValue(), -1);
}

TEST_F(CanvasButtonTest, MenuOpensLevelWithTheButton55PixelsRight) {
    QWidget window;
    window.move(100, 200);
    auto* stamp = new CC1Button(&window);
    stamp->move(396, 9);
    stamp->HasMenu = true;
    window.resize(1100, 100);
    window.show();
    // Event_Open is not called by this test; the part is put at (9, 0) by hand because the
    // expected position counts that 9.
    stamp->IconCanvas()->move(9, 0);
    presets.presets = {{1, QStringLiteral("A")}};
    MenuAnswer menu(std::nullopt);
    Press(*stamp->IconCanvas(), QPoint(60, 5));
    const QPoint contentOrigin = window.mapToGlobal(QPoint(0, 0));
    // The sum 396 + 9 + 55 gives column 460. Row 9 is the top of the button, not the pressed row 5
    // below it.
    EXPECT_EQ(menu.lastPosition, contentOrigin + QPoint(396 + 9 + 55, 9));
}

TEST_F(CanvasButtonTest, DisabledButtonDrawsOnlyItsIconCentred) {
    UseMenu();
    container.Enable(false);
    const QImage img = Render(*button);
    // A disabled part paints no body, so the backdrop shows even though a menu is set.
    EXPECT_EQ(Rgb(img, 5, 14), Rgb(kBackdrop));
    EXPECT_EQ(Rgb(img, (71 - 20) / 2 + 1, 10), 0x00FF00u);
    EXPECT_EQ(Rgb(img, 45, 14), Rgb(kBackdrop)); // no divider
}

TEST_F(CanvasButtonTest, CaptionIsDrawnOnlyWithoutIconAndMenu) {
    // Stands alone, with no container, icon or menu, which leaves the caption as the only text to
    // paint.
    CanvasButton bare;
    bare.resize(71, 28);
    bare.BkColor = QColor(0x808080u);
    EXPECT_TRUE(BoundsNear(Render(bare), 0xFFFFFFu).isEmpty());
    bare.IconCaption = QStringLiteral("H");
    const QRect text = BoundsNear(Render(bare), 0xFFFFFFu);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.bottom(), 21, 1);
    EXPECT_NEAR(text.center().x(), 35, 1.5);
}

TEST_F(CanvasButtonTest, UpdateMenusWithoutMenuChangesNothing) {
    presets.presets = {{1, QStringLiteral("A")}};
    // The source has a preset to offer, so only the missing HasMenu keeps the list empty.
    button->UpdateMenus();
    EXPECT_TRUE(button->menuEntries().isEmpty());
    button->HasMenu = true;
    button->UpdateMenus();
    EXPECT_EQ(button->menuEntries().size(), 1);
}

TEST_F(CanvasButtonTest, ContextMenuListsFiveFixedEntriesAndDoesNothing) {
    MenuAnswer menu(3);
    auto actions = Record(button, &CanvasButton::Action);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &event);
    // The presets member is empty in this test, so the five entries don't come from the source.
    ASSERT_EQ(menu.lastEntries.size(), 5);
    EXPECT_EQ(menu.lastEntries[0].text, QStringLiteral("Stamp1"));
    EXPECT_EQ(menu.lastEntries[4].text, QStringLiteral("Stamp5"));
    EXPECT_EQ(actions->size(), 0);
}

} // namespace
