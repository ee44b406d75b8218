/*
 * Checks the shared preferences and the routines that apply them to windows. The values are static
 * fields, so a change made in one test stays until something resets it, and most tests call
 * ByDefault for that. UpdateBackDrop shades an image and hands it to a themed window, while
 * UpdateControlInWindow walks a window's controls and gives each a font size and colours according
 * to its type.
 */
#include "controls/PrefModule.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Drops the alpha byte, which QColor::rgb sets to 0xFF, so colours compare with plain six-digit
// values. Pixels read from an image convert to QColor on the way in.
QRgb rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFF;
}

TEST(PrefModule, ByDefaultSetsTheDefaultsThatDifferFromTheStartValues) {
    // Each field first gets a value other than its default, so a match afterwards can only come
    // from ByDefault.
    PrefModule::TextAreaFontSize = 12;
    PrefModule::ObjectFontSize = 0;
    PrefModule::TabTextColor = QColor(0x000000u);
    PrefModule::TextAreaBackGroundColor = QColor(0x000000u);
    PrefModule::PdfBackGroundColor = QColor(0x000000u);
    PrefModule::ButtonTextColor = QColor(0xFF0000u);

    PrefModule::ByDefault();

    EXPECT_EQ(PrefModule::TextAreaFontSize, 10);
    EXPECT_EQ(PrefModule::ObjectFontSize, 10);
    EXPECT_EQ(rgb(PrefModule::TabTextColor), 0x393939u);
    EXPECT_EQ(rgb(PrefModule::TextAreaBackGroundColor), 0xFFFFFFu);
    EXPECT_EQ(rgb(PrefModule::PdfBackGroundColor), 0xCBCBCBu);
    EXPECT_EQ(rgb(PrefModule::ButtonTextColor), 0xFFFFFFu);
    EXPECT_EQ(rgb(PrefModule::WindowEndColor), 0x393939u);
    EXPECT_EQ(rgb(PrefModule::WindowStartColor), 0xC8C8C8u);
    EXPECT_EQ(PrefModule::ButtonTextSize, 12);
}

TEST(PrefModule, ByDefaultLeavesThePreferencesWindowColoursAlone) {
    PrefModule::PrefWindowEndColor = QColor(0x123456u);
    PrefModule::ByDefault();
    EXPECT_EQ(rgb(PrefModule::PrefWindowEndColor), 0x123456u);
    EXPECT_EQ(rgb(PrefModule::PrefWindowStartColor), 0xECECECu);
    // Put back by hand because ByDefault leaves this field alone, and the preferences window test
    // expects this colour in its top row.
    PrefModule::PrefWindowEndColor = QColor(0x4C4C4Cu);
}

} // namespace

#include "controls/BevelButton.h"
#include "controls/CC1Button.h"
#include "controls/CC3Button.h"
#include "controls/Canvas3Button.h"
#include "controls/CanvasButton.h"
#include "controls/CanvasText.h"
#include "controls/PopupMenuWithChange.h"
#include "controls/ThemedWindow.h"
#include "controls/stStaticURL.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stands in for an application window: it reports the kind it was given and keeps the image it
// receives, with no need to be shown.
class FakeWindow : public QWidget, public ThemedWindow {
public:
    explicit FakeWindow(BackdropKind kind) : kind(kind) { resize(40, 100); }
    BackdropKind backdropKind() const override { return kind; }
    // The image stays null until this is called, which is how the tests detect that no backdrop
    // was set.
    void setBackdrop(const QImage& image) override { backdrop = image; }

    BackdropKind kind;
    QImage backdrop;
};

// Resets the static preferences on both sides of each test, so neither earlier changes nor its own
// leak through.
class PrefModuleWindow : public ::testing::Test {
protected:
    void SetUp() override { PrefModule::ByDefault(); }
    void TearDown() override { PrefModule::ByDefault(); }
};

TEST_F(PrefModuleWindow, BackdropShadesFromTheEndColourAtTheTop) {
    FakeWindow window(ThemedWindow::BackdropKind::Window);
    PrefModule::UpdateBackDrop(&window);
    ASSERT_EQ(window.backdrop.size(), QSize(40, 100));
    EXPECT_EQ(rgb(window.backdrop.pixel(0, 0)), 0x393939u);
    EXPECT_EQ(rgb(window.backdrop.pixel(39, 1)), 0x3A3A3Au);
    // The channels run from 57 at the top to 200 over 100 rows: row 50 gives 128.5, cut to 0x80,
    // and row 99 gives 198.57, cut to 0xC6.
    EXPECT_EQ(rgb(window.backdrop.pixel(5, 50)), 0x808080u);
    EXPECT_EQ(rgb(window.backdrop.pixel(5, 99)), 0xC6C6C6u);
}

TEST_F(PrefModuleWindow, PreferencesWindowKeepsItsOwnColours) {
    FakeWindow window(ThemedWindow::BackdropKind::Prefs);
    PrefModule::UpdateBackDrop(&window);
    EXPECT_EQ(rgb(window.backdrop.pixel(0, 0)), 0x4C4C4Cu);
    // A lower bound is enough to show that the window shades towards its own light start colour;
    // the ordinary window colours end near 0xC6.
    EXPECT_GT(qRed(window.backdrop.pixel(0, 99)), 0xE0);
}

TEST_F(PrefModuleWindow, OtherWindowsAndEmptyWindowsKeepTheirBackdrop) {
    FakeWindow other(ThemedWindow::BackdropKind::None);
    PrefModule::UpdateBackDrop(&other);
    EXPECT_TRUE(other.backdrop.isNull());
    QWidget plain;
    // A plain widget is a valid argument that has no backdrop to set, so the call must simply
    // return.
    PrefModule::UpdateBackDrop(&plain);
    FakeWindow flat(ThemedWindow::BackdropKind::Window);
    // With no height there are no rows to shade, and the window must not be handed an image.
    flat.resize(40, 0);
    PrefModule::UpdateBackDrop(&flat);
    EXPECT_TRUE(flat.backdrop.isNull());
}

TEST_F(PrefModuleWindow, BackdropTakesTheColoursOfTheMoment) {
    FakeWindow window(ThemedWindow::BackdropKind::Window);
    PrefModule::WindowEndColor = QColor(0x102030u);
    PrefModule::UpdateBackDrop(&window);
    EXPECT_EQ(rgb(window.backdrop.pixel(0, 0)), 0x102030u);
}

// Point sizes are floating point in Qt, so they are rounded before being compared with whole
// numbers.
int PointSize(const QWidget* w) {
    return qRound(w->font().pointSizeF());
}

TEST_F(PrefModuleWindow, RestylingFollowsTheFirstMatchingRule) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* label = new QLabel(&window);
    auto* link = new stStaticURL(&window);
    auto* check = new QCheckBox(&window);
    auto* bevel = new BevelButton(&window);
    auto* push = new QPushButton(&window);
    auto* group = new QGroupBox(&window);
    auto* grouped = new QLineEdit(group);
    auto* popup = new PopupMenuWithChange(&window);
    // Being editable gives the menu a QLineEdit child of its own, which a search by type alone
    // would restyle as a text field.
    popup->setEditable(true);
    // Taken before restyling, since push buttons match no rule and must keep whatever size the
    // platform gave them.
    const int pushSize = PointSize(push);
    // The two sizes differ so that each control's final size tells which rule reached it.
    PrefModule::TextAreaFontSize = 15;
    PrefModule::ObjectFontSize = 9;
    PrefModule::TextAreaBackGroundColor = QColor(0xFFEEDDu);
    PrefModule::TextAreaTextColor = QColor(0x112233u);

    PrefModule::UpdateControlInWindow(&window);

    EXPECT_EQ(PointSize(field), 15);
    EXPECT_EQ(rgb(field->palette().color(QPalette::Base)), 0xFFEEDDu);
    EXPECT_EQ(rgb(field->palette().color(QPalette::Text)), 0x112233u);
    EXPECT_EQ(PointSize(label), 15);
    EXPECT_EQ(rgb(label->palette().color(QPalette::WindowText)), 0x112233u);
    EXPECT_EQ(PointSize(link), 15);
    EXPECT_EQ(rgb(link->palette().color(QPalette::WindowText)), 0x112233u);
    // The new size has to go into the link's existing font; replacing the font outright would lose
    // the underline.
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(PointSize(check), 9);
    EXPECT_EQ(PointSize(bevel), 9);
    EXPECT_EQ(PointSize(group), 9);
    EXPECT_EQ(PointSize(grouped), 15); // controls inside a group box are the window's
    EXPECT_EQ(PointSize(popup), 9);
    // The editor inside a pop-up menu is part of the menu, not a text field.
    EXPECT_NE(rgb(popup->lineEdit()->palette().color(QPalette::Base)), 0xFFEEDDu);
    EXPECT_EQ(PointSize(push), pushSize);
}

TEST_F(PrefModuleWindow, ToolbarContainersTakeCaptionSizeAndIconBackground) {
    QWidget window;
    // The button sits one level down inside a plain widget, so restyling has to look deeper than
    // the window's direct children.
    auto* frame = new QWidget(&window);
    auto* button = new CC1Button(frame);
    button->HasBKColor = true;
    button->ButtonBK = QColor(0x808080u);
    // The window is never shown here, so the containers are opened by hand before their inner
    // canvases are used.
    button->Event_Open();
    auto* zoom = new CC3Button(&window);
    zoom->Event_Open();
    PrefModule::ButtonTextSize = 14;
    PrefModule::ButtonBackGroundColor = QColor(0x224466u);

    PrefModule::UpdateControlInWindow(&window);

    EXPECT_EQ(button->TextCanvas()->TextSize, 14);
    EXPECT_EQ(rgb(button->IconCanvas()->BkColor), 0x224466u);
    EXPECT_EQ(zoom->TextCanvas()->TextSize, 14);
    EXPECT_EQ(rgb(zoom->IconCanvas()->BkColor), 0x224466u);
}

} // namespace

namespace {

TEST(PrefModule, UsableSizeKeepsSizesWithinWhatAControlTakes) {
    // Sizes below zero become 0 and sizes above 96 become 96. The limit must be applied while the
    // value is still 64 bits wide: the largest one narrowed to int first would turn into -1 and
    // end up as 0.
    const struct {
        qint64 size;
        int usable;
    } cases[] = {{-3, 0},
                 {0, 0},
                 {1, 1},
                 {12, 12},
                 {96, 96},
                 {97, 96},
                 {std::numeric_limits<qint64>::max(), 96}};
    for (const auto& c : cases)
        EXPECT_EQ(PrefModule::UsableSize(c.size), c.usable) << c.size;
}

TEST(PrefModule, AHugeTypedSizeRestylesAtTheLargestSize) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    // This test runs outside the fixture, so it resets the shared values itself before and after.
    PrefModule::ByDefault();
    PrefModule::TextAreaFontSize = std::numeric_limits<qint64>::max();
    PrefModule::UpdateControlInWindow(&window);
    EXPECT_EQ(field->font().pointSizeF(), 96);
    PrefModule::ByDefault();
}

} // namespace
