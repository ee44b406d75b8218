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
    for (const auto& d : digits) {
        for (; n >= d.value; n -= d.value)
            text += QLatin1String(d.text);
    }
    return text;
}

// a … z, then aa … zz, then aaa …: the letter repeated, as PDF labels count.
QString letters(int n) {
    if (n <= 0)
        return QString::number(n);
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

} // namespace

QString PdfPageLabelText(const std::vector<PdfPageLabelRange>& ranges, int pageIndex) {
    const PdfPageLabelRange* range = nullptr;
    for (const auto& r : ranges) {
        if (r.firstPage <= pageIndex && (!range || r.firstPage >= range->firstPage))
            range = &r;
    }
    if (!range)
        return QString::number(pageIndex + 1);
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

int PdfPageIndexForLabel(const QStringList& labels, const QString& label) {
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].compare(label, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace platform
