// Long stamp texts: a long paragraph breaks into the lines one layout of the
// whole paragraph gives, a block stops laying out below its height limit,
// and nothing past the longest text a preset holds changes a stamp.

#include "engine/StampComposer.h"
#include "model/Stampy.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

using namespace Marquillo;

namespace {

TextStyle Style(int alignment) {
    TextStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.pixelSize = 24;
    style.alignment = alignment;
    return style;
}

// The paragraph drawn as one layout, every line one line height below the
// last, the lines within the picture's height: how a text block drew before
// long paragraphs were laid out a line at a time.
QImage DrawnAsOneLayout(const QString& paragraph, const TextStyle& style, QSize size) {
    const QFont font = FontForStyle(style);
    const qreal lineHeight = QFontMetricsF(font).height();
    QTextOption option(style.alignment == 2   ? Qt::AlignHCenter
                       : style.alignment == 3 ? Qt::AlignRight
                                              : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(size.width());
        line.setPosition(QPointF(0, lines++ * lineHeight));
    }
    layout.endLayout();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(style.color);
    for (int i = 0; i < layout.lineCount(); ++i)
        if (layout.lineAt(i).position().y() + lineHeight <= size.height())
            layout.lineAt(i).draw(&painter, QPointF(0, 0));
    return image;
}

QImage DrawnAsBlock(const QString& paragraph, const TextStyle& style, QSize size,
                    qreal heightLimit) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TextBlock(paragraph, style, size.width(), heightLimit)
        .Draw(painter, 0, 0, qreal(size.height()));
    return image;
}

QString Repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(StampTextLength, ALongParagraphBreaksWhereOneLayoutOfItBreaks) {
    const QString run(3000, QLatin1Char('x'));
    const struct {
        const char* name;
        QString paragraph;
        int alignment;
    } cases[] = {
        {"a run without a break", QString(5000, QLatin1Char('W')), 1},
        {"words around a long run", Repeated("ab cde ", 300) + run + Repeated(" fg hi", 300), 1},
        {"short words, centred", Repeated("stamp it ", 2500), 2},
        {"a line separator inside", Repeated("one two ", 200) + QChar(0x2028) + run, 3},
        {"wide characters", Repeated(QStringLiteral("\u00e9t\u00e9 \U0001F600 "), 800), 1},
    };
    const QSize size(300, 20000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextStyle style = Style(c.alignment);
        ASSERT_GT(c.paragraph.size(), 2000);
        const QImage whole = DrawnAsOneLayout(c.paragraph, style, size);
        EXPECT_TRUE(DrawnAsBlock(c.paragraph, style, size, TextBlock::kNoLimit) == whole);
        // With a height limit the block stops after the first line past it
        // and still draws every line above it.
        const qreal limit = 300;
        const TextBlock limited(c.paragraph, style, size.width(), limit);
        EXPECT_GT(limited.Height(), limit);
        EXPECT_LE(limited.Height(), limit + limited.LineHeight());
        EXPECT_TRUE(DrawnAsBlock(c.paragraph, style, QSize(300, 300), limit) ==
                    DrawnAsOneLayout(c.paragraph, style, QSize(300, 300)));
    }
}

StampRecipe LongTextRecipe(const QString& text) {
    StampRecipe r;
    r.stampSize = QSize(162, 59);
    r.factor = 4;
    r.style = Style(1);
    r.text = text;
    return r;
}

// Past the longest text a preset holds nothing shows, and stamps that differ
// only there are one stamp (a batch composes it once).
TEST(StampTextLength, NothingPastTheLongestTextChangesAStamp) {
    const QString shown = Repeated("Exhibit ", int(Stampy::kMaxTextLength / 8));
    ASSERT_EQ(shown.size(), Stampy::kMaxTextLength);
    const StampRecipe a = LongTextRecipe(shown + QStringLiteral("first ending"));
    const StampRecipe b = LongTextRecipe(shown + QString(200000, QLatin1Char('y')));
    EXPECT_TRUE(ComposesAlike(a, b));
    EXPECT_FALSE(ComposesAlike(a, LongTextRecipe(QStringLiteral("other") + shown)));
    const ComposeResult stamp = ComposeStamp(b);
    ASSERT_EQ(stamp.error, ComposeError::None);
    EXPECT_TRUE(stamp.stamp.image == ComposeStamp(LongTextRecipe(shown)).stamp.image);
}

} // namespace
