// Every file of the shared corpus given to the program on the command line,
// to be stamped on every page and saved: the run ends with status 0 (stamped
// and saved), 3 (refused as unreadable, with its message) or 4 (it needs a
// password), never with a crash, and within a bound that a hang would pass.

#include "CorpusFiles.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A hang guard, not a speed target: the largest file (32,768 links, rebuilt
// by the repair) takes about 20 s in a release build and over 100 s in the
// sanitized one while the whole suite shares the cores.
constexpr int kHangBoundMs = 300000;

class CorpusCommandLine : public ::testing::TestWithParam<std::string> {};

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
                status == static_cast<int>(ExitCode::DocumentUnreadable) ||
                status == static_cast<int>(ExitCode::WrongPassword))
        << GetParam() << " ended with status " << status;
    // Only a run that saved leaves a result.
    EXPECT_EQ(QFile::exists(out), status == static_cast<int>(ExitCode::Success)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCommandLine, ::testing::ValuesIn(corpus::Files()),
                         corpus::TestName);

} // namespace
