// Damaged copies of a few documents, made with a fixed seed: cut short,
// bytes flipped, the trailer lost, a page listed twice in the page tree,
// pages moved into object streams of a file whose end is lost. Each is
// opened, stamped on every page and written, or refused; none hangs or
// crashes, and a write that succeeds has as many pages as qpdf counts in the
// damaged input whenever qpdf can read it.

#include "CorpusFiles.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"
#include "TestFiles.h"

#include "platform/pdf/PdfDocument.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace platform;

namespace {

using testsupport::ReadFile;

// Corpus files taken: unencrypted ones of at most this size, a few of them,
// so that the run stays in seconds in a sanitized build.
constexpr qint64 kCorpusFileLimit = 60000;
constexpr int kCorpusFiles = 12;

// Small unencrypted corpus files, spread over the list by name.
std::vector<QByteArray> CorpusSources() {
    const QString root = corpus::Root();
    std::vector<QString> names;
    const QList<QByteArray> rows = ReadFile(QDir(root).filePath("INDEX.tsv")).split('\n');
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> cells = rows[i].split('\t');
        if (cells.size() > 8 && cells[8] == "no" && cells[4].toLongLong() <= kCorpusFileLimit)
            names.push_back(QString::fromUtf8(cells[0]));
    }
    std::sort(names.begin(), names.end());
    std::vector<QByteArray> sources;
    const size_t step = std::max<size_t>(1, names.size() / kCorpusFiles);
    for (size_t i = 0; i < names.size() && sources.size() < size_t(kCorpusFiles); i += step)
        sources.push_back(ReadFile(QDir(corpus::Folder()).filePath(names[i])));
    return sources;
}

// Takes out of every /Kids under `node` the values written there that refer
// to no object (a number, a name, a string, null, a dictionary that is no
// page): poppler and mupdf skip them, where this qpdf would make each a page.
void LeaveOutValuesThatNameNoPage(QPDFObjectHandle node, std::set<QPDFObjGen>& met) {
    if (!node.isDictionary() || (node.isIndirect() && !met.insert(node.getObjGen()).second))
        return;
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray())
        return;
    std::vector<QPDFObjectHandle> kept;
    for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
        const bool page =
            kid.isIndirect() ||
            (kid.isDictionary() && (kid.getKey("/Type").isNameAndEquals("/Page") ||
                                    kid.getKey("/Type").isNameAndEquals("/Pages") ||
                                    kid.getKey("/Kids").isArray() || kid.hasKey("/Contents")));
        if (page)
            kept.push_back(kid);
        LeaveOutValuesThatNameNoPage(kid, met);
    }
    kids.setArrayFromVector(kept);
}

// The pages qpdf counts in `bytes`, less the values of a page tree that
// name no page; -1 when it cannot read them.
int QpdfPageCount(const QByteArray& bytes) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("input", bytes.constData(), static_cast<size_t>(bytes.size()));
        std::set<QPDFObjGen> met;
        LeaveOutValuesThatNameNoPage(pdf.getRoot().getKey("/Pages"), met);
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

// `bytes` rewritten with every object that can be in an object stream, then
// cut before its cross-reference stream; empty when qpdf cannot read it.
QByteArray IntoObjectStreamsTrailerLost(const QByteArray& bytes) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("input", bytes.constData(), static_cast<size_t>(bytes.size()));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setStaticID(true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return pdftest::WithoutCrossReferenceStream(
            QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize())));
    } catch (const std::exception&) {
        return {};
    }
}

// The first kid of the first /Kids array listed once more at its head.
QByteArray WithRepeatedKid(const QByteArray& bytes) {
    const qsizetype kids = bytes.indexOf("/Kids");
    const qsizetype open = kids < 0 ? -1 : bytes.indexOf('[', kids);
    const qsizetype reference = open < 0 ? -1 : bytes.indexOf('R', open);
    if (reference < 0 || reference - open > 24)
        return {};
    QByteArray mutated = bytes;
    return mutated.insert(open + 1, bytes.mid(open + 1, reference - open) + ' ');
}

// Everything from the last cross-reference table or stream on cut off.
QByteArray WithoutTrailer(const QByteArray& bytes) {
    const qsizetype table = bytes.lastIndexOf("\nxref");
    return table > 0 ? bytes.left(table + 1) : pdftest::WithoutCrossReferenceStream(bytes);
}

std::vector<QByteArray> Mutations(const QByteArray& source, std::mt19937& random) {
    std::vector<QByteArray> mutations;
    auto at = [&random](qsizetype size) {
        return std::uniform_int_distribution<qsizetype>(0,
                                                        std::max<qsizetype>(0, size - 1))(random);
    };
    for (int i = 0; i < 3; ++i)
        mutations.push_back(source.left(at(source.size())));
    for (int flips = 1; flips <= 4; ++flips) {
        QByteArray flipped = source;
        for (int i = 0; i < flips; ++i)
            flipped[at(flipped.size())] ^= char(1 << (random() % 8));
        mutations.push_back(flipped);
    }
    mutations.push_back(WithoutTrailer(source));
    mutations.push_back(WithRepeatedKid(source));
    mutations.push_back(IntoObjectStreamsTrailerLost(source));
    mutations.push_back(WithRepeatedKid(IntoObjectStreamsTrailerLost(source)));
    mutations.erase(std::remove_if(mutations.begin(), mutations.end(),
                                   [](const QByteArray& m) { return m.isEmpty(); }),
                    mutations.end());
    return mutations;
}

std::vector<QByteArray> Sources() {
    std::vector<QByteArray> sources{
        pdftest::ThreeBarPages().bytes(),
        pdftest::RepeatedInTwoBranches().pdf.bytes(),
        pdftest::RepeatedAndUnreadable().pdf.bytes(),
        pdftest::ThreeBarPages().bytesWithObjectStream({2, 3, 5, 7}, true),
    };
    for (QByteArray& file : CorpusSources())
        sources.push_back(std::move(file));
    return sources;
}

TEST(PdfMutationTest, ADamagedFileIsWrittenWithEveryPageQpdfCountsOrRefused) {
    QTemporaryDir dir;
    std::mt19937 random(41);
    QImage stamp(8, 8, QImage::Format_ARGB32);
    stamp.fill(Qt::red);
    int cases = 0, written = 0, refused = 0, checked = 0;
    for (const QByteArray& source : Sources()) {
        for (const QByteArray& mutated : Mutations(source, random)) {
            SCOPED_TRACE(cases);
            ++cases;
            const QString in = dir.filePath(QStringLiteral("in%1.pdf").arg(cases));
            const QString out = dir.filePath(QStringLiteral("out%1.pdf").arg(cases));
            ASSERT_TRUE(pdftest::WriteBytes(in, mutated));
            PdfOpenResult opened = PdfDocument::open(in);
            if (!opened.ok()) {
                ++refused;
                EXPECT_FALSE(opened.message.isEmpty());
                continue;
            }
            const int pages = opened.document->pageCount();
            PdfPagePictures pictures(static_cast<size_t>(pages));
            for (auto& page : pictures)
                page.push_back({stamp, QRectF(2, 2, 4, 4)});
            if (!opened.document->write(out, pictures).ok) {
                ++refused;
                EXPECT_FALSE(QFile::exists(out));
                continue;
            }
            ++written;
            auto reopened = PdfDocument::open(out);
            ASSERT_TRUE(reopened.ok()) << reopened.message.toStdString();
            EXPECT_EQ(reopened.document->pageCount(), pages);
            const int counted = QpdfPageCount(mutated);
            if (counted > 0) {
                EXPECT_EQ(pages, counted) << in.toStdString();
                checked += counted;
            }
        }
    }
    std::cout << cases << " damaged files: " << written << " written, " << refused << " refused; "
              << checked << " pages checked against qpdf's count\n";
    EXPECT_GT(written, 0);
}

} // namespace
