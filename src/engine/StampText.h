#pragma once

// The styled text of a stamp: tag expansion and the text block that the stamp
// composition draws and measures.
//
// Text is set at 72 dots per inch, so that a size in points is that many
// pixels at 1x and four times as many on the full-size canvas. Lines are
// counted with the same width and font with which they are drawn, so that a
// picture placed after a text lies below the text's last line.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <QTextOption>

#include <limits>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

namespace Marquillo {

// The localized tag names and what each tag stands for in one stamp.
struct StampTags {
    QString dateName, timeName, counterName, pictureName; // compared ignoring case
    // The same tags in the program's other languages: a text written under
    // one language composes the same stamp under another.
    QStringList otherDateNames, otherTimeNames, otherCounterNames, otherPictureNames;
    QString dateText, timeText, counterText; // the replacements
    bool pictureAvailable = false;           // a picture tag marks the picture's place
};

// The stamp text with its tags replaced. `picturePosition` is the index in
// `text` where the picture goes (the place of the first picture tag that found
// a picture), or -1 when no picture was placed.
struct ExpandedText {
    QString text;
    qsizetype picturePosition = -1;
};

// Replaces every "<name>" of the text: date, time and counter by their texts,
// the first picture tag by the picture's place (when a picture is available;
// later picture tags and every picture tag without a picture are dropped), any
// other name by nothing. Tags do not nest and replacements are never scanned
// again. A "<" without a later ">" and a ">" without an earlier "<" are kept
// as they stand.
ExpandedText ExpandTags(const QString& text, const StampTags& tags);

// The style of a stamp text.
struct TextStyle {
    QString family;       // "System" (or empty) is the system font
    qreal pixelSize = 12; // size in pixels: points × resolution factor
    int alignment = 1;    // 1 left, 2 centre, 3 right
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The font for a style: the family (system font for "System"), pixel size and
// style flags.
QFont FontForStyle(const TextStyle& style);

// A text laid out at a given width: paragraphs split at any line end (CR, LF
// or CR LF), each wrapped at the width. An empty text is one empty line.
//
// Laying out costs time in proportion to the characters laid out, however long
// a run without a break opportunity: a long paragraph is laid out a line at a
// time from a stretch of text just longer than the line (a whole paragraph
// would be scanned again to its end for every line that breaks inside a word).
// With a height limit, the lines below the first one that passes it are not
// laid out: nothing below the limit is drawn, and the block measures more
// than the limit, which is all that a stamp needs to know of its height then.
class TextBlock {
public:
    static constexpr qreal kNoLimit = std::numeric_limits<qreal>::infinity();

    TextBlock(const QString& text, const TextStyle& style, qreal width,
              qreal heightLimit = kNoLimit);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Number of laid-out lines (at least 1).
    int LineCount() const { return lineCount_; }
    // Height of all lines: the line height times the line count.
    qreal Height() const { return lineHeight_ * lineCount_; }
    qreal LineHeight() const { return lineHeight_; }

    // Draws the lines that fit within heightLimit, from (x, y).
    void Draw(QPainter& painter, qreal x, qreal y, qreal heightLimit) const;

private:
    struct Line {
        const QTextLayout* layout;
        int index; // the line's index within its layout
    };
    // Lays out one paragraph; false once a line passes the height limit.
    bool LayOutParagraph(const QString& paragraph, qreal width, qreal heightLimit);
    // Lays out `text` whole, every line of it; false as above.
    bool LayOutWhole(const QString& text, qreal width, qreal heightLimit);
    // The first line of `paragraph` from `from`, laid out from a stretch
    // long enough to decide where it ends; its length.
    qsizetype LayOutFirstLine(const QString& paragraph, qsizetype from, qreal width,
                              qsizetype stretch);
    QTextLayout& NewLayout(const QString& text);
    void PlaceLine(QTextLine& line, qreal width) const;
    void KeepLine(const QTextLayout& layout, int index);

    TextStyle style_;
    QFont font_;
    QTextOption option_;
    std::vector<std::unique_ptr<QTextLayout>> layouts_;
    std::vector<Line> lines_;
    qreal lineHeight_ = 0;
    int lineCount_ = 1;
};

// The stamp's own measure and drawing of a text block. At full size (the
// canvas placed on pages) the block starts 10 pixels below the top it is
// given; at 1x (the editor's preview) it starts at it, and each line measures
// 2 pixels more. With a height limit the measure is exact up to the limit and
// more than the limit past it.
qreal StampTextHeight(const QString& text, const TextStyle& style, qreal width, bool fullSize,
                      qreal heightLimit = TextBlock::kNoLimit);
void DrawStampText(QPainter& painter, const QString& text, const TextStyle& style, qreal width,
                   qreal x, qreal y, qreal heightLimit, bool fullSize);

} // namespace Marquillo
