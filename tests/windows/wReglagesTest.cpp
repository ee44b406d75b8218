// The interface settings window: its control table as data, the window built
// from it, and what its swatches, size fields and buttons do to the theme.

#include "windows/wReglages.h"

#include "common/General_Utilities.h"
#include "common/L10n.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/ControlHooks.h"
#include "controls/PrefModule.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

namespace {

using Kind = wReglages::Kind;

// Compares the characters, not the pointers, and case counts. The result points into the table
// itself, so subtracting controls.data() from it gives the row's index. An unknown name gives
// null, which the tests looping over table names assert against before they use the row.
const wReglages::ControlRow* Row(const char* name) {
    for (const wReglages::ControlRow& row : wReglages::Controls()) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

// QColor::rgb() puts the alpha in the top byte, so opaque 0x919191 comes back as 0xFF919191. The
// mask leaves 0x919191, which compares directly with the literals in the tests.
QRgb Rgb(const QColor& colour) {
    return colour.rgb() & 0xFFFFFFu;
}

// Deletes what a closed window left for later.
void FlushDeletes() {
    // A null receiver means every object. The tests run no event loop of their own after a close,
    // so the deletion that WA_DeleteOnClose posts has to be delivered by hand before a test can
    // see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The theme values are static members of PrefModule and outlive any window, so each test begins
// and ends with the defaults. The window may delete itself on closing; the QPointer then turns
// null, which lets tests check for it and TearDown delete without risk of a second deletion.
class wReglagesTest : public ::testing::Test {
protected:
    void SetUp() override { PrefModule::ByDefault(); }
    void TearDown() override {
        delete window.data();
        FlushDeletes();
        // A picker installed by a test may hold a reference to that test's local variable, so it
        // must not stay in place for the next one.
        ControlHooks::RestoreDefaults();
        PrefModule::ByDefault();
    }

    // The callback captures the fixture, so the window must be gone before the fixture is;
    // TearDown sees to that. A second call merely replaces the pointer, so the earlier window has
    // to be deleted or closed and flushed first.
    wReglages& make() {
        window = new wReglages([this] { ++restyles; });
        return *window;
    }

    QPointer<wReglages> window;
    int restyles = 0;
};

TEST(wReglagesTable, HoldsTheFortyFiveControlsInCreationOrder) {
    const auto controls = wReglages::Controls();
    // Asserted rather than expected, because the fixed indexes 29 and 30 below need the full
    // table.
    ASSERT_EQ(controls.size(), 45u);
    EXPECT_STREQ(controls.front().name, "GroupBox1");
    EXPECT_STREQ(controls.back().name, "TFObjecFontSize");
    EXPECT_STREQ(controls[29].name, "bApply"); // the last of the first thirty
    EXPECT_STREQ(controls[30].name, "bDefault");

    std::map<Kind, int> kinds;
    QSet<QString> names;
    for (size_t i = 0; i < controls.size(); ++i) {
        const wReglages::ControlRow& row = controls[i];
        ++kinds[row.kind];
        EXPECT_FALSE(names.contains(QLatin1String(row.name))) << row.name;
        names.insert(QLatin1String(row.name));
        if (!row.group)
            continue;
        // A group box comes before what it holds, and holds it whole.
        const wReglages::ControlRow* group = Row(row.group);
        ASSERT_NE(group, nullptr) << row.name;
        EXPECT_EQ(group->kind, Kind::GroupBox);
        // The pointer difference is the group's index. With it below i, code that creates controls
        // in table order has the parent ready when it reaches the child.
        EXPECT_LT(group - controls.data(), static_cast<std::ptrdiff_t>(i)) << row.name;
        // Both rectangles are in window coordinates, also for a control inside a group, so they
        // compare without any shift.
        EXPECT_TRUE(group->rect.contains(row.rect)) << row.name;
    }
    // The six counts add up to 45 (6 + 19 + 13 + 4 + 2 + 1), so no row is of a further kind.
    EXPECT_EQ(kinds[Kind::GroupBox], 6);
    EXPECT_EQ(kinds[Kind::Label], 19);
    EXPECT_EQ(kinds[Kind::ColorCanvas], 13);
    EXPECT_EQ(kinds[Kind::TextField], 4);
    EXPECT_EQ(kinds[Kind::BevelButton], 2);
    EXPECT_EQ(kinds[Kind::PushButton], 1);
}

TEST(wReglagesTable, KeepsTheDesignsIrregularities) {
    // The cancel button lies beyond the right edge of a 626 wide window.
    EXPECT_EQ(Row("PCancel")->rect, QRect(679, 9, 80, 20));
    // The two buttons stand two pixels apart in height on the window, and the two fields below
    // differ by one pixel in their own height. Aligning them in the table would fail here.
    EXPECT_EQ(Row("bDefault")->rect.top(), 576);
    EXPECT_EQ(Row("bApply")->rect.top(), 578);
    EXPECT_EQ(Row("TFObjecFontSize")->rect.height(), 19);
    EXPECT_EQ(Row("TFTextSize")->rect.height(), 20);
    // Names and texts as the design pairs them.
    EXPECT_STREQ(Row("LTextAreaTextSize")->caption, "Text Color");
    // This name and the one above differ in the capital R as well as in the ending, and lookups
    // respect case.
    EXPECT_STREQ(Row("LTextAReaTextColor")->caption, "BackGround Color");
    EXPECT_STREQ(Row("GBGradiant")->caption, "Window Gradiant");
    EXPECT_STREQ(Row("GroupBox6")->caption, "Standard Objects ( BevelButton, PopMenu,...)");
}

TEST_F(wReglagesTest, CaptionsFollowTheLanguage) {
    // The language is installed before the window is built, and the window is built anew after the
    // switch. Nothing here expects an open window to change its captions.
    L10n::InstallLanguage(QLocale(QLocale::French));
    wReglages& w = make();
    EXPECT_EQ(w.Control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Onglets"));
    // The design's own caption, the same in every language.
    EXPECT_EQ(w.Control<QGroupBox>("GroupBox4")->title(), QStringLiteral("Zone de Texte"));
    EXPECT_EQ(w.Control<QLabel>("LstartColor1")->text(), QStringLiteral("Couleur base"));
    EXPECT_EQ(w.Control<BevelButton>("bApply")->text(), QStringLiteral("Appliquer"));
    // TearDown does not reset the language, so this also leaves English for the tests that compare
    // English texts.
    L10n::InstallLanguage(QLocale(QLocale::English));
    delete window.data();
    EXPECT_EQ(make().Control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Tabs"));
}

TEST(wReglagesTable, BindsSeventeenControlsToSixteenThemeValues) {
    const auto bindings = wReglages::Bindings();
    ASSERT_EQ(bindings.size(), 17u);
    QSet<const void*> values;
    int swatches = 0;
    for (const wReglages::Binding& binding : bindings) {
        const wReglages::ControlRow* row = Row(binding.control);
        ASSERT_NE(row, nullptr) << binding.control;
        // The colour pointer decides the kind of a binding: set, it is a swatch; null, the size
        // pointer is used and the control is a text field.
        EXPECT_EQ(row->kind, binding.colour ? Kind::ColorCanvas : Kind::TextField);
        values.insert(binding.colour ? static_cast<const void*>(binding.colour)
                                     : static_cast<const void*>(binding.size));
        swatches += binding.colour ? 1 : 0;
    }
    EXPECT_EQ(swatches, 13);
    // Addresses are collected, so a shared value counts once: CTextColor and CTextAReaTextColor
    // both write TextAreaTextColor, which turns 17 bindings into 16 values.
    EXPECT_EQ(values.size(), 16);
    EXPECT_FALSE(values.contains(&PrefModule::TabTextColor));
}

TEST_F(wReglagesTest, IsAFixedModelessWindowBuiltFromTheTable) {
    wReglages& w = make();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Interface settings"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), QSize(626, 616));
    EXPECT_EQ(w.maximumSize(), QSize(626, 616));
    EXPECT_FALSE(w.isModal());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));

    for (const wReglages::ControlRow& row : wReglages::Controls()) {
        auto* control = w.Control<QWidget>(row.name);
        ASSERT_NE(control, nullptr) << row.name;
        // A child's own position is relative to its parent, while the table uses window
        // coordinates. A control at (10, 20) in a group at (100, 50) must map to (110, 70).
        const QRect inWindow(control->mapTo(&w, QPoint(0, 0)), control->size());
        EXPECT_EQ(inWindow, row.rect) << row.name;
        EXPECT_EQ(control->parentWidget(), row.group ? w.Control<QWidget>(row.group) : &w)
            << row.name;
        // The two gradient labels show their colours once the window is open.
        const bool fixedCaption = row.kind == Kind::Label && std::strcmp(row.name, "LStart") != 0 &&
                                  std::strcmp(row.name, "LEnd") != 0;
        // Starts as the expected caption, so kinds with no caption to read back, and the two
        // gradient labels, pass the comparison below. Only the branches that follow put real text
        // in its place.
        QString shown = QString::fromUtf8(row.caption);
        if (fixedCaption)
            shown = qobject_cast<QLabel*>(control)->text();
        else if (row.kind == Kind::GroupBox)
            shown = qobject_cast<QGroupBox*>(control)->title();
        else if (row.kind == Kind::BevelButton)
            shown = qobject_cast<BevelButton*>(control)->text();
        EXPECT_EQ(shown, QString::fromUtf8(row.caption)) << row.name;
    }
    // isHidden() reports an explicit hide, not just a parent that is not shown yet, so it means
    // something before show().
    EXPECT_TRUE(w.Control<QPushButton>("PCancel")->isHidden());
    // The alignment also carries vertical flags, hence the mask.
    EXPECT_EQ(w.Control<QLabel>("LStart")->alignment() & Qt::AlignRight, Qt::AlignRight);
    // Tab goes through the fields and buttons by group, then within it.
    QStringList order;
    QWidget* widget = w.Control<QWidget>("TFTextSize");
    while (order.size() < 6) {
        // The focus chain is a ring through all the window's widgets, labels included, so those
        // that do not take Tab are passed over, as is the hidden cancel button. The starting field
        // is counted first.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->isHidden())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(order, (QStringList{"TFTextSize", "TFButtonTextSize", "bApply", "bDefault",
                                  "TFTextAReaextSize1", "TFObjecFontSize"}));
}

TEST_F(wReglagesTest, OpeningShowsTheThemeInEverySwatchAndField) {
    // Set before make(), since the window is expected to pick up the theme as it is built.
    PrefModule::WindowStartColor = QColor(0x102030u);
    PrefModule::TabPressedColor = QColor(0xABCDEFu);
    PrefModule::ObjectFontSize = -7;
    wReglages& w = make();
    for (const wReglages::Binding& binding : wReglages::Bindings()) {
        if (binding.colour)
            EXPECT_EQ(Rgb(w.Control<ColorCanvas>(binding.control)->MyColor), Rgb(*binding.colour))
                << binding.control;
        else
            EXPECT_EQ(w.Control<QLineEdit>(binding.control)->text(), QString::number(*binding.size))
                << binding.control;
    }
    EXPECT_EQ(w.Control<QLineEdit>("TFObjecFontSize")->text(), QStringLiteral("-7"));
    // The text is "&h" and eight hex digits, the first two zero: 0x102030 becomes &h00102030.
    EXPECT_EQ(w.Control<QLabel>("LStart")->text(), QStringLiteral("&h00102030"));
    EXPECT_EQ(w.Control<QLabel>("LEnd")->text(),
              General_Utilities::ColorToString(PrefModule::WindowEndColor));
}

TEST_F(wReglagesTest, ASwatchWritesItsValueAndTheOtherSwatchOfThatValueFollows) {
    wReglages& w = make();
    w.show();
    // The picker below captures this by reference, so the test changes the next answer without
    // installing it again. An empty optional stands for a cancelled dialog.
    std::optional<QColor> answer = QColor(0x00AA00u);
    ControlHooks::ColorPicker() = [&answer](QWidget*, const QColor&, const QString&) {
        return answer;
    };
    QTest::mouseClick(w.Control<ColorCanvas>("CTextColor"), Qt::LeftButton);
    EXPECT_EQ(Rgb(PrefModule::TextAreaTextColor), 0x00AA00u);
    EXPECT_EQ(Rgb(w.Control<ColorCanvas>("CTextAReaTextColor")->MyColor), 0x00AA00u);

    // Cancelling the other swatch's picker keeps the colour just chosen.
    answer.reset();
    QTest::mouseClick(w.Control<ColorCanvas>("CTextAReaTextColor"), Qt::LeftButton);
    // Would fail if the second swatch wrote back a colour of its own on cancel instead of leaving
    // the shared value alone.
    EXPECT_EQ(Rgb(PrefModule::TextAreaTextColor), 0x00AA00u);

    answer = QColor(0x445566u);
    QTest::mouseClick(w.Control<ColorCanvas>("CStartColor"), Qt::LeftButton);
    EXPECT_EQ(Rgb(PrefModule::WindowStartColor), 0x445566u);
    // The label follows the pick at once, with no need to reopen the window.
    EXPECT_EQ(w.Control<QLabel>("LStart")->text(), QStringLiteral("&h00445566"));
    EXPECT_EQ(restyles, 0); // no window is re-styled before Apply
}

TEST_F(wReglagesTest, TheSwatchesShowTheirColoursOnScreen) {
    PrefModule::TabBaseColor = QColor(0x123456u);
    wReglages& w = make();
    w.show();
    ControlHooks::ColorPicker() = [](QWidget*, const QColor&, const QString&) {
        return std::optional<QColor>(QColor(0x00AA00u));
    };
    QTest::mouseClick(w.Control<ColorCanvas>("CTextColor"), Qt::LeftButton);

    // grab() renders the window together with its children, so at a device pixel ratio of one the
    // table's rectangles serve as image coordinates. This checks what is painted, where the other
    // tests read MyColor.
    const QImage shot = w.grab().toImage();
    const auto centre = [](const char* name) { return Row(name)->rect.center(); };
    EXPECT_EQ(shot.pixel(centre("CBaseColor")) & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(shot.pixel(centre("CTextColor")) & 0xFFFFFFu, 0x00AA00u);
    // The swatch of the text-area box shows the colour chosen in the tab box.
    EXPECT_EQ(shot.pixel(centre("CTextAReaTextColor")) & 0xFFFFFFu, 0x00AA00u);
}

TEST_F(wReglagesTest, SizeFieldsStoreTheLeadingWholeNumberAtEveryChange) {
    wReglages& w = make();
    w.show();
    auto* field = w.Control<QLineEdit>("TFTextAReaextSize1");
    // Parsing stops at the first character that cannot belong to a whole number: "12.9" gives 12,
    // and "-3.5" gives -3, not the -4 of rounding down. No leading number gives 0, and a number
    // too large for 64 bits is held at the maximum.
    const struct {
        const char* text;
        qint64 stored;
    } cases[] = {
        {"12.9", 12}, {"-3.5", -3},
        {"7px", 7},   {"letters", 0},
        {"", 0},      {"999999999999999999999999999999", std::numeric_limits<qint64>::max()}};
    for (const auto& c : cases) {
        // setText() emits textChanged but not textEdited, and only when the text differs, as it
        // does from one case to the next.
        field->setText(QLatin1String(c.text));
        EXPECT_EQ(PrefModule::TextAreaFontSize, c.stored) << c.text;
    }

    // Typed key by key, each intermediate text is stored in turn.
    auto* tabs = w.Control<QLineEdit>("TFTextSize");
    tabs->clear();
    EXPECT_EQ(PrefModule::TabTextSize, 0);
    QList<qint64> seen;
    // Connected after the window made its own connections. Qt calls slots in connection order, so
    // the value read here is already the new one: "1" stores 1, then "14" stores 14.
    QObject::connect(tabs, &QLineEdit::textChanged, [&seen] { seen << PrefModule::TabTextSize; });
    QTest::keyClicks(tabs, QStringLiteral("14"));
    EXPECT_EQ(seen, (QList<qint64>{1, 14}));
}

TEST_F(wReglagesTest, EscapeInASizeFieldClosesAndKeepsWhatWasTyped) {
    wReglages& w = make();
    w.show();
    auto* field = w.Control<QLineEdit>("TFObjecFontSize");
    field->setText(QStringLiteral("22"));
    // Sent to the field, not the window, to cover the path through a focused editor. Closing only
    // hides the window at first, so w is still valid until the flush.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    // The 22 was stored when the text changed, so it stays although Apply was never pressed.
    EXPECT_EQ(PrefModule::ObjectFontSize, 22);
}

TEST_F(wReglagesTest, EscapeElsewherePressesTheHiddenCancelButton) {
    wReglages& w = make();
    w.show();
    // Changed after the window was built, so a cancel that put back the opening colours would
    // overwrite it and fail the last check.
    PrefModule::TabBaseColor = QColor(0x777777u);
    QSignalSpy cancel(w.Control<QPushButton>("PCancel"), &QPushButton::clicked);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Rgb(PrefModule::TabBaseColor), 0x777777u); // nothing restored
}

TEST_F(wReglagesTest, ApplyReadsTheButtonSizeAndRestylesWithoutClosing) {
    wReglages& w = make();
    w.show();
    w.Control<QLineEdit>("TFButtonTextSize")->setText(QStringLiteral("17"));
    // The field already stored 17 on the line above. Overwriting the value behind its back means
    // that 17 can return only if Apply parses the field again.
    PrefModule::ButtonTextSize = 3; // Apply reads the field again
    w.Control<BevelButton>("bApply")->click();
    EXPECT_EQ(PrefModule::ButtonTextSize, 17);
    EXPECT_EQ(restyles, 1);
    EXPECT_TRUE(w.isVisible());
    w.Control<BevelButton>("bApply")->click();
    // A second Apply restyles again even though nothing has changed since the first.
    EXPECT_EQ(restyles, 2);
}

TEST_F(wReglagesTest, DefaultResetsTheSeventeenValuesRestylesAndCloses) {
    wReglages& w = make();
    w.show();
    // Every value away from its default, the tabs' text colour included.
    for (const wReglages::Binding& binding : wReglages::Bindings()) {
        if (binding.colour)
            *binding.colour = QColor(0x010203u);
        else
            *binding.size = 99;
    }
    // No control is bound to this value, so the loop above misses it. It is the seventeenth beside
    // the sixteen bound ones, and only a full reset brings it back.
    PrefModule::TabTextColor = QColor(0x010203u);
    w.Control<BevelButton>("bDefault")->click();

    // Checked before the flush: the restyle happens within the click, not when the window is
    // destroyed.
    EXPECT_EQ(restyles, 1);
    EXPECT_FALSE(w.isVisible());
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Rgb(PrefModule::TabTextColor), 0x393939u);
    EXPECT_EQ(Rgb(PrefModule::TabBaseColor), 0x919191u);
    EXPECT_EQ(Rgb(PrefModule::PdfBackGroundColor), 0xCBCBCBu);
    EXPECT_EQ(Rgb(PrefModule::TextAreaBackGroundColor), 0xFFFFFFu);
    EXPECT_EQ(PrefModule::TextAreaFontSize, 10);
    EXPECT_EQ(PrefModule::ObjectFontSize, 10);
    EXPECT_EQ(PrefModule::TabTextSize, 12);
    EXPECT_EQ(PrefModule::ButtonTextSize, 12);

    // Opened again, the window shows the defaults.
    wReglages& again = make();
    // A fresh window is needed because the first one has deleted itself. It reads the reset
    // values, not the 99 and 0x010203 written earlier.
    EXPECT_EQ(again.Control<QLineEdit>("TFTextAReaextSize1")->text(), QStringLiteral("10"));
    EXPECT_EQ(Rgb(again.Control<ColorCanvas>("CBaseColor")->MyColor), 0x919191u);
}

TEST_F(wReglagesTest, TheCloseBoxKeepsEveryEdit) {
    wReglages& w = make();
    w.show();
    w.Control<QLineEdit>("TFTextSize")->setText(QStringLiteral("31"));
    w.close();
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(PrefModule::TabTextSize, 31);
    // The edit is in the theme already, but closing does not restyle: that count rises only
    // through Apply and Default.
    EXPECT_EQ(restyles, 0);
}

} // namespace
