#include "engine/StampText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace Marquillo {

namespace {

// What one tag name becomes; `isPicture` marks the picture tag.
QString Replacement(const QString& name, const StampTags& tags, bool& isPicture) {
    isPicture = false;
    if (name.compare(tags.dateName, Qt::CaseInsensitive) == 0) {
        return tags.dateText;
    }
    if (name.compare(tags.timeName, Qt::CaseInsensitive) == 0) {
        return tags.timeText;
    }
    if (name.compare(tags.counterName, Qt::CaseInsensitive) == 0) {
        return tags.counterText;
    }
    isPicture = name.compare(tags.pictureName, Qt::CaseInsensitive) == 0;
    return {};
}

QStringList Paragraphs(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

Qt::Alignment HorizontalAlignment(int code) {
    switch (code) {
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

ExpandedText ExpandTags(const QString& text, const StampTags& tags) {
    ExpandedText out;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open + 1);
        if (open < 0 || close < 0) {
            break; // no complete tag left: the rest stands as it is
        }
        // A "<" inside the would-be tag starts the real tag; the first one is
        // ordinary text.
        const qsizetype realOpen = text.lastIndexOf(QLatin1Char('<'), close);
        out.text += text.mid(from, realOpen - from);
        bool isPicture = false;
        const QString name = text.mid(realOpen + 1, close - realOpen - 1);
        out.text += Replacement(name, tags, isPicture);
        if (isPicture && tags.pictureAvailable && out.picturePosition < 0) {
            out.picturePosition = out.text.size();
        }
        from = close + 1;
    }
    out.text += text.mid(from);
    return out;
}

QFont FontForStyle(const TextStyle& style) {
    QFont font = style.family.isEmpty() ||
                         style.family.compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(style.family);
    font.setPixelSize(std::max(1, qRound(style.pixelSize)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

TextBlock::TextBlock(const QString& text, const TextStyle& style, qreal width)
    : text_(text), style_(style), width_(std::max<qreal>(1, width)) {
    const QFont font = FontForStyle(style_);
    lineHeight_ = QFontMetricsF(font).height();
    QTextOption option(HorizontalAlignment(style_.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : Paragraphs(text_)) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width_);
            ++lines;
        }
        layout.endLayout();
    }
    lineCount_ = std::max(1, lines);
}

void TextBlock::Draw(QPainter& painter, qreal x, qreal y, qreal heightLimit) const {
    const QFont font = FontForStyle(style_);
    QTextOption option(HorizontalAlignment(style_.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.save();
    painter.setPen(style_.color);
    painter.setFont(font);
    qreal top = 0;
    for (const QString& paragraph : Paragraphs(text_)) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width_);
            line.setPosition(QPointF(0, top));
            top += lineHeight_;
            lines.push_back(line);
        }
        layout.endLayout();
        for (const QTextLine& line : lines) {
            // Only lines that fit entirely within the height limit are drawn.
            if (line.position().y() + lineHeight_ > heightLimit) {
                painter.restore();
                return;
            }
            line.draw(&painter, QPointF(x, y));
        }
    }
    painter.restore();
}

qreal StampTextHeight(const QString& text, const TextStyle& style, qreal width, bool fullSize) {
    const TextBlock block(text, style, width);
    return fullSize ? block.Height() : (block.LineHeight() + 2) * block.LineCount();
}

void DrawStampText(QPainter& painter, const QString& text, const TextStyle& style, qreal width,
                   qreal x, qreal y, qreal heightLimit, bool fullSize) {
    constexpr int kFullSizeTextOffset = 10;
    TextBlock(text, style, width)
        .Draw(painter, x, y + (fullSize ? kFullSizeTextOffset : 0), heightLimit);
}

} // namespace Marquillo
