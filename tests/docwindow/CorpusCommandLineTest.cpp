// Every file of the shared corpus given to the program on the command line,
// to be stamped on every page and saved: the run ends with status 0 (stamped
// and saved), 10 (saved, a page's content not read whole, with its message),
// 3 (refused as unreadable, with its message) or 4 (it needs a password),
// never with a crash, and within a bound that a hang would pass. A run that
// saved shows a stamp on every page that poppler draws: the page drawn
// differs from the source's.

#include "CorpusFiles.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A hang guard, not a speed target: the largest file (32,768 links, rebuilt
// by the repair) takes about 20 s in a release build and over 100 s in the
// sanitized one while the whole suite shares the cores.
constexpr int kHangBoundMs = 300000;

class CorpusCommandLine : public ::testing::TestWithParam<std::string> {};

// The pages (from 1) of `output` drawn alike to those of `source`: pages
// whose stamp does not show. A page poppler cannot draw in the source is
// not compared.
std::vector<int> PagesWithoutStamp(const QString& source, const QString& output) {
    constexpr double kPixelsPerPoint = 0.5; // a stamp of 60 points is 30 pixels wide
    platform::PdfOpenResult before = platform::PdfDocument::open(source);
    platform::PdfOpenResult after = platform::PdfDocument::open(output);
    EXPECT_TRUE(after.ok()) << output.toStdString();
    if (!before.ok() || !after.ok())
        return {};
    std::vector<int> unstamped;
    const int pages = std::min(before.document->pageCount(), after.document->pageCount());
    for (int i = 0; i < pages; ++i) {
        const QImage drawn = before.document->page(i)->render(kPixelsPerPoint);
        if (drawn.isNull())
            continue;
        if (after.document->page(i)->render(kPixelsPerPoint) == drawn)
            unstamped.push_back(i + 1);
    }
    return unstamped;
}

TEST_P(CorpusCommandLine, StampsAndSavesOrIsRefused) {
    if (GetParam().empty())
        GTEST_SKIP() << "MARQUILLO_CORPUS is not set or holds no PDF";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString out = QDir(home.path()).filePath(QStringLiteral("out.pdf"));
    const programtest::Result run =
        programtest::Run({QDir(corpus::Folder()).filePath(QString::fromStdString(GetParam())),
                          QStringLiteral("--t"), QStringLiteral("--d"), out},
                         programtest::Environment(home.path()), kHangBoundMs);
    ASSERT_TRUE(run.ended) << GetParam() << " did not end";
    ASSERT_FALSE(run.crashed) << GetParam() << " crashed";
    const int status = run.exitCode;
    EXPECT_TRUE(status == static_cast<int>(ExitCode::Success) ||
                status == static_cast<int>(ExitCode::ContentLost) ||
                status == static_cast<int>(ExitCode::DocumentUnreadable) ||
                status == static_cast<int>(ExitCode::WrongPassword))
        << GetParam() << " ended with status " << status << ": " << run.err.toStdString();
    // Only a run that saved leaves a result.
    const bool saved = status == static_cast<int>(ExitCode::Success) ||
                       status == static_cast<int>(ExitCode::ContentLost);
    EXPECT_EQ(QFile::exists(out), saved) << GetParam();
    if (status == static_cast<int>(ExitCode::Success)) {
        const QString source = QDir(corpus::Folder()).filePath(QString::fromStdString(GetParam()));
        EXPECT_EQ(PagesWithoutStamp(source, out), std::vector<int>{}) << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCommandLine, ::testing::ValuesIn(corpus::Files()),
                         corpus::TestName);

} // namespace
