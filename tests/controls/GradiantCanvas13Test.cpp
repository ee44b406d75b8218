/*
 * Exercises one gradient control in the roles it can take: a tab bar when it opens with names
 * separated by carriage returns, otherwise a button, a menu button or a plain strip. The geometry
 * tests call static functions with bare numbers, while the others set public fields, open the
 * control with Event_Open or show, and then send mouse events. Outcomes are read from TabSelected,
 * MenuSelected, State and recorded signals, or from pixels of the built picture and of a rendering
 * over a backdrop. Fields come before opening because opening fixes the tabs and builds the
 * picture.
 */
#include "controls/GradiantCanvas13.h"

#include "ControlTestSupport.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace ControlTest;

namespace {

// One layout: the measured width of each name, the control's width, and the whole-pixel widths and
// left edges expected, one entry per name.
struct LayoutCase {
    QList<double> names;
    int width;
    QList<int> widths;
    QList<int> starts;
};

TEST(GradiantCanvas13Geometry, TabsShareTheRoomAndFillTheWidth) {
    // Half of an equal share of the free room goes on each side of a name. For 10.5 and 30.25 in
    // 101 the share is (101 - 40.75) / 4 = 15.06, so the first tab is 10 + 2 * 15 = 40 wide and
    // the last gets 101 - 40 = 61. For 80 and 80 in 100 the share is -15, which narrows each tab
    // to 50.
    const LayoutCase cases[] = {
        // (300 - 60) / 6 = 40 on each side of each name.
        {{20, 20, 20}, 300, {100, 100, 100}, {0, 100, 200}},
        // Truncated widths and share; the last tab takes the rest.
        {{10.5, 30.25}, 101, {40, 61}, {0, 40}},
        // Names wider than the control: the room is negative.
        {{80, 80}, 100, {50, 50}, {0, 50}},
        {{90, 90}, 100, {50, 50}, {0, 50}},
        {{}, 100, {}, {}},
    };
    for (const LayoutCase& c : cases) {
        const auto layout = GradiantCanvas13::ComputeTabLayout(c.names, c.width);
        EXPECT_EQ(layout.widths, c.widths) << "width " << c.width;
        EXPECT_EQ(layout.starts, c.starts) << "width " << c.width;
    }
}

struct HitCase {
    int x;
    int tab;
};

TEST(GradiantCanvas13Geometry, HitTestCountsFromOneAndGivesBoundariesToTheLeft) {
    const QList<int> starts{0, 100, 200};
    // A tab is hit only when x lies beyond its start, so 100 still belongs to tab 1 and 101 is the
    // first column of tab 2. Only the starts are passed in, so the last tab has no right limit
    // here.
    const HitCase cases[] = {{1, 1}, {99, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}, {299, 3}};
    for (const HitCase& c : cases)
        EXPECT_EQ(GradiantCanvas13::HitTestTab(starts, c.x), c.tab) << "x " << c.x;
    // Since tabs count from one, 0 is free to mean that there is no tab at all.
    EXPECT_EQ(GradiantCanvas13::HitTestTab({}, 5), 0);
}

// A bar with three names that is configured but not yet opened, so each test decides when opening
// happens and can still change fields before it.
class TabBar : public ::testing::Test {
protected:
    void SetUp() override {
        bar.resize(300, 20);
        bar.Caption = QStringLiteral("One\rTwo\rThree");
        // Square corners and no border leave the samples near the edges showing the tab colour
        // itself.
        bar.Corner = 0;
        bar.SelectMask = QColor(0x000000u);
        bar.SelectForeColor = QColor(0x0000FFu);
        // Equal end colours make every row the same grey, so an unselected tab can be compared
        // exactly whichever row is sampled.
        bar.StartColor = QColor(0xB3B3B3u);
        bar.EndColor = QColor(0xB3B3B3u);
        bar.HasBorder = false;
    }

    // Takes a tab number counted from one and indexes lists counted from zero. Use it only after
    // the bar has opened, because the lists are indexed without a check.
    int TabCentre(int tab) const { return bar.tabStarts()[tab - 1] + bar.tabWidths()[tab - 1] / 2; }

    GradiantCanvas13 bar;
};

TEST_F(TabBar, GeometryExistsAsSoonAsTheBarOpens) {
    bar.show();
    EXPECT_EQ(bar.NbTab(), 3);
    ASSERT_EQ(bar.tabWidths().size(), 3);
    EXPECT_EQ(bar.tabStarts()[0], 0);
    // The last tab takes what truncation leaves over, so the sum is exact whatever the font
    // measures.
    EXPECT_EQ(bar.tabStarts()[2] + bar.tabWidths()[2], 300);
    // A resize after opening must lay the tabs out again, not just stretch the old picture.
    bar.resize(600, 20);
    EXPECT_EQ(bar.tabStarts()[2] + bar.tabWidths()[2], 600);
}

TEST_F(TabBar, SelectedTabIsHighlightedAndClampedIntoTheTabs) {
    // Seven is beyond the three tabs, and opening pulls it back to the last one.
    bar.TabSelected = 7;
    bar.Event_Open();
    EXPECT_EQ(bar.TabSelected, 3);
    const QImage img = Render(bar);
    // Row 1 is sampled because caption glyphs could cover the pixel in the middle of the tab.
    EXPECT_EQ(Rgb(img, TabCentre(3), 1), 0x0000FFu);
    EXPECT_EQ(Rgb(img, TabCentre(1), 1), 0xB3B3B3u);
    EXPECT_EQ(Rgb(img, 298, 10), 0x0000FFu); // the last tab reaches the right edge
}

TEST_F(TabBar, PressOneTabReleaseAnotherChangesNothing) {
    bar.Event_Open();
    auto actions = Record(&bar, &GradiantCanvas13::Action);
    Press(bar, QPoint(TabCentre(2), 10));
    Release(bar, QPoint(TabCentre(3), 10));
    // Tab 1 is the selection a bar opens with when none was chosen. The release counts only on the
    // tab that took the press, so neither tab 2 nor tab 3 replaces it.
    EXPECT_EQ(bar.TabSelected, 1);
    EXPECT_TRUE(actions->empty());
    EXPECT_EQ(bar.State(), 0);
}

TEST_F(TabBar, ChoosingAnotherTabSelectsItOnce) {
    bar.Event_Open();
    auto actions = Record(&bar, &GradiantCanvas13::Action);
    Click(bar, QPoint(TabCentre(3), 10));
    EXPECT_EQ(bar.TabSelected, 3);
    EXPECT_EQ(actions->size(), 1u);
    EXPECT_EQ(Rgb(Render(bar), TabCentre(3), 1), 0x0000FFu);
    // The tab is already selected, so this click raises nothing: a tab bar reports changes, where
    // a plain button reports each completed click.
    Click(bar, QPoint(TabCentre(3), 10));
    EXPECT_EQ(actions->size(), 1u);
}

TEST_F(TabBar, PressedTabIsDarkenedWhileTheRestStays) {
    bar.Event_Open();
    Press(bar, QPoint(TabCentre(2), 10));
    EXPECT_EQ(bar.State(), 1);
    const QImage img = Render(bar);
    EXPECT_LT(qRed(img.pixel(TabCentre(2), 10)), 0xB3);
    EXPECT_EQ(Rgb(img, TabCentre(3), 10), 0xB3B3B3u);
    // State follows the pointer while the press is held: 0 away from the pressed tab, 1 again on
    // return. The press itself is remembered in between, otherwise the second move could not
    // restore it.
    Move(bar, QPoint(TabCentre(3), 10));
    EXPECT_EQ(bar.State(), 0);
    Move(bar, QPoint(TabCentre(2), 10));
    EXPECT_EQ(bar.State(), 1);
    Release(bar, QPoint(TabCentre(2), 50)); // outside: the press ends
    EXPECT_EQ(bar.State(), 0);
}

struct PressCase {
    QPoint at;
    bool taken;
};

TEST(GradiantCanvas13Press, PressesAreTakenFromColumnAndRowOneAboveTheHeight) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    button.Event_Open();
    // Column 0 and row 0 are refused, as is y = 20, which equals the height. Column 99 is the last
    // one of a control 100 wide and is accepted.
    const PressCase cases[] = {
        {{0, 5}, false}, {{5, 0}, false}, {{5, 20}, false}, {{99, 5}, true}, {{1, 1}, true}};
    for (const PressCase& c : cases) {
        Press(button, c.at);
        EXPECT_EQ(button.State(), c.taken ? 1 : 0) << c.at.x() << "," << c.at.y();
        // Releasing far outside ends the press, so a State of 1 cannot carry over into the next
        // case.
        Release(button, QPoint(500, 500));
    }
}

TEST(GradiantCanvas13Press, AButtonRaisesActionAtEveryReleaseInside) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    button.Event_Open();
    auto actions = Record(&button, &GradiantCanvas13::Action);
    Click(button, QPoint(50, 10));
    Click(button, QPoint(50, 10));
    Press(button, QPoint(50, 10));
    Move(button, QPoint(150, 10));
    Release(button, QPoint(150, 10));
    // The two clicks count. The third press is dragged out to x = 150 and released there, which
    // cancels it.
    EXPECT_EQ(actions->size(), 2u);
    EXPECT_EQ(button.State(), 0);
}

TEST(GradiantCanvas13Press, DisabledOrNotAcceptingTakesNoPress) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    button.Event_Open();
    auto actions = Record(&button, &GradiantCanvas13::Action);
    button.AcceptClick = false;
    Click(button, QPoint(50, 10));
    // Accepting is switched back on before disabling, so each of the two clicks is blocked by one
    // condition alone.
    button.AcceptClick = true;
    button.setEnabled(false);
    Click(button, QPoint(50, 10));
    EXPECT_TRUE(actions->empty());
}

TEST(GradiantCanvas13Menu, DismissalSetsMinusOneAndAChoiceRaisesMenuChange) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    button.HasMenu = QStringLiteral("First\rSecond\rThird");
    button.Event_Open();
    auto actions = Record(&button, &GradiantCanvas13::Action);
    auto changes = Record(&button, &GradiantCanvas13::MenuChange);
    {
        // An empty answer stands for a menu closed without a choice. The block ends this object's
        // life before the second answer is created, so the two do not overlap.
        MenuAnswer menu(std::nullopt);
        Click(button, QPoint(50, 10));
        EXPECT_EQ(button.MenuSelected, -1);
        EXPECT_TRUE(changes->empty());
    }
    MenuAnswer menu(2);
    Click(button, QPoint(50, 10));
    EXPECT_EQ(button.MenuSelected, 2);
    EXPECT_EQ(changes->size(), 1u);
    // Covers both clicks: with a menu attached, neither a dismissal nor a choice counts as a
    // button action.
    EXPECT_TRUE(actions->empty());
    // The menu opens at the control's left edge, three pixels below its height of 20.
    EXPECT_EQ(menu.lastPosition, button.mapToGlobal(QPoint(0, 23)));
    EXPECT_EQ(button.State(), 0);
}

TEST(GradiantCanvas13Look, DocumentWindowStripRowsAndMask) {
    GradiantCanvas13 strip;
    strip.resize(1050, 20);
    strip.StartColor = QColor(0xB3B3B3u);
    strip.EndColor = QColor(0x4C4C4Cu);
    strip.BorderColor = QColor(0x000000u);
    strip.Corner = 2;
    strip.TextSize = 11;
    strip.Event_Open();
    const MaskedPicture& pic = strip.picture();
    EXPECT_EQ(Rgb(pic.rgb, 500, 0), 0x000000u); // the outline's top line
    // Row y blends the ends as (179 * (20 - y) + 76 * y) / 20, truncated. Row 1 gives 173.85, so
    // 173 or 0xAD; row 10 gives 127.5, so 0x7F; row 19 gives 81.15, so 0x51.
    EXPECT_EQ(Rgb(pic.rgb, 500, 1), 0xADADADu);
    EXPECT_EQ(Rgb(pic.rgb, 500, 10), 0x7F7F7Fu);
    EXPECT_EQ(Rgb(pic.rgb, 500, 19), 0x515151u);
    EXPECT_EQ(Rgb(pic.rgb, 0, 10), 0x000000u); // the outline
    ASSERT_FALSE(pic.mask.isNull());
    // In the mask 0 shows a pixel and 255 hides it. The picture may hold colour where the mask
    // hides it, as row 19 does.
    EXPECT_EQ(qGray(pic.mask.pixel(500, 10)), 0);    // the body shows
    EXPECT_EQ(qGray(pic.mask.pixel(1049, 10)), 255); // the last column does not
    EXPECT_EQ(qGray(pic.mask.pixel(500, 19)), 255);  // nor the last row
    const QImage img = Render(strip);
    EXPECT_EQ(Rgb(img, 500, 10), 0x7F7F7Fu);
    EXPECT_EQ(Rgb(img, 1049, 10), Rgb(kBackdrop));
}

TEST(GradiantCanvas13Look, DisabledLookIsFaded) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    // A black body adds no light of its own, so what remains in the faded pixel is the backdrop's
    // share.
    button.StartColor = button.EndColor = QColor(0x000000u);
    button.Corner = 0;
    button.Event_Open();
    button.setEnabled(false);
    const QRgb faded = Render(button).pixel(50, 10);
    // Black at about half strength over the backdrop.
    EXPECT_NEAR(qRed(faded), qRed(kBackdrop.rgb()) * 125 / 255, 3);
    EXPECT_NEAR(qBlue(faded), qBlue(kBackdrop.rgb()) * 125 / 255, 3);
}

TEST(GradiantCanvas13Look, PressedCopyDarkensAllButWhite) {
    GradiantCanvas13 button;
    button.resize(10, 4);
    button.Event_Open();
    MaskedPicture source = MaskedPicture::Blank(10, 4);
    source.rgb.setPixel(2, 1, qRgb(0x80, 0x80, 0x80));
    source.rgb.setPixel(3, 1, qRgb(0x20, 0x20, 0x20));
    // White counts as transparent in the copy, so it must stay exactly white; darkening it would
    // turn the empty area into a visible grey. Other pixels lose 51 per channel: 0x80 goes from
    // 128 to 77, and 0x20 would reach -19 and stops at 0.
    const MaskedPicture pressed = button.makePressedIcon(source, 0, 0);
    EXPECT_EQ(pressed.width(), 9); // the control's last column is not covered
    EXPECT_TRUE(pressed.whiteTransparent);
    EXPECT_EQ(Rgb(pressed.rgb, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(qRed(pressed.rgb.pixel(2, 1)), 0x80 - 51);
    EXPECT_EQ(Rgb(pressed.rgb, 3, 1), 0x000000u); // clamped at black
}

TEST(GradiantCanvas13Look, OvalAndShapelessButtons) {
    GradiantCanvas13 oval;
    oval.resize(60, 30);
    // A corner of -1 gives an oval body, so the centre shows while the pixel at (1, 1) falls
    // outside the curve.
    oval.Corner = -1;
    oval.Event_Open();
    EXPECT_EQ(qGray(oval.picture().mask.pixel(30, 15)), 0);
    EXPECT_EQ(qGray(oval.picture().mask.pixel(1, 1)), 255);

    GradiantCanvas13 bare;
    bare.resize(60, 30);
    // A corner of -2 draws no body, and the mask then lets only the caption through.
    bare.Corner = -2;
    bare.Caption = QStringLiteral("HHHH");
    bare.Event_Open();
    EXPECT_EQ(qGray(bare.picture().mask.pixel(50, 3)), 255); // no body
    EXPECT_FALSE(BoundsNear(bare.picture().mask.convertToFormat(QImage::Format_RGB32), 0x000000u)
                     .isEmpty()); // the text stays visible
}

TEST(GradiantCanvas13Look, SetCaptionRedrawsAButtonAndNeverMakesTabs) {
    GradiantCanvas13 button;
    button.resize(100, 20);
    button.Event_Open();
    // The same separator makes tabs when it is in Caption at opening, but here the control has
    // already opened as a button.
    button.SetCaption(QStringLiteral("A\rB"));
    EXPECT_EQ(button.NbTab(), 1);
}

TEST(GradiantCanvas13Look, AControlWithoutAreaPaintsNothingAndDoesNotFail) {
    GradiantCanvas13 flat;
    flat.resize(0, 0);
    flat.Caption = QStringLiteral("A\rB");
    flat.Event_Open();
    EXPECT_TRUE(flat.picture().isNull());
    QImage img(1, 1, QImage::Format_RGB32);
    // Declared after the image so that it is destroyed first; a painter must end before the device
    // it paints on.
    QPainter painter(&img);
    flat.paintTo(painter);
}

} // namespace
