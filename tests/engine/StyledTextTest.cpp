// The styled text routines of the composition: measure, block offset and the
// style flags.

#include "EngineAppFixture.h"

#include "engine/Marquillo.h"

#include <QFontMetricsF>

namespace {

using StyledTextTest = EngineAppTest;

Marquillo::StyledText Area(const QString& text) {
    Marquillo::StyledText area;
    area.text = text;
    area.style.family = QStringLiteral("DejaVu Sans");
    area.style.pixelSize = 40;
    return area;
}

// Rows are scanned from the top, so the result is the highest row with a pixel that is not pure
// white. The mask leaves the alpha byte out of the comparison. A blank picture gives -1.
int FirstInkRow(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return y;
            }
        }
    }
    return -1;
}

TEST_F(StyledTextTest, EmptyTextMeasuresOneLine) {
    const auto area = Area(QString());
    const qreal lh = QFontMetricsF(Marquillo::FontForStyle(area.style)).height();
    // The last argument chooses between the full size (true) and 1x (false). The 1x height is two
    // pixels more than the line height.
    EXPECT_DOUBLE_EQ(Marquillo::ComputeTextHeight(area, 400, true), lh);
    EXPECT_DOUBLE_EQ(Marquillo::ComputeTextHeight(area, 400, false), lh + 2);
    EXPECT_DOUBLE_EQ(Marquillo::ComputeTextHeight(Area("a\nb\nc"), 400, true), 3 * lh);
}

TEST_F(StyledTextTest, FullSizeBlockStartsTenPixelsLower) {
    const auto area = Area(QStringLiteral("|"));
    QImage full(200, 200, QImage::Format_RGB32);
    full.fill(Qt::white);
    // The two images share their pixels until one is drawn into, then separate, so each block
    // lands on a white picture.
    QImage oneX = full;
    Marquillo::TextArea_styledTextPrinter_DrawBlock_Wrapper(area, full, 200, 0, 0, 200, true);
    Marquillo::TextArea_styledTextPrinter_DrawBlock_Wrapper(area, oneX, 200, 0, 0, 200, false);
    // A blank 1x picture would give -1, and ink at row 9 of the full one would then pass the
    // comparison below.
    ASSERT_GE(FirstInkRow(oneX), 0);
    EXPECT_EQ(FirstInkRow(full), FirstInkRow(oneX) + 10);
}

TEST_F(StyledTextTest, StyleFlags) {
    auto area = Area(QStringLiteral("x"));
    area.style.bold = true;
    Marquillo::SetTextBold(area, false);
    EXPECT_FALSE(area.style.bold);
    Marquillo::SetTextItalic(area, true);
    Marquillo::SetTextUnderline(area, true);
    EXPECT_TRUE(area.style.italic);
    EXPECT_TRUE(area.style.underline);

    auto composed = Area(QStringLiteral("x"));
    // Bold and italic get opposite values, so that both a set and a cleared preference are seen to
    // reach the style.
    state.Pref_TextBold = true;
    state.Pref_TextItalic = false;
    Marquillo::HandleTEStyl(state, true, composed);
    EXPECT_TRUE(composed.style.underline);
    EXPECT_TRUE(composed.style.bold);
    EXPECT_FALSE(composed.style.italic);
}

TEST_F(StyledTextTest, SelectionFrameInThePreferenceColour) {
    state.Pref_SelectionColor = QStringLiteral("&h0000FF00");
    QImage pic(100, 100, QImage::Format_RGB32);
    pic.fill(Qt::white);
    Marquillo::DrawSelectionCadre(state, pic);
    // Column 3 lies on the frame's left side. The centre must stay white, as the frame is not
    // filled.
    EXPECT_EQ(pic.pixel(3, 50) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pic.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace
