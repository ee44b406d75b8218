#include "engine/StampText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace Marquillo {

namespace {

bool IsTag(const QString& name, const QString& own, const QStringList& others) {
    return name.compare(own, Qt::CaseInsensitive) == 0 ||
           others.contains(name, Qt::CaseInsensitive);
}

// What one tag name becomes; `isPicture` marks the picture tag.
QString Replacement(const QString& name, const StampTags& tags, bool& isPicture) {
    isPicture = false;
    if (IsTag(name, tags.dateName, tags.otherDateNames)) {
        return tags.dateText;
    }
    if (IsTag(name, tags.timeName, tags.otherTimeNames)) {
        return tags.timeText;
    }
    if (IsTag(name, tags.counterName, tags.otherCounterNames)) {
        return tags.counterText;
    }
    isPicture = IsTag(name, tags.pictureName, tags.otherPictureNames);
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
    : style_(style), font_(FontForStyle(style)) {
    const qreal lineWidth = std::max<qreal>(1, width);
    lineHeight_ = QFontMetricsF(font_).height();
    QTextOption option(HorizontalAlignment(style_.alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : Paragraphs(text)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font_);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(lineWidth);
            // Every line advances by the same height, the one Height() counts.
            line.setPosition(QPointF(0, lines * lineHeight_));
            ++lines;
        }
        layout->endLayout();
        layouts_.push_back(std::move(layout));
    }
    lineCount_ = std::max(1, lines);
}

TextBlock::~TextBlock() = default;

void TextBlock::Draw(QPainter& painter, qreal x, qreal y, qreal heightLimit) const {
    painter.save();
    painter.setPen(style_.color);
    painter.setFont(font_);
    for (const auto& layout : layouts_) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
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
