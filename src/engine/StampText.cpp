#include "engine/StampText.h"

#include "platform/GlyphOffset.h"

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

TextBlock::TextBlock(const QString& text, const TextStyle& style, qreal width, qreal heightLimit)
    : style_(style), font_(FontForStyle(style)), option_(HorizontalAlignment(style.alignment)) {
    const qreal lineWidth = std::max<qreal>(1, width);
    lineHeight_ = QFontMetricsF(font_).height();
    option_.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lineCount_ = 0;
    for (const QString& paragraph : Paragraphs(text)) {
        if (!LayOutParagraph(paragraph, lineWidth, heightLimit))
            break;
    }
    lineCount_ = std::max(1, lineCount_);
}

TextBlock::~TextBlock() = default;

namespace {

// The rest of a paragraph up to this length is laid out in one piece: Qt
// scans a run without a break opportunity to its end for each line it
// breaks, which costs little within this length.
constexpr qsizetype kWholeLength = 1024;
// The first stretch tried for a line of a longer paragraph, and how many
// times the previous line's length the next stretch starts at.
constexpr qsizetype kFirstStretch = 256;
constexpr qsizetype kStretchPerLine = 4;

} // namespace

bool TextBlock::LayOutParagraph(const QString& paragraph, qreal width, qreal heightLimit) {
    qsizetype from = 0;
    qsizetype stretch = kFirstStretch;
    while (paragraph.size() - from > kWholeLength) {
        const qsizetype length = LayOutFirstLine(paragraph, from, width, stretch);
        if (lineCount_ * lineHeight_ > heightLimit)
            return false;
        from += length;
        stretch = std::max(kFirstStretch, kStretchPerLine * length);
    }
    if (from > 0 && from == paragraph.size())
        return true; // the last line took the rest
    return LayOutWhole(from == 0 ? paragraph : paragraph.mid(from), width, heightLimit);
}

bool TextBlock::LayOutWhole(const QString& text, qreal width, qreal heightLimit) {
    QTextLayout& layout = NewLayout(text);
    layout.beginLayout();
    bool within = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        PlaceLine(line, width);
        KeepLine(layout, line.lineNumber());
        if (lineCount_ * lineHeight_ > heightLimit) {
            within = false;
            break;
        }
    }
    layout.endLayout();
    return within;
}

// A line laid out from a stretch of the paragraph ends where it would end in
// the whole paragraph as soon as it ends before the stretch does: what made
// it end (the width, or a line separator) lies within the stretch, and the
// words after the cut could only have been longer. A line that takes the
// whole stretch is laid out again from one twice as long.
qsizetype TextBlock::LayOutFirstLine(const QString& paragraph, qsizetype from, qreal width,
                                     qsizetype stretch) {
    const qsizetype rest = paragraph.size() - from;
    for (;; stretch *= 2) {
        stretch = std::min(stretch, rest);
        if (stretch < rest && paragraph.at(from + stretch - 1).isHighSurrogate())
            ++stretch; // never half a character
        QTextLayout& layout = NewLayout(paragraph.mid(from, stretch));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        PlaceLine(line, width);
        const qsizetype length = line.textLength();
        layout.endLayout();
        if ((length > 0 && length < stretch) || stretch == rest) {
            KeepLine(layout, 0);
            return length > 0 ? length : rest;
        }
        layouts_.pop_back();
    }
}

QTextLayout& TextBlock::NewLayout(const QString& text) {
    auto layout = std::make_unique<QTextLayout>(text, font_);
    layout->setTextOption(option_);
    layouts_.push_back(std::move(layout));
    return *layouts_.back();
}

// Every line advances by the same height, the one Height() counts.
void TextBlock::PlaceLine(QTextLine& line, qreal width) const {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, lineCount_ * lineHeight_));
}

void TextBlock::KeepLine(const QTextLayout& layout, int index) {
    lines_.push_back({&layout, index});
    ++lineCount_;
}

void TextBlock::Draw(QPainter& painter, qreal x, qreal y, qreal heightLimit) const {
    painter.save();
    painter.setPen(style_.color);
    painter.setFont(font_);
    for (const Line& kept : lines_) {
        const QTextLine line = kept.layout->lineAt(kept.index);
        // Only lines that fit entirely within the height limit are drawn.
        if (line.position().y() + lineHeight_ > heightLimit)
            break;
        platform::ClearGlyphOffsets(line.glyphRuns());
        line.draw(&painter, QPointF(x, y));
    }
    painter.restore();
}

qreal StampTextHeight(const QString& text, const TextStyle& style, qreal width, bool fullSize,
                      qreal heightLimit) {
    const TextBlock block(text, style, width, heightLimit);
    return fullSize ? block.Height() : (block.LineHeight() + 2) * block.LineCount();
}

void DrawStampText(QPainter& painter, const QString& text, const TextStyle& style, qreal width,
                   qreal x, qreal y, qreal heightLimit, bool fullSize) {
    constexpr int kFullSizeTextOffset = 10;
    TextBlock(text, style, width, heightLimit)
        .Draw(painter, x, y + (fullSize ? kFullSizeTextOffset : 0), heightLimit);
}

} // namespace Marquillo
