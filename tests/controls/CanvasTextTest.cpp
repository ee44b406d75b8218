#include "controls/CanvasText.h"

#include "controls/PrefModule.h"

#include "ControlTestSupport.h"

#include <QFontMetricsF>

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
    EXPECT_NEAR(both.bottom(), 53, 1);
    EXPECT_LT(both.left(), first.left()); // the wider line is centred on its own
    EXPECT_NEAR(both.center().x(), 43, 1.5);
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
    const QRect bounds = WhiteBounds();
    EXPECT_EQ(bounds.left(), 0);
    EXPECT_EQ(bounds.right(), 85);
}

} // namespace
