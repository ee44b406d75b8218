#pragma once

// Page labels ("i", "ii", "A-3"…): the ranges a PDF declares in its
// /PageLabels number tree, and the label text of a page.

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// How a label range numbers its pages.
enum class PdfPageLabelStyle {
    None,         // prefix only
    Decimal,      // 1, 2, 3
    UpperRoman,   // I, II, III
    LowerRoman,   // i, ii, iii
    UpperLetters, // A … Z, AA … ZZ, AAA …
    LowerLetters, // a … z, aa … zz, aaa …
};

// One range: from page index `firstPage` (0-based) up to the next range's
// first page, labelled prefix + number(start, start + 1, …) in `style`.
struct PdfPageLabelRange {
    int firstPage = 0;
    PdfPageLabelStyle style = PdfPageLabelStyle::Decimal;
    QString prefix;
    int start = 1;

    bool operator==(const PdfPageLabelRange&) const = default;
};

// The label of page `pageIndex` under `ranges` (sorted by firstPage). With no
// ranges, or before the first range, the label is the page number from 1
// ("1", "2"…), as viewers show a document without labels.
QString PdfPageLabelText(const std::vector<PdfPageLabelRange>& ranges, int pageIndex);

// Every label of a document of `pageCount` pages.
QStringList PdfPageLabelTexts(const std::vector<PdfPageLabelRange>& ranges, int pageCount);

// The index of the first label equal to `label`, letter case ignored; -1 when
// no label matches.
int PdfPageIndexForLabel(const QStringList& labels, const QString& label);

// Ranges under which the pages show `labels` (one per page, in order): each
// run of labels that one range can number becomes one range. Labels that are
// the page numbers from 1 give no range.
std::vector<PdfPageLabelRange> PdfPageLabelRangesFor(const QStringList& labels);

} // namespace platform
