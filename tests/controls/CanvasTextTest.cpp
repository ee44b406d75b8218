/*
 * Renders a lone CanvasText and checks where its one or two caption lines land, in which colour,
 * and what happens when a line is too wide. The fixture fixes the widget at 86 by 58 and starts
 * with text size 12; a test sets the captions and then measures the picture. Positions are read as
 * the bounds of drawn pixels, so they depend on the font pinned by the test environment. The text
 * colour comes from PrefModule, which the fixture resets before and after each test.
 */
#include "controls/CanvasText.h"

#include "controls/PrefModule.h"

#include "ControlTestSupport.h"

#include <QFontMetricsF>

#include <algorithm>
#include <vector>

using ControlTest::DrawnBounds;
using ControlTest::HasColourNear;
using ControlTest::Render;

namespace {

class CanvasTextPaint : public ::testing::Test {
protected:
    void SetUp() override {
        PrefModule::ByDefault();
        canvas.resize(86, 58);
        canvas.TextSize = 12;
    }
    void TearDown() override { PrefModule::ByDefault(); }

    // Takes in any pixel that differs from the backdrop, whatever its colour, so antialiased edges
    // count as drawn.
    QRect WhiteBounds() { return DrawnBounds(Render(canvas)); }

    CanvasText canvas;
};

TEST_F(CanvasTextPaint, NothingIsDrawnWithoutAFirstLine) {
    canvas.Caption2 = QStringLiteral("Stamps");
    EXPECT_TRUE(WhiteBounds().isEmpty());
}

TEST_F(CanvasTextPaint, EachLineIsCentredOnItsOwnAtItsBaseline) {
    // Capitals without descenders: their lowest row sits on the baseline.
    canvas.Caption = QStringLiteral("HH");
    const QRect first = WhiteBounds();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NEAR(first.bottom(), 43, 1);
    EXPECT_NEAR(first.center().x(), 43, 1.5);

    canvas.Caption2 = QStringLiteral("HHHH");
    const QRect both = WhiteBounds();
    EXPECT_GE(both.bottom(), 53); // the second line lies below the first
    EXPECT_LT(both.bottom(), canvas.height());
    EXPECT_LT(both.left(), first.left()); // the wider line is centred on its own
    EXPECT_NEAR(both.center().x(), 43, 1.5);
}

// The rows of the picture where something is drawn over the backdrop.
std::vector<bool> InkRows(const QImage& img) {
    // Each row is cut out as a picture one pixel high, and its flag is set if anything in it
    // differs from the backdrop.
    std::vector<bool> rows(static_cast<size_t>(img.height()), false);
    for (int y = 0; y < img.height(); ++y)
        rows[static_cast<size_t>(y)] = !DrawnBounds(img.copy(0, y, img.width(), 1)).isEmpty();
    return rows;
}

TEST_F(CanvasTextPaint, TwoLinesNeverTouchAndBothShowWhole) {
    // Descenders above, capitals below: the tightest pair of lines.
    canvas.Caption = QStringLiteral("Multiple");
    canvas.Caption2 = QStringLiteral("Stamps");
    for (int size : {10, 12, 14}) {
        canvas.TextSize = size;
        const std::vector<bool> rows = InkRows(Render(canvas));
        const auto first = std::find(rows.begin(), rows.end(), true);
        const auto last = std::find(rows.rbegin(), rows.rend(), true);
        // With no ink at all, first would be the end and last.base() the beginning, which is no
        // valid range for the search below.
        ASSERT_NE(first, rows.end()) << size;
        // A blank row between the two lines, and the lower line inside.
        EXPECT_NE(std::find(first, last.base(), false), last.base()) << size;
        EXPECT_FALSE(rows.back()) << size;
    }
}

TEST_F(CanvasTextPaint, TextColourComesFromTheThemeAndNotFromMyColor) {
    canvas.Caption = QStringLiteral("HH");
    canvas.MyColor = QColor(0xFF0000u);
    PrefModule::ButtonTextColor = QColor(0x00FF00u);
    const QImage img = Render(canvas);
    EXPECT_FALSE(HasColourNear(img, 0xFF0000u));
    EXPECT_TRUE(HasColourNear(img, 0x00FF00u));
}

TEST_F(CanvasTextPaint, DisabledLooksTheSame) {
    canvas.Caption = QStringLiteral("Multiple");
    canvas.Caption2 = QStringLiteral("Stamps");
    const QImage enabled = Render(canvas);
    canvas.setEnabled(false);
    EXPECT_EQ(Render(canvas), enabled);
}

TEST_F(CanvasTextPaint, AWideCaptionOverflowsBothEdgesAlike) {
    canvas.Caption = QString(30, QLatin1Char('H'));
    // Thirty letters are wider than 86 columns; centred, they must be clipped on the left as well
    // as on the right.
    const QRect bounds = WhiteBounds();
    EXPECT_EQ(bounds.left(), 0);
    EXPECT_EQ(bounds.right(), 85);
}

} // namespace
