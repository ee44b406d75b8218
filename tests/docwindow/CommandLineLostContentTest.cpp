// A page whose own content cannot be read whole is saved with what can be
// read and its stamp, but the command-line run says which page and does not
// end as a success.

#include "../platform/PdfRawFixtures.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineLostContent, ThePageIsNamedAndTheRunEndsWithItsOwnStatus) {
    pdftest::RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add(pdftest::RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(pdftest::RawPdf::Page(2, "/Contents 9 0 R")); // the file holds no object 9
    pdf.add(pdftest::RawPdf::StreamObject({}, "0 0 1 rg 0 0 100 200 re f"));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString in = QDir(home.path()).filePath("lost.pdf");
    const QString out = QDir(home.path()).filePath("lost-out.pdf");
    ASSERT_TRUE(pdftest::WriteBytes(in, pdf.bytes()));
    const programtest::Result run =
        programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"), out},
                         programtest::Environment(home.path()), 180000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::ContentLost));
    EXPECT_TRUE(run.err.contains(QStringLiteral("The content of page 2 could not be read whole")))
        << run.err.toStdString();
    // Both pages are saved, each with its stamp.
    const platform::PdfOpenResult written = platform::PdfDocument::open(out);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.document->pageCount(), 2);
}

// A page object the file lacks opens as an empty page standing in for it:
// the run names it, as the document window does, saves every page and ends
// with the same status.
TEST(CommandLineLostContent, AStandInPageIsNamedAndTheRunEndsWithItsOwnStatus) {
    const struct {
        const char* name;
        const char* secondPage; // the second entry of the page tree
    } cases[] = {
        {"a page object that is null", "5 0 R"},
        {"a page object the file lacks", "9 0 R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdftest::RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R " + QByteArray(c.secondPage) + "] /Count 2 >>");
        pdf.add(pdftest::RawPdf::Page(2, "/Contents 4 0 R"));
        pdf.add(pdftest::RawPdf::StreamObject({}, "0 0 1 rg 0 0 100 200 re f"));
        pdf.add("null");
        const QByteArray bytes = pdf.bytes();
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString in = QDir(home.path()).filePath("standin.pdf");
        const QString out = QDir(home.path()).filePath("standin-out.pdf");
        ASSERT_TRUE(pdftest::WriteBytes(in, bytes));
        const programtest::Result run =
            programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"), out},
                             programtest::Environment(home.path()), 180000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::ContentLost)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("Page 2 could not be read; an empty page stands in its place.")))
            << run.err.toStdString();
        const platform::PdfOpenResult written = platform::PdfDocument::open(out);
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written.document->pageCount(), 2);
    }
}

} // namespace
