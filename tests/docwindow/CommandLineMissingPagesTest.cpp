// A page that other readers show and that cannot be read is named by the
// command-line run, which saves the pages it read and does not end as a
// success.

#include "../platform/PdfShownPagesFixtures.h"
#include "CorpusFiles.h"
#include "ProgramProcess.h"
#include "ViewerText.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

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

// Files that need repair and whose page trees no reader walks alike: a root
// that lists itself, a page below a deep chain of nodes beside an earlier
// version of it that no node lists (which shows a line more). Each run ends
// with a status, never a signal; a page other readers show is written as
// they show it or named, never another page in its place.
TEST(CommandLineMissingPages, EachPageIsWrittenAsOtherReadersShowItOrNamed) {
    const struct {
        const char* file;
        std::vector<const char*> shown; // each page's text, as other readers show it
        const char* never;              // text no reader shows
    } cases[] = {
        {"root-page-lists-itself.pdf",
         {"Page 1 of 2 Line 1 of Page 1 of 2 Line 2 of Page 1 of 2",
          "Page 2 of 2 Line 1 of Page 2 of 2 Line 2 of Page 2 of 2"},
         nullptr},
        {"deep-tree-and-an-unlisted-page.pdf", {"Page A", "Page B", "Page C"}, "SECRET"},
    };
    if (!QFileInfo(corpus::Fixture(QStringLiteral("."))).exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = corpus::Fixture(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(in));
        const QString out = QDir(home.path()).filePath(QStringLiteral("out.pdf"));
        QFile::remove(out);
        const programtest::Result run =
            programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"), out},
                             programtest::Environment(home.path()), 180000);
        ASSERT_TRUE(run.ended);
        ASSERT_FALSE(run.crashed) << run.err.toStdString();
        if (run.exitCode != static_cast<int>(ExitCode::Success) &&
            run.exitCode != static_cast<int>(ExitCode::ContentLost)) {
            // Refused, with its reason.
            EXPECT_FALSE(run.err.trimmed().isEmpty());
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_TRUE(QFile::exists(out)) << run.err.toStdString();
        QString written;
        for (int page = 1; page <= static_cast<int>(c.shown.size()) + 1; ++page)
            written += fixtures::ViewerText(out, page);
        if (c.never) {
            EXPECT_FALSE(written.contains(QLatin1String(c.never))) << written.toStdString();
        }
        if (run.exitCode == static_cast<int>(ExitCode::ContentLost)) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("as other readers show")))
                << run.err.toStdString();
            continue;
        }
        const platform::PdfOpenResult back = platform::PdfDocument::open(out);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back.document->pageCount(), static_cast<int>(c.shown.size()));
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(fixtures::ViewerText(out, static_cast<int>(i) + 1).simplified().toStdString(),
                      c.shown[i]);
    }
}

} // namespace
