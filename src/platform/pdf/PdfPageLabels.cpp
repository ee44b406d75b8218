/*
 * Converts between the label texts of pages and the ranges that number them. To build ranges, a
 * range is derived from the first label and kept for as long as the text computed from it equals
 * the labels that follow; the first label that differs starts another. That text comes from the
 * same function that labels pages from given ranges, so the ranges built here give back the labels
 * they came from.
 */
#include "platform/pdf/PdfPageLabels.h"

#include <algorithm>

namespace platform {

namespace {

QString roman(int n) {
    // Numbers beyond what roman numerals write sensibly fall back to digits.
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const struct {
        int value;
        const char* text;
    } digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                  {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                  {5, "v"},    {4, "iv"},   {1, "i"}};
    QString text;
    // Greedy from the largest value down; the pairs such as "iv" stand in the table as digits, so
    // 14 takes "x", then "iv".
    for (const auto& d : digits) {
        for (; n >= d.value; n -= d.value)
            text += QLatin1String(d.text);
    }
    return text;
}

int romanDigit(QChar c) {
    switch (c.unicode()) {
    case 'i':
        return 1;
    case 'v':
        return 5;
    case 'x':
        return 10;
    case 'l':
        return 50;
    case 'c':
        return 100;
    case 'd':
        return 500;
    case 'm':
        return 1000;
    default:
        return 0;
    }
}

// a … z, then aa … zz, then aaa …: the letter repeated, as PDF labels count.
QString letters(int n) {
    if (n <= 0)
        return QString::number(n);
    // 26 gives one "z", 27 gives "aa" and 52 gives "zz".
    const int repeat = (n - 1) / 26 + 1;
    return QString(repeat, QChar('a' + (n - 1) % 26));
}

QString number(PdfPageLabelStyle style, int n) {
    switch (style) {
    case PdfPageLabelStyle::None:
        return {};
    case PdfPageLabelStyle::Decimal:
        return QString::number(n);
    case PdfPageLabelStyle::UpperRoman:
        return roman(n).toUpper();
    case PdfPageLabelStyle::LowerRoman:
        return roman(n);
    case PdfPageLabelStyle::UpperLetters:
        return letters(n).toUpper();
    case PdfPageLabelStyle::LowerLetters:
        return letters(n);
    }
    return {};
}

// The value of a roman numeral ("xiv", "XIV"); 0 when `text` is not one.
int romanValue(const QString& text) {
    // The longest numeral below 4000 is 3888, "mmmdccclxxxviii", with 15 letters.
    if (text.isEmpty() || text.size() > 15)
        return 0;
    const QString lower = text.toLower();
    // Mixed case such as "Xiv" is refused, since neither roman style could write it back.
    if (text != lower && text != text.toUpper())
        return 0;
    int value = 0;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const int here = romanDigit(lower[i]);
        const int next = i + 1 < lower.size() ? romanDigit(lower[i + 1]) : 0;
        if (here == 0)
            return 0;
        value += here < next ? -here : here;
    }
    // The sum alone accepts malformed numerals: "iix" adds up to 10, but 10 is written "x", so it
    // is refused.
    return value > 0 && roman(value) == lower ? value : 0;
}

// The range that starts at `page` with `label`: a prefix and a decimal
// number, a roman numeral, or the label as a prefix alone.
PdfPageLabelRange rangeStartingWith(const QString& label, int page) {
    qsizetype digits = label.size();
    while (digits > 0 && label[digits - 1].isDigit())
        --digits;
    const QString tail = label.mid(digits);
    bool ok = false;
    const int start = tail.toInt(&ok);
    // The number must write back as the same digits: "A-12" is prefix "A-" from 12, while "A-007"
    // would come back as "A-7" and so stays a prefix alone.
    if (ok && start > 0 && QString::number(start) == tail)
        return {page, PdfPageLabelStyle::Decimal, label.left(digits), start};
    // Only a whole label counts as roman, and letter styles are not inferred: "c" starts at roman
    // 100, "b" is a prefix alone.
    if (const int value = romanValue(label))
        return {page,
                label == label.toLower() ? PdfPageLabelStyle::LowerRoman
                                         : PdfPageLabelStyle::UpperRoman,
                {},
                value};
    return {page, PdfPageLabelStyle::None, label, 1};
}

} // namespace

// The labels i, ii, 1, 2 give two ranges: lower roman from page 0 and decimal from page 2, both
// starting at 1.
std::vector<PdfPageLabelRange> PdfPageLabelRangesFor(const QStringList& labels) {
    std::vector<PdfPageLabelRange> ranges;
    for (int page = 0; page < labels.size(); ++page) {
        if (!ranges.empty() && PdfPageLabelText(ranges, page) == labels[page])
            continue;
        ranges.push_back(rangeStartingWith(labels[page], page));
    }
    // Plain 1, 2, 3 is what pages get without any range, so a lone range saying that is dropped.
    const PdfPageLabelRange plain{0, PdfPageLabelStyle::Decimal, {}, 1};
    if (ranges.size() == 1 && ranges.front() == plain)
        ranges.clear();
    return ranges;
}

QString PdfPageLabelText(const std::vector<PdfPageLabelRange>& ranges, int pageIndex) {
    const PdfPageLabelRange* range = nullptr;
    for (const auto& r : ranges) {
        // The ranges need not be sorted; of two with the same first page, the later in the list
        // wins.
        if (r.firstPage <= pageIndex && (!range || r.firstPage >= range->firstPage))
            range = &r;
    }
    if (!range)
        return QString::number(pageIndex + 1);
    // Summed in 64 bits and capped at the largest int, as a large start plus the offset could
    // overflow.
    const long long n = static_cast<long long>(range->start) + (pageIndex - range->firstPage);
    return range->prefix + number(range->style, static_cast<int>(std::min(n, 2147483647LL)));
}

QStringList PdfPageLabelTexts(const std::vector<PdfPageLabelRange>& ranges, int pageCount) {
    QStringList labels;
    labels.reserve(pageCount);
    for (int i = 0; i < pageCount; ++i)
        labels << PdfPageLabelText(ranges, i);
    return labels;
}

// The first match wins when labels repeat or differ only in case, such as "i" and "I"; -1 means
// none.
int PdfPageIndexForLabel(const QStringList& labels, const QString& label) {
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].compare(label, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace platform
