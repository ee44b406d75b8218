// Exhibit numbers given once by command-line runs: runs started at the same
// moment on one data folder print different numbers and store them all; a
// run killed at any moment never leaves an output whose numbers the database
// does not hold; a run that cannot take its numbers writes nothing and says
// so with its status.

#include "PdfFixtures.h"
#include "ProgramProcess.h"
#include "QpdfCheck.h"

#include "common/CounterRange.h"
#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <vector>

namespace {

const QByteArray kKey = QByteArrayLiteral("numbers-process-key");

class CommandLineNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // A first run makes the database; then every preset prints its
        // counter alone, so that two stamps look alike exactly when they
        // print the same number.
        const programtest::Result first = programtest::Run({QStringLiteral("--")}, Env(), 180000);
        ASSERT_TRUE(first.ended);
        ASSERT_EQ(first.exitCode, static_cast<int>(ExitCode::NoDocument));
        platform::SqlDatabase db;
        ASSERT_TRUE(db.Connect(DatabasePath(), kKey));
        // Past the first launch: a start imports no shipped presets.
        ASSERT_TRUE(db.SQLExecute(
            QStringLiteral("update Prefs set IncrementAuto = 1, Pref_FirstLaunch = 1")));
        ASSERT_TRUE(db.SQLExecute(
            QStringLiteral("update Stamps set TheText = ?, PicturePath = '', IncrementAuto = 1, "
                           "Counter = 500"),
            {QStringLiteral("N <Counter>")}));
    }

    QProcessEnvironment Env() const { return programtest::Environment(home_.path(), kKey); }
    QString DatabasePath() const {
        return QDir(home_.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db"));
    }
    QString File(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // The counter stored for the preset that runs stamp with.
    qint64 StoredCounter() const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey));
        return db
            .SQLSelect(QStringLiteral("select Counter from Stamps where Id = (select "
                                      "StampyToUseID from Prefs where Id = 1)"))
            ->IntegerValue(1);
    }

    // `pages` plain pages alike.
    QString WriteInput(int pages) const {
        const QString path = File(QStringLiteral("in%1.pdf").arg(pages));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixtures::PdfFixtureOfPages(pages, 300, 200)));
        return path;
    }

    std::unique_ptr<QProcess> StartRun(const QStringList& arguments) const {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(Env());
        program->setReadChannel(QProcess::StandardError);
        program->start(programtest::ProgramPath(), arguments);
        EXPECT_TRUE(program->waitForStarted(20000));
        return program;
    }

    QTemporaryDir home_;
};

// One picture per page of `path`, as a user sees it: the pages are alike but
// for their stamps, so equal pictures mean equal stamps.
std::vector<QByteArray> PagePictures(const QString& path) {
    std::vector<QByteArray> pictures;
    platform::PdfOpenResult opened = platform::PdfDocument::open(path);
    EXPECT_TRUE(opened.ok()) << path.toStdString();
    if (!opened.ok())
        return pictures;
    for (int i = 0; i < opened.document->pageCount(); ++i) {
        const QImage image = opened.document->page(i)->render(2.0);
        EXPECT_FALSE(image.isNull());
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<qsizetype>(image.sizeInBytes()));
        pictures.push_back(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }
    return pictures;
}

// The files of `folder` but `keep`.
QStringList StrayFiles(const QString& folder, const QStringList& keep) {
    QStringList stray;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!keep.contains(name))
            stray << name;
    }
    return stray;
}

TEST_F(CommandLineNumbers, RunsStartedTogetherPrintEveryNumberOnceAndStoreThemAll) {
    constexpr int kRuns = 3;
    constexpr int kRounds = 5;
    constexpr int kPages = 4;
    const QString in = WriteInput(kPages);
    const qint64 start = StoredCounter();
    int succeeded = 0;
    std::set<QByteArray> seen;
    int stamps = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        QStringList outputs;
        for (int r = 0; r < kRuns; ++r) {
            outputs << File(QStringLiteral("out-%1-%2.pdf").arg(round).arg(r));
            runs.push_back(
                StartRun({in, QStringLiteral("--t"), QStringLiteral("--d"), outputs[r]}));
        }
        for (int r = 0; r < kRuns; ++r) {
            QProcess& run = *runs[static_cast<std::size_t>(r)];
            ASSERT_TRUE(run.waitForFinished(240000)) << "a run did not end";
            const QString err = QString::fromUtf8(run.readAllStandardError());
            ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << err.toStdString();
            // A run may fail to take its numbers while the others hold the
            // database; it must say so, and write nothing.
            if (run.exitCode() != 0) {
                EXPECT_EQ(run.exitCode(), static_cast<int>(ExitCode::NumbersNotTaken))
                    << err.toStdString();
                EXPECT_FALSE(QFile::exists(outputs[r]));
                continue;
            }
            ++succeeded;
            EXPECT_FALSE(err.contains(QStringLiteral("database is locked"))) << err.toStdString();
            EXPECT_EQ(fixtures::QpdfCheckFailure(outputs[r]).toStdString(), "");
            for (const QByteArray& picture : PagePictures(outputs[r])) {
                ++stamps;
                EXPECT_TRUE(seen.insert(picture).second)
                    << "a number was printed twice (round " << round << ", run " << r << ")";
            }
        }
    }
    EXPECT_EQ(stamps, succeeded * kPages);
    EXPECT_GT(succeeded, 0);
    EXPECT_EQ(StoredCounter(), start + qint64(kPages) * succeeded);
}

// When the program is killed, by what it had logged when the kill came, and
// how long after.
struct KillPoint {
    const char* after; // a line of its log; empty: its start
    int delayMs;
};

TEST_F(CommandLineNumbers, AKilledRunNeverLeavesAnOutputWhoseNumbersAreNotStored) {
    constexpr int kPages = 40;
    const QString in = WriteInput(kPages);
    const KillPoint points[] = {
        {"", 0},
        {"", 300},
        {"Corvelle : AppInit Done", 0},
        {"Corvelle : Entering mOpenADoc", 0},
        {"numbers taken", 0},
        {"Stamping done", 0},
        {"Duplicate Stamps done", 0},
        {"Duplicate Stamps done", 20},
        {"Duplicate Stamps done", 80},
        {"Duplicate Stamps done", 200},
        {"Saving doc done", 0},
        {"OpenDocument : Close...", 0},
    };
    const QString folder = File(QStringLiteral("killed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = QDir(folder).filePath(QStringLiteral("out.pdf"));
    for (const KillPoint& point : points) {
        const QString what = QStringLiteral("%1 +%2 ms").arg(point.after).arg(point.delayMs);
        QFile::remove(out);
        const qint64 before = StoredCounter();
        auto run = StartRun({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
        QByteArray err;
        QElapsedTimer waited;
        waited.start();
        while (*point.after && !err.contains(point.after) && run->state() == QProcess::Running &&
               waited.elapsed() < 180000) {
            run->waitForReadyRead(200);
            err += run->readAllStandardError();
        }
        if (point.delayMs > 0)
            QThread::msleep(static_cast<unsigned long>(point.delayMs));
        if (run->state() == QProcess::Running)
            ::kill(static_cast<pid_t>(run->processId()), SIGKILL);
        ASSERT_TRUE(run->state() == QProcess::NotRunning || run->waitForFinished(60000))
            << what.toStdString();

        const qint64 stored = StoredCounter();
        // The old counter or the new one, never anything between.
        EXPECT_TRUE(stored == before || stored == before + kPages)
            << what.toStdString() << ": " << stored;
        if (QFile::exists(out)) {
            // A complete output, whose numbers are stored.
            EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "") << what.toStdString();
            EXPECT_EQ(stored, before + kPages) << what.toStdString();
        }
        if (QString::fromLatin1(point.after) == QLatin1String("Saving doc done")) {
            EXPECT_TRUE(QFile::exists(out)) << "written before it says so";
        }
        // No half file and no temporary left beside the output.
        EXPECT_EQ(
            StrayFiles(folder, {QStringLiteral("out.pdf")}).join(QLatin1Char(' ')).toStdString(),
            "")
            << what.toStdString();
    }
    // The next run opens the database the kills left, and goes on after the
    // numbers stored.
    const qint64 before = StoredCounter();
    const programtest::Result next =
        programtest::Run({in, QStringLiteral("--t"), QStringLiteral("--d"), out}, Env(), 180000);
    ASSERT_TRUE(next.ended);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(StoredCounter(), before + kPages);
}

TEST_F(CommandLineNumbers, ARunThatCannotTakeItsNumbersWritesNothingAndSaysSo) {
    const QString in = WriteInput(3);
    const QString out = File(QStringLiteral("never.pdf"));
    const qint64 before = StoredCounter();
    // Another program holds the database's write lock longer than a run
    // waits for it; it lets go once the run has given up.
    platform::SqlDatabase holder;
    ASSERT_TRUE(holder.Connect(DatabasePath(), kKey));
    ASSERT_TRUE(holder.SQLExecute(QStringLiteral("BEGIN IMMEDIATE")));
    auto run = StartRun({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    const QByteArray refused =
        "Corvelle : mOpendADoc : unable to take the stamp numbers from the database";
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    while (!err.contains(refused) && run->state() == QProcess::Running &&
           waited.elapsed() < 180000) {
        run->waitForReadyRead(200);
        err += run->readAllStandardError();
    }
    ASSERT_TRUE(holder.SQLExecute(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(run->state() == QProcess::NotRunning || run->waitForFinished(180000));
    err += run->readAllStandardError();
    EXPECT_TRUE(err.contains(refused)) << err.toStdString();
    EXPECT_EQ(run->exitCode(), static_cast<int>(ExitCode::NumbersNotTaken)) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(StoredCounter(), before);
}

TEST_F(CommandLineNumbers, OptionDWithoutAPathIsAFailureThatUsesNoNumber) {
    const QString in = WriteInput(2);
    const qint64 before = StoredCounter();
    for (const QStringList& options :
         {QStringList{QStringLiteral("--t"), QStringLiteral("--d")},
          QStringList{QStringLiteral("--d"), QStringLiteral("--t")},
          QStringList{QStringLiteral("--t"), QStringLiteral("--d"), QStringLiteral("--p")}}) {
        const programtest::Result run = programtest::Run(QStringList{in} + options, Env(), 180000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed))
            << options.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("no path follows option d")));
    }
    EXPECT_EQ(StoredCounter(), before);
}

TEST_F(CommandLineNumbers, TheCounterOptionIsStoredAndRunsGoOnFromIt) {
    const QString in = WriteInput(3);
    // Without stamping, the new counter is stored at once.
    const programtest::Result set =
        programtest::Run({in, QStringLiteral("--c"), QStringLiteral("40")}, Env(), 180000);
    ASSERT_TRUE(set.ended);
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(StoredCounter(), 40);
    // With stamping, the run's numbers start there and the next one is
    // stored.
    const programtest::Result stamped = programtest::Run(
        {in, QStringLiteral("--t"), QStringLiteral("--d"), File(QStringLiteral("c.pdf")),
         QStringLiteral("--c"), QStringLiteral("7")},
        Env(), 180000);
    ASSERT_TRUE(stamped.ended);
    EXPECT_EQ(stamped.exitCode, 0) << stamped.err.toStdString();
    EXPECT_EQ(StoredCounter(), 10);
}

// Counters of up to fifteen digits are taken and printed (a year-prefixed
// numbering such as 2026000001, given or stored); a run that would pass the
// bound is refused and stores nothing, a counter that does not advance
// included.
TEST_F(CommandLineNumbers, LongCountersArePrintedAndTheBoundIsKept) {
    constexpr qint64 kBound = CounterRange::kHighest;
    const struct {
        const char* name;
        qint64 stored;
        const char* given; // --c; none when null
        bool increment;
        int pages;
        ExitCode exit;
        qint64 after;
    } cases[] = {
        {"given 2026000001", 500, "2026000001", true, 2, ExitCode::Success, 2026000003},
        {"stored 2026000001", 2026000001, nullptr, true, 2, ExitCode::Success, 2026000003},
        {"at the bound", kBound, nullptr, true, 2, ExitCode::CounterOutOfRange, kBound},
        {"given at the bound", 500, "999999999999999", true, 2, ExitCode::CounterOutOfRange, 500},
        {"increment off at the bound", kBound, nullptr, false, 3, ExitCode::Success, kBound},
        {"increment off past the bound", kBound + 1, nullptr, false, 1, ExitCode::CounterOutOfRange,
         kBound + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::SqlDatabase db;
            ASSERT_TRUE(db.Connect(DatabasePath(), kKey));
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("update Stamps set Counter = ?, "
                                                     "IncrementAuto = ?"),
                                      {c.stored, c.increment ? 1 : 0}));
        }
        const QString out = File(QStringLiteral("long.pdf"));
        QFile::remove(out);
        QStringList arguments{WriteInput(c.pages), QStringLiteral("--t"), QStringLiteral("--d"),
                              out};
        if (c.given)
            arguments << QStringLiteral("--c") << QLatin1String(c.given);
        const programtest::Result run = programtest::Run(arguments, Env(), 180000);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<int>(c.exit)) << run.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.exit == ExitCode::Success);
        EXPECT_EQ(StoredCounter(), c.after);
    }
}

// The pages of `--c 2026000001` on two pages show 2026000001 and 2026000002:
// each is the page a run given that number alone prints.
TEST_F(CommandLineNumbers, AGivenTenDigitCounterIsPrintedPageAfterPage) {
    const auto stamped = [this](int pages, const char* counter) {
        const QString out = File(QStringLiteral("n%1-%2.pdf").arg(pages).arg(counter));
        const programtest::Result run =
            programtest::Run({WriteInput(pages), QStringLiteral("--t"), QStringLiteral("--d"), out,
                              QStringLiteral("--c"), QLatin1String(counter)},
                             Env(), 180000);
        EXPECT_TRUE(run.ended && run.exitCode == 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("numbers taken: from %1").arg(counter)))
            << run.err.toStdString();
        return PagePictures(out);
    };
    const std::vector<QByteArray> both = stamped(2, "2026000001");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0], both[1]);
    EXPECT_EQ(stamped(1, "2026000001"), std::vector<QByteArray>{both[0]});
    EXPECT_EQ(stamped(1, "2026000002"), std::vector<QByteArray>{both[1]});
    EXPECT_EQ(StoredCounter(), 2026000003);
}

} // namespace
