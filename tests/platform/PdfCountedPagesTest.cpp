// Documents whose page tree lists a page twice, or whose pages were
// recovered from the object streams of a file that lost its end, merged and
// cut into pieces: every entry of every source is a page of the output,
// with its own content and its own stamp alone.

#include "PdfCountedPages.h"

#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfResourceTrim.h"

#include <QTemporaryDir>

#include <memory>

using namespace platform;

namespace {

struct Source {
    pdftest::CountedPdf counted;
    QByteArray bytes;
};

std::vector<Source> Sources() {
    std::vector<Source> sources;
    for (const pdftest::CountedPdf& c :
         {pdftest::RepeatedInOneBranch(), pdftest::RepeatedInTwoBranches(), pdftest::RepeatedNode(),
          pdftest::RepeatedAndUnreadable()})
        sources.push_back({c, c.pdf.bytes()});
    sources.push_back({{"pages in an object stream, trailer lost", {}, 3, {}, {10, 11, 12}},
                       pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, true)});
    return sources;
}

class PdfCountedPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        int n = 0;
        for (const Source& source : Sources()) {
            const QString path = dir.filePath(QStringLiteral("in%1.pdf").arg(n++));
            ASSERT_TRUE(pdftest::WriteBytes(path, source.bytes));
            PdfOpenResult opened = PdfDocument::open(path);
            ASSERT_TRUE(opened.ok()) << source.counted.name;
            ASSERT_EQ(opened.document->pageCount(), source.counted.pages) << source.counted.name;
            counted.push_back(source.counted);
            documents.push_back(std::move(opened.document));
        }
    }

    QTemporaryDir dir;
    std::vector<pdftest::CountedPdf> counted;
    std::vector<std::unique_ptr<PdfDocument>> documents;
};

TEST_F(PdfCountedPagesTest, AMergeHasEveryEntryOfEverySourceEachWithItsOwnStamp) {
    std::vector<PdfAssemblyPart> parts;
    std::vector<int> bars;
    int written = 0;
    for (size_t d = 0; d < documents.size(); ++d) {
        PdfAssemblyPart part;
        part.document = documents[d].get();
        for (int i = 0; i < documents[d]->pageCount(); ++i)
            part.pictures.push_back({pdftest::OwnSquare(written++)});
        parts.push_back(std::move(part));
        bars.insert(bars.end(), counted[d].bars.begin(), counted[d].bars.end());
    }
    const QString out = dir.filePath("merged.pdf");
    const PdfAssemblyResult result = PdfAssemble(parts, out, {});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pageCount, written);
    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    pdftest::ExpectOwnSquaresAndBars(out, bars);
}

// As page extraction cuts them: the source trimmed of its shared resources
// once, then one piece per range, each page of a piece stamped.
TEST_F(PdfCountedPagesTest, PiecesCutFromTheSourcesHoldEveryEntryOfTheirRanges) {
    for (size_t d = 0; d < documents.size(); ++d) {
        SCOPED_TRACE(counted[d].name);
        const PdfDocument& document = *documents[d];
        PdfTrimUnusedResources(document);
        const int pages = document.pageCount();
        // The first page alone, then the rest: a repeated entry in either.
        const std::pair<int, int> ranges[] = {{0, 0}, {1, pages - 1}};
        for (const auto& [first, last] : ranges) {
            PdfAssemblyPart part;
            part.document = &document;
            part.firstPage = first;
            part.lastPage = last;
            part.pictures.resize(static_cast<size_t>(pages));
            for (int i = first; i <= last; ++i)
                part.pictures[static_cast<size_t>(i)].push_back(pdftest::OwnSquare(i - first));
            PdfAssemblyOptions options;
            options.resourcesTrimmed = true;
            const QString out = dir.filePath(QStringLiteral("piece%1-%2.pdf").arg(d).arg(first));
            const PdfAssemblyResult result = PdfAssemble({part}, out, options);
            ASSERT_TRUE(result.ok) << result.message.toStdString();
            EXPECT_EQ(result.pageCount, last - first + 1);
            EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
            pdftest::ExpectOwnSquaresAndBars(out,
                                             std::vector<int>(counted[d].bars.begin() + first,
                                                              counted[d].bars.begin() + last + 1));
        }
    }
}

} // namespace
