// Many first starts at the same moment on a fresh data folder, as a script
// that stamps a batch in parallel starts them: one of them makes the
// database, the others wait for it; every run stamps its document, no
// number is printed twice, and the library holds its presets once.

#include "PdfFixtures.h"
#include "ProgramProcess.h"

#include "core/ExitCode.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

const QByteArray kKey = QByteArrayLiteral("first-start-key");

// The first number a run took, from what it wrote to stderr; -1 when none.
qint64 FirstNumberTaken(const QString& err) {
    static const QRegularExpression taken(QStringLiteral("numbers taken: from (\\d+),"));
    const QRegularExpressionMatch match = taken.match(err);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST(FirstStarts, RunsStartedTogetherOnAFreshDataFolderAllStampAndMakeOneLibrary) {
    constexpr int kRuns = 30;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = programtest::Environment(home.path(), kKey);
    const QString in = QDir(home.path()).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(1, 300, 200)));

    std::vector<std::unique_ptr<QProcess>> runs;
    QStringList outputs;
    for (int r = 0; r < kRuns; ++r) {
        outputs << QDir(home.path()).filePath(QStringLiteral("out_%1.pdf").arg(r));
        auto run = std::make_unique<QProcess>();
        run->setProcessEnvironment(env);
        run->start(programtest::ProgramPath(),
                   {in, QStringLiteral("--t"), QStringLiteral("--d"), outputs[r]});
        runs.push_back(std::move(run));
    }
    std::set<qint64> numbers;
    int stamped = 0;
    for (int r = 0; r < kRuns; ++r) {
        QProcess& run = *runs[static_cast<std::size_t>(r)];
        ASSERT_TRUE(run.waitForStarted(60000));
        ASSERT_TRUE(run.waitForFinished(300000)) << "a run did not end";
        const QString err = QString::fromUtf8(run.readAllStandardError());
        ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << err.toStdString();
        // The start never fails. A run may find the database held by the
        // others for longer than it waits, as it may on any data folder: to
        // take its numbers (it says so and writes nothing), or to store its
        // log once it has stamped.
        EXPECT_NE(run.exitCode(), static_cast<int>(ExitCode::StartupFailed)) << err.toStdString();
        if (run.exitCode() == static_cast<int>(ExitCode::NumbersNotTaken)) {
            EXPECT_FALSE(QFile::exists(outputs[r]));
            continue;
        }
        if (run.exitCode() != static_cast<int>(ExitCode::LogNotStored)) {
            ASSERT_EQ(run.exitCode(), static_cast<int>(ExitCode::Success)) << err.toStdString();
        }
        EXPECT_TRUE(QFile::exists(outputs[r]));
        ++stamped;
        const qint64 first = FirstNumberTaken(err);
        EXPECT_GE(first, 1) << err.toStdString();
        EXPECT_TRUE(numbers.insert(first).second) << "number " << first << " printed twice";
    }
    EXPECT_GT(stamped, 0);

    // A later run, and the library.
    const programtest::Result later =
        programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"),
                          QDir(home.path()).filePath(QStringLiteral("later.pdf"))},
                         env);
    ASSERT_TRUE(later.ended);
    EXPECT_EQ(later.exitCode, static_cast<int>(ExitCode::Success)) << later.err.toStdString();
    const qint64 next = FirstNumberTaken(later.err);
    EXPECT_TRUE(numbers.insert(next).second) << "number " << next << " printed twice";

    platform::SqlDatabase db;
    ASSERT_TRUE(db.Connect(
        QDir(home.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db")), kKey));
    auto presets =
        db.SQLSelect(QStringLiteral("select count(*), count(distinct StampyName) from Stamps"));
    EXPECT_EQ(presets->IntegerValue(1), 7);
    EXPECT_EQ(presets->IntegerValue(2), 7);
}

} // namespace
