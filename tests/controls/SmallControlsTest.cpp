/*
 * Checks five small controls: a toggle button, a colour swatch, a link label, a guarded pop-up and
 * an empty placeholder. Mouse tests send events directly and look at recorded signals or at the
 * look left behind; paint tests render over a known backdrop and read pixels. The swatch and the
 * link reach the outside through global hooks, so their fixtures replace the colour dialog and the
 * URL opener and restore the defaults after each test.
 */
#include "controls/BetaCanvas.h"
#include "controls/ColorCanvas.h"
#include "controls/CustomToggleButton.h"
#include "controls/PopupMenuWithChange.h"
#include "controls/stStaticURL.h"

#include "ControlTestSupport.h"

#include <QFontMetricsF>

using namespace ControlTest;

namespace {

// --- toggle button ---

struct ToggleRelease {
    // Where the button is let go, in its own coordinates, and whether that counts as a press.
    QPoint at;
    bool raises;
};

TEST(CustomToggleButton, ReleaseInsideRaisesPressedOnce) {
    CustomToggleButton toggle;
    toggle.resize(60, 60);
    // Both limits are exclusive: 0 and 60 are outside on either axis, and 1 to 59 are inside.
    const ToggleRelease cases[] = {{{0, 10}, false},  {{10, 0}, false}, {{60, 10}, false},
                                   {{10, 60}, false}, {{1, 1}, true},   {{59, 59}, true}};
    for (const ToggleRelease& c : cases) {
        auto pressed = Record(&toggle, &CustomToggleButton::Pressed);
        Press(toggle, QPoint(30, 30));
        EXPECT_TRUE(toggle.highlighted()); // highlighted from the press on
        Release(toggle, c.at);
        EXPECT_EQ(pressed->size(), c.raises ? 1u : 0u) << c.at.x() << "," << c.at.y();
        // A completed press leaves the highlight on, so it is cleared before the next case;
        // otherwise the check after the press would prove nothing.
        toggle.SetStateNormal(true);
    }
}

TEST(CustomToggleButton, AGroupKeepsExactlyOneHighlighted) {
    QWidget page;
    QList<CustomToggleButton*> group;
    for (int i = 0; i < 4; ++i) {
        auto* toggle = new CustomToggleButton(&page);
        toggle->setGeometry(64 * i, 0, 60, 60);
        group.append(toggle);
        // The toggles know nothing of each other; this handler makes them a group. It clears all
        // of them first and then highlights the sender, because the other order would clear the
        // one just chosen.
        QObject::connect(toggle, &CustomToggleButton::Pressed, [&group, toggle] {
            for (CustomToggleButton* other : group)
                other->SetStateNormal(true);
            toggle->SetStateNormal(false);
        });
    }
    group[0]->SetStateNormal(false);
    const auto highlightedCount = [&] {
        return std::count_if(group.begin(), group.end(),
                             [](const CustomToggleButton* t) { return t->highlighted(); });
    };
    Click(*group[2], QPoint(30, 30));
    EXPECT_EQ(highlightedCount(), 1);
    EXPECT_TRUE(group[2]->highlighted());
    // Choosing the highlighted toggle again must not switch it off.
    Click(*group[2], QPoint(30, 30));
    EXPECT_TRUE(group[2]->highlighted());
    // A press released outside chooses nothing and leaves one highlighted.
    Press(*group[1], QPoint(30, 30));
    // The press alone highlights this toggle, so for a moment two are lit. Releasing outside has
    // to take that back without raising Pressed, since the handler would move the choice here.
    Release(*group[1], QPoint(300, 30));
    EXPECT_EQ(highlightedCount(), 1);
    EXPECT_TRUE(group[2]->highlighted());
}

TEST(CustomToggleButton, PaintsTheHighlightAndACentredWhiteCaption) {
    CustomToggleButton toggle;
    toggle.resize(60, 60);
    toggle.Caption = QStringLiteral("HH");
    // In the normal look no background is painted, so the backdrop shows through above the
    // caption.
    EXPECT_EQ(Rgb(Render(toggle), 30, 20), Rgb(kBackdrop));
    toggle.SetStateNormal(false);
    const QImage img = Render(toggle);
    EXPECT_EQ(Rgb(img, 30, 20), 0x323232u);
    const QRect text = BoundsNear(img, 0xFFFFFFu);
    ASSERT_FALSE(text.isEmpty());
    // The baseline is at 60 - 5 = 55, and a capital H has no descender, so its lowest row is 54.
    EXPECT_NEAR(text.bottom(), 54, 1); // baseline at Height - 5
    const int w = static_cast<int>(QFontMetricsF(toggle.font()).horizontalAdvance(toggle.Caption));
    EXPECT_NEAR(text.left(), (60 - w) / 2, 2);
}

TEST(CustomToggleButton, ACaptionWiderThanTheButtonShowsWhole) {
    CustomToggleButton toggle;
    toggle.resize(60, 60);
    toggle.Caption = QStringLiteral("Mises à jour");
    // Guards the test's own premise: with a narrower font the caption would fit and the checks
    // below would say nothing about long captions.
    ASSERT_GT(QFontMetricsF(toggle.font()).horizontalAdvance(toggle.Caption), 60);
    toggle.SetStateNormal(false);
    const QRect text = BoundsNear(Render(toggle), 0xFFFFFFu);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(text.left(), 0);
    EXPECT_LT(text.right(), 59);
    // Equal gaps on both sides show that the caption is still centred; 59 is the last column.
    EXPECT_NEAR(text.left(), 59 - text.right(), 2);
}

TEST(CustomToggleButton, IconSitsAtTenTwoInBothLooks) {
    CustomToggleButton toggle;
    toggle.resize(60, 60);
    toggle.Icon = SolidPicture(QColor(0x00FF00u), QSize(40, 40));
    for (const bool normal : {true, false}) {
        toggle.SetStateNormal(normal);
        const QImage img = Render(toggle);
        // A 40 pixel icon centred in 60 leaves 10 on each side. The position must not shift when
        // the highlight is drawn behind it.
        EXPECT_EQ(BoundsOf(img, 0x00FF00u), QRect(10, 2, 40, 40)) << normal;
        EXPECT_EQ(Rgb(img, 5, 5), normal ? Rgb(kBackdrop) : 0x323232u) << normal;
    }
}

// --- colour swatch ---

class ColorCanvasTest : public ::testing::Test {
protected:
    // The picker is global and its replacement captures this fixture, so it must be removed before
    // the fixture is destroyed.
    void TearDown() override { ControlHooks::RestoreDefaults(); }

    // Replaces the colour dialog with a fixed reply, where an empty one means cancel, and notes
    // the colour and prompt it was opened with.
    void Answer(std::optional<QColor> colour) {
        ControlHooks::ColorPicker() = [this, colour](QWidget*, const QColor& initial,
                                                     const QString& prompt) {
            shownWith = initial;
            shownPrompt = prompt;
            return colour;
        };
    }

    QColor shownWith;
    QString shownPrompt;
};

TEST_F(ColorCanvasTest, CancelKeepsTheColourAndStillRaisesMouseDown) {
    ColorCanvas swatch;
    swatch.MyColor = QColor(0x336699u);
    Answer(std::nullopt);
    auto downs = Record(&swatch, &ColorCanvas::MouseDown);
    Press(swatch, QPoint(4, 5));
    EXPECT_EQ(Rgb(swatch.MyColor), 0x336699u);
    EXPECT_EQ(Rgb(shownWith), 0x336699u);
    EXPECT_EQ(shownPrompt, QStringLiteral("Select a color"));
    // The signal is raised even after a cancel, and it carries the position of the press within
    // the swatch.
    ASSERT_EQ(downs->size(), 1u);
    EXPECT_EQ(std::get<0>(downs->front()), 4);
    EXPECT_EQ(std::get<1>(downs->front()), 5);
}

TEST_F(ColorCanvasTest, TheHandlerFindsTheConfirmedColour) {
    ColorCanvas swatch;
    Answer(QColor(0xAA5500u));
    QColor seen;
    // The handler reads the swatch while the signal is being raised, so the test passes only if
    // the chosen colour is stored before that.
    QObject::connect(&swatch, &ColorCanvas::MouseDown, [&] { seen = swatch.MyColor; });
    Press(swatch, QPoint(3, 3));
    EXPECT_EQ(Rgb(seen), 0xAA5500u);
}

TEST_F(ColorCanvasTest, PaintsFromOneOneWithOnlyTheTopAndLeftOutline) {
    ColorCanvas swatch;
    swatch.resize(90, 22);
    swatch.MyColor = QColor(0x00FF00u);
    const QImage img = Render(swatch);
    // Row 0 and column 0 stay unpainted; the black outline lies on row 1 and column 1.
    EXPECT_EQ(Rgb(img, 0, 0), Rgb(kBackdrop));
    EXPECT_EQ(Rgb(img, 0, 10), Rgb(kBackdrop));
    EXPECT_EQ(Rgb(img, 10, 0), Rgb(kBackdrop));
    EXPECT_EQ(Rgb(img, 10, 1), 0x000000u);
    EXPECT_EQ(Rgb(img, 1, 10), 0x000000u);
    EXPECT_EQ(Rgb(img, 10, 10), 0x00FF00u);
    EXPECT_EQ(Rgb(img, 89, 10), 0x00FF00u); // no line on the right
    EXPECT_EQ(Rgb(img, 10, 21), 0x00FF00u); // nor at the bottom
}

TEST_F(ColorCanvasTest, OpenIsRaisedOnce) {
    ColorCanvas swatch;
    auto opened = Record(&swatch, &ColorCanvas::Open);
    swatch.show();
    // Hiding and showing again must not count as a second opening.
    swatch.hide();
    swatch.show();
    EXPECT_EQ(opened->size(), 1u);
}

// --- link label ---

struct AddressCase {
    const char* text;
    bool accepted;
};

TEST(stStaticURL, OnlyWellFormedWebAddressesAreOpened) {
    // An address needs an explicit http or https scheme and a host. Surrounding blanks are
    // trimmed, but a blank within the host is refused, and a bare host name is not completed with
    // a scheme.
    const AddressCase cases[] = {
        {"https://www.example.org/marquillo", true},
        {"http://example.org", true},
        {"  https://example.org  ", true},
        {"www.example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"", false},
        {"https://exa mple.org", false},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(stStaticURL::CheckedAddress(QString::fromUtf8(c.text)).isValid(), c.accepted)
            << c.text;
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        link.resize(260, 13);
        // This text is a valid address on its own, so it can serve as the target while URL is
        // empty.
        link.setText(QStringLiteral("https://text.example.org"));
        // Addresses are collected instead of being passed to the system, and true reports success
        // to the link.
        ControlHooks::OpenUrl() = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
    }
    void TearDown() override { ControlHooks::RestoreDefaults(); }

    stStaticURL link;
    QStringList opened;
};

TEST_F(LinkTest, AClickOpensURLOrElseTheText) {
    Click(link, QPoint(5, 5));
    link.URL = QStringLiteral("https://url.example.org/");
    // A non-empty URL takes precedence over the text. The point is the last pixel of a label 260
    // by 13, so the far corner still counts as inside.
    Click(link, QPoint(259, 12));
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://text.example.org"),
                                   QStringLiteral("https://url.example.org/")}));
    EXPECT_EQ(Rgb(link.textColour()), 0x0000FFu);
}

TEST_F(LinkTest, ReleasesOutsideAndUnsafeAddressesOpenNothing) {
    Press(link, QPoint(5, 5));
    // The link is red while pressed, and the check at the end shows that it returns to blue
    // although nothing was opened.
    EXPECT_EQ(Rgb(link.textColour()), 0xFF0000u);
    Release(link, QPoint(300, 5));
    // Column 0 and row 0 are outside the link, as with the toggle button.
    Click(link, QPoint(0, 5));
    Click(link, QPoint(5, 0));
    // URL is filled in but refused, and the link must not fall back on its text, which would be
    // accepted.
    link.URL = QStringLiteral("file:///etc/passwd");
    Click(link, QPoint(5, 5));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Rgb(link.textColour()), 0x0000FFu);
}

TEST_F(LinkTest, PointerOverTheLinkTurnsItRedWithAFingerCursor) {
    EXPECT_TRUE(link.font().underline());
    // The event is built and sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(Rgb(link.textColour()), 0xFF0000u);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(Rgb(link.textColour()), 0x0000FFu);
    // The cursor belongs to the widget and applies only over it, so leaving has no need to change
    // it back.
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

// --- guarded pop-up ---

TEST(PopupMenuWithChange, ChangesAreSilentUntilHandleChangeIsSet) {
    PopupMenuWithChange popup;
    auto changes = Record(&popup, &PopupMenuWithChange::Change);
    // Filling an empty combo box makes its first row current, which is already a change of index
    // and must stay silent.
    popup.addItems({QStringLiteral("Glass"), QStringLiteral("Ping"), QStringLiteral("Pop")});
    popup.setCurrentIndex(2);
    EXPECT_TRUE(changes->empty());
    popup.HandleChange = true;
    EXPECT_TRUE(changes->empty()); // turning it on raises nothing for the row shown
    popup.setCurrentIndex(1);
    EXPECT_EQ(changes->size(), 1u);
    // Setting the row that is already current is no change, so the count stays at one.
    popup.setCurrentIndex(1);
    EXPECT_EQ(changes->size(), 1u);
    // Code that fills or resets the menu can turn the signal off around its own changes; nothing
    // is queued for when it is turned on again.
    popup.HandleChange = false;
    popup.setCurrentIndex(0);
    popup.HandleChange = true;
    EXPECT_EQ(changes->size(), 1u); // a silent change is dropped for good
}

// --- placeholder ---

TEST(BetaCanvas, PaintsNoPixel) {
    BetaCanvas strip;
    strip.resize(115, 25);
    const QImage img = Render(strip);
    // No pixel differs from the backdrop, so the area with differences is empty.
    EXPECT_TRUE(DrawnBounds(img).isEmpty());
}

} // namespace
