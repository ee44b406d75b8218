// A page that other readers show and that cannot be read is named by the
// command-line run, which saves the pages it read and does not end as a
// success.

#include "../platform/PdfShownPagesFixtures.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineMissingPages, ThePageIsNamedAndTheRunEndsWithItsOwnStatus) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString in = QDir(home.path()).filePath("hidden.pdf");
    const QString out = QDir(home.path()).filePath("hidden-out.pdf");
    ASSERT_TRUE(pdftest::WriteBytes(in, pdftest::PageReadAsAnotherBody()));
    const programtest::Result run =
        programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"), out},
                         programtest::Environment(home.path()), 180000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::ContentLost)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Page 2 of the document, as other readers show "
                                                "it, could not be read")))
        << run.err.toStdString();
    const platform::PdfOpenResult written = platform::PdfDocument::open(out);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.document->pageCount(), 2);
}

} // namespace
