#pragma once

// Checks of documents whose every page-tree entry must be a page
// (PdfRawFixtures.h, CountedPdf): the bar that tells each page's content,
// and the red square drawn as each page's own stamp.

#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfDocument.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace pdftest {

// The red square of page `index`: a 10-point stamp at a place of its own,
// nine to a row 20 points apart from the top-left corner.
inline QPointF OwnSquareCentre(int index) {
    return QPointF(10 + 20 * (index % 9), 10 + 20 * (index / 9));
}
inline platform::PdfPicture OwnSquare(int index) {
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(Qt::red);
    return {red, QRectF(OwnSquareCentre(index) - QPointF(5, 5), QSizeF(10, 10))};
}

// The blue bar along the bottom edge of a 200-point page rendered at one
// pixel per point: its width, 0 for none.
inline int BarWidth(const QImage& page) {
    int width = 0;
    while (width < page.width() && Near(page.pixel(width, page.height() - 5), Qt::blue))
        ++width;
    return width;
}

// Which of the red squares of pages 0 … count - 1 a page shows.
inline std::vector<int> SquaresShown(const QImage& page, int count) {
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        if (Near(page.pixel(OwnSquareCentre(i).toPoint()), Qt::red))
            shown.push_back(i);
    }
    return shown;
}

// The pages of the document at `path` show bars `bars` and each its own
// square alone.
inline void ExpectOwnSquaresAndBars(const QString& path, const std::vector<int>& bars) {
    platform::PdfOpenResult opened = platform::PdfDocument::open(path);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    ASSERT_EQ(opened.document->pageCount(), static_cast<int>(bars.size()));
    for (int i = 0; i < opened.document->pageCount(); ++i) {
        SCOPED_TRACE(i);
        const QImage page = opened.document->page(i)->render(1.0);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(BarWidth(page), bars[static_cast<size_t>(i)]);
        EXPECT_EQ(SquaresShown(page, static_cast<int>(bars.size())), std::vector<int>{i});
    }
}

// Writes `doc` to `out` with one red square on page i at the i-th place, and
// a fixed document ID.
inline platform::PdfWriteResult WriteOwnSquares(platform::PdfDocument& doc, const QString& out) {
    platform::PdfPagePictures pictures(static_cast<size_t>(doc.pageCount()));
    for (int i = 0; i < doc.pageCount(); ++i)
        pictures[static_cast<size_t>(i)].push_back(OwnSquare(i));
    platform::PdfWriteOptions options;
    options.staticId = true;
    return doc.write(out, pictures, options);
}

// Opens `in`, draws on page i one red square at the i-th place, writes it and
// checks the written file: every entry a page with its own content, its own
// square alone, sound.
inline void WriteEveryEntryStamped(const QString& in, const QString& out, const CountedPdf& c) {
    platform::PdfOpenResult opened = platform::PdfDocument::open(in);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    platform::PdfDocument& doc = *opened.document;
    ASSERT_EQ(doc.pageCount(), c.pages);
    EXPECT_EQ(doc.standInPages(), c.standIns);
    const platform::PdfWriteResult written = WriteOwnSquares(doc, out);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(QpdfCheckFailure(out).toStdString(), "");
    ExpectOwnSquaresAndBars(out, c.bars);
}

} // namespace pdftest
