// The program seen from outside: bin/marquillo started on a fresh data
// folder, as another program or the user would start it.

#include "ProgramProcess.h"
#include "common/CounterRange.h"
#include "common/ProgramState.h"
#include "core/ExitCode.h"
#include "platform/FolderSwap.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/SettingsTransfer.h"

#include "PdfFixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QByteArray kKey = QByteArrayLiteral("process-test-key");

struct RunResult {
    int exitCode = -1;
    QStringList stderrLines;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("MARQUILLO_DB_KEY", kKey);
    }

    QProcessEnvironment Environment(const QByteArray& key = kKey) const {
        return programtest::Environment(home_.path(), key);
    }

    // A run in the test's home folder, where a relative name would land.
    RunResult Start(const QStringList& arguments, const QByteArray& key = kKey) const {
        const programtest::Result result =
            programtest::Run(arguments, Environment(key), 120000, home_.path());
        RunResult run;
        if (!result.ended) {
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        EXPECT_FALSE(result.crashed);
        run.exitCode = result.exitCode;
        run.stderrLines = result.err.split(QLatin1Char('\n'));
        return run;
    }

    static QString ProgramPath() { return programtest::ProgramPath(); }
    QString DataFolder() const {
        return QDir(home_.path()).filePath(QStringLiteral("com.corvelle.Marquillo"));
    }
    QString DatabasePath() const {
        return QDir(DataFolder()).filePath(QStringLiteral("Marquillo.db"));
    }

    // Every row of every table but CommandLine, as text.
    QStringList Dump() const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey)) << db.ErrorMessage().toStdString();
        QStringList rows;
        for (const char* table :
             {"Version", "Prefs", "CustomSize", "ThePics", "Stamps", "VeltraneConnect"}) {
            auto set = db.SQLSelect(QStringLiteral("select * from %1 order by Id").arg(table));
            for (; !set->AfterLastRow(); set->MoveNext()) {
                QStringList fields;
                for (int i = 1; i <= set->FieldCount(); ++i) {
                    fields << set->Value(i).toString();
                }
                rows << QLatin1String(table) + QLatin1Char(':') + fields.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

    QVariant Pref(const char* column) const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey));
        return db.SQLSelect(QStringLiteral("select * from Prefs where Id = 1"))
            ->Value(QLatin1String(column));
    }

    QStringList CommandLineRows() const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey));
        QStringList rows;
        auto set = db.SQLSelect(QStringLiteral("select Results from CommandLine"));
        for (; !set->AfterLastRow(); set->MoveNext()) {
            rows << set->StringValue(1);
        }
        return rows;
    }

    static QByteArray Hash(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

    QTemporaryDir home_;
};

// Index of the first line equal to `line` at or after `from`; -1 when none.
qsizetype Find(const QStringList& lines, const QString& line, qsizetype from = 0) {
    return lines.indexOf(line, from);
}

TEST_F(Program, ARunWithoutDocumentCreatesTheDatabaseAndStoresItsLog) {
    const RunResult run = Start({QStringLiteral("--")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::NoDocument));
    const qsizetype opening = Find(run.stderrLines, QStringLiteral("Corvelle : App Opening"));
    const qsizetype open = Find(run.stderrLines, QStringLiteral("Corvelle : Open"), opening);
    const qsizetype done = Find(run.stderrLines, QStringLiteral("Corvelle : AppInit Done"), open);
    const qsizetype none =
        Find(run.stderrLines, QStringLiteral("Corvelle : no document to process"), done);
    EXPECT_GE(opening, 0);
    EXPECT_GT(open, opening);
    EXPECT_GT(done, open);
    EXPECT_GT(none, done);

    ASSERT_TRUE(QFile::exists(DatabasePath()));
    EXPECT_TRUE(Dump().contains(QStringLiteral("Version:1|450")));
    const QStringList rows = CommandLineRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(
        rows[0].startsWith(QStringLiteral("\r\nCorvelle : App Opening\r\nCorvelle : Open")));
    EXPECT_TRUE(rows[0].contains(QStringLiteral("\r\nCorvelle : AppInit Done")));
    // Lines of our own go to stderr only: other programs read the stored log.
    EXPECT_FALSE(rows[0].contains(QStringLiteral("no document to process")));
    EXPECT_FALSE(rows[0].contains(QStringLiteral("saving results")));
    EXPECT_TRUE(QDir(DataFolder()).exists(QStringLiteral("Bk/Temp")));
}

TEST_F(Program, PresetAndCounterOptionsAreKeptAfterTheRun) {
    const RunResult run = Start({QStringLiteral("--s"), QStringLiteral("2"), QStringLiteral("--c"),
                                 QStringLiteral("17"), QStringLiteral("--")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::NoDocument));
    EXPECT_GE(Find(run.stderrLines, QStringLiteral("Corvelle :  Set TheStampy to 2")), 0);
    EXPECT_GE(Find(run.stderrLines, QStringLiteral("Corvelle : Change Stampy counter to 17")), 0);
    EXPECT_EQ(Pref("StampyToUseID").toLongLong(), 2);
    EXPECT_EQ(Pref("Counter").toLongLong(), 17);
}

TEST_F(Program, AnUnknownPresetIsLoggedAndFailsTheRun) {
    const RunResult run = Start({QStringLiteral("--s 9999"), QStringLiteral("--")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::PresetNotFound));
    EXPECT_GE(Find(run.stderrLines, QStringLiteral("Corvelle : Stampy Id : 9999 : Not found")), 0);
    EXPECT_TRUE(
        CommandLineRows().value(0).contains(QStringLiteral("Stampy Id : 9999 : Not found")));
}

TEST_F(Program, ASecondStartChangesNothingButTheRunLog) {
    Start({QStringLiteral("--")});
    const QStringList first = Dump();
    const QStringList firstLog = CommandLineRows();
    Start({QStringLiteral("--")});
    EXPECT_EQ(Dump(), first);
    ASSERT_EQ(CommandLineRows().size(), 1);
    EXPECT_EQ(firstLog.size(), 1);
}

TEST_F(Program, ADamagedDatabaseEndsTheStartAndIsLeftAsItWas) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    QFile damaged(DatabasePath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();
    const QByteArray before = Hash(DatabasePath());

    const RunResult run = Start({QStringLiteral("--")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::StartupFailed));
    EXPECT_TRUE(run.stderrLines.join(QLatin1Char('\n')).contains(QStringLiteral("Database Error")));
    // A run with options is silent: the message is written as an alert line,
    // never shown in a dialog that would wait for a click.
    EXPECT_FALSE(run.stderrLines.filter(QStringLiteral("Alert : Database Error")).isEmpty());
    EXPECT_EQ(Hash(DatabasePath()), before);
}

// Starts at the same moment as other runs (a script stamping a batch in
// parallel) may find the database held for longer than a statement waits:
// the start waits for it, as it waits for the start that makes it.
TEST_F(Program, AStartWaitsForADatabaseHeldLongerThanAStatementWaits) {
    Start({QStringLiteral("--")});
    const QString in = QDir(home_.path()).filePath(QStringLiteral("in.pdf"));
    const QString out = QDir(home_.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(1, 300, 200)));
    platform::SqlDatabase holder;
    ASSERT_TRUE(holder.Connect(DatabasePath(), kKey));
    ASSERT_TRUE(holder.SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    QProcess run;
    run.setProcessEnvironment(Environment());
    run.start(ProgramPath(), {in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    ASSERT_TRUE(run.waitForStarted(60000));
    // Held past a statement's wait, and somewhat more.
    run.waitForFinished(platform::SqlDatabase::kBusyTimeoutMs + 2000);
    const bool waited = run.state() == QProcess::Running;
    ASSERT_TRUE(holder.SQLExecute(QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(run.state() == QProcess::NotRunning || run.waitForFinished(120000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(waited) << err.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), static_cast<int>(ExitCode::Success)) << err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(Program, ADatabaseUnderAnotherKeyIsNeitherOpenedNorReplaced) {
    Start({QStringLiteral("--")});
    const QByteArray before = Hash(DatabasePath());
    const RunResult run = Start({QStringLiteral("--")}, QByteArrayLiteral("another key"));
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::StartupFailed));
    EXPECT_EQ(Hash(DatabasePath()), before);
}

// The preset library after an earlier start: a library that cannot be read,
// or that leaves no preset to stamp with, ends the start with its status, and
// the run's own log replaces the earlier run's; an emptied library receives
// the default preset.
TEST_F(Program, ALibraryWithoutAPresetToStampWithEndsTheStart) {
    const struct {
        const char* name;
        QStringList damage;
        ExitCode exit;
        QString logLine;
        qint64 minPresets; // presets stored after the start
        qint64 maxPresets;
    } cases[] = {
        {"emptied",
         {QStringLiteral("delete from Stamps")},
         ExitCode::NoDocument,
         QStringLiteral("Corvelle : AppInit Done"),
         1,
         1000},
        {"unreadable",
         {QStringLiteral("alter table Stamps rename to Gone"),
          QStringLiteral("create table Stamps (Id integer primary key, StampyName varchar)")},
         ExitCode::StartupFailed,
         QStringLiteral("Corvelle : start-up failed: LoadPresets"),
         0,
         0},
        {"no default possible",
         {QStringLiteral("delete from Stamps"),
          QStringLiteral("create trigger refuse before insert on Stamps begin "
                         "select raise(abort, 'refused'); end")},
         ExitCode::StartupFailed,
         QStringLiteral("Corvelle : start-up failed: SelectPreset"),
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(DataFolder()).removeRecursively();
        Start({QStringLiteral("--")});
        {
            platform::SqlDatabase db;
            ASSERT_TRUE(db.Connect(DatabasePath(), kKey));
            for (const QString& statement : c.damage) {
                ASSERT_TRUE(db.SQLExecute(statement)) << db.ErrorMessage().toStdString();
            }
        }
        const RunResult run = Start({QStringLiteral("--")});
        EXPECT_EQ(run.exitCode, static_cast<int>(c.exit));
        EXPECT_GE(Find(run.stderrLines, c.logLine), 0)
            << run.stderrLines.join(QLatin1Char('\n')).toStdString();
        const QStringList rows = CommandLineRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].contains(QStringLiteral("\r\n") + c.logLine));

        platform::SqlDatabase db;
        ASSERT_TRUE(db.Connect(DatabasePath(), kKey));
        const qint64 presets =
            db.SQLSelect(QStringLiteral("select count(*) from Stamps"))->IntegerValue(1);
        EXPECT_GE(presets, c.minPresets);
        EXPECT_LE(presets, c.maxPresets);
    }
}

TEST_F(Program, DocumentsThatCannotBeProcessedHaveTheirOwnStatus) {
    const QString notPdf = QDir(home_.path()).filePath(QStringLiteral("note.pdf"));
    ASSERT_TRUE(fixtures::WriteNotPdf(notPdf));
    fixtures::PdfFixture locked = fixtures::PdfFixtureOfPages(1);
    locked.userPassword = QStringLiteral("secret");
    const QString lockedPath = QDir(home_.path()).filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(lockedPath, locked));

    const std::vector<std::pair<QString, ExitCode>> cases = {
        {QDir(home_.path()).filePath(QStringLiteral("missing.pdf")), ExitCode::DocumentUnreadable},
        {notPdf, ExitCode::DocumentUnreadable},
        {lockedPath, ExitCode::WrongPassword},
    };
    for (const auto& [path, code] : cases) {
        const RunResult run = Start({path, QStringLiteral("--")});
        EXPECT_EQ(run.exitCode, static_cast<int>(code)) << path.toStdString();
        EXPECT_EQ(CommandLineRows().size(), 1);
    }
}

TEST_F(Program, AReadableDocumentWithNothingAskedEndsWell) {
    const QString plain = QDir(home_.path()).filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(plain, fixtures::PdfFixtureOfPages(2)));
    const RunResult run = Start({plain, QStringLiteral("--")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Success));
    EXPECT_TRUE(CommandLineRows().value(0).contains(
        QStringLiteral("Corvelle : OpenDocument with selector : 0 : ")));
    // Sounds were off for the run only.
    EXPECT_NE(Pref("SoundsOn").toLongLong(), 0);
}

// A destination whose name holds "--" is written under that name; the file
// named by the part before the "--" stays as it was.
TEST_F(Program, ADestinationHoldingTwoDashesIsWrittenUnderItsWholeName) {
    const QDir dir(home_.path());
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(2)));
    const QString earlier = dir.filePath(QStringLiteral("report"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an earlier report");
    file.close();
    const QByteArray before = Hash(earlier);
    const QString out = dir.filePath(QStringLiteral("report--final.pdf"));

    const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Success))
        << run.stderrLines.join(QLatin1Char('\n')).toStdString();
    const auto pages = fixtures::PdfPagesXObjectNumbers(out);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages)
        EXPECT_FALSE(page.empty());
    EXPECT_EQ(Hash(earlier), before);
}

TEST_F(Program, AnOrdinaryStartRunsUntilAskedToQuitAndSavesThePreferences) {
    for (int start = 0; start < 2; ++start) {
        QProcess program;
        program.setProcessEnvironment(Environment());
        // The start-up's progress is written to stderr: wait on that channel,
        // not on stdout, where nothing ever comes.
        program.setReadChannel(QProcess::StandardError);
        program.start(ProgramPath(), {});
        ASSERT_TRUE(program.waitForStarted(20000));
        QByteArray err;
        // The first start shows the help document in its window; the next
        // one is an ordinary start.
        const QByteArray settled =
            start == 0 ? "Corvelle : Doc opened" : "App NewDocument : Enter Handle Open";
        while (!(err.contains("Corvelle : AppInit Done") && err.contains(settled)) &&
               program.waitForReadyRead(60000)) {
            err += program.readAllStandardError();
        }
        ASSERT_EQ(program.state(), QProcess::Running) << err.toStdString();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(60000));
        err += program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // The help document was shown at the first start, so the first
        // launch is behind from then on.
        EXPECT_EQ(err.contains("App NewDocument : First launch"), start == 0);
        EXPECT_EQ(Pref("Pref_FirstLaunch").toLongLong(), 1);
        // The preset that the start made current was stored at the quit.
        EXPECT_NE(Pref("StampyToUseID").toLongLong(), 0);
    }
}

// The counters of every preset, by Id.
QStringList StoredCounters(const QString& database, const QByteArray& key) {
    platform::SqlDatabase db;
    EXPECT_TRUE(db.Connect(database, key));
    QStringList counters;
    auto set = db.SQLSelect(QStringLiteral("select Id, Counter from Stamps order by Id"));
    for (; !set->AfterLastRow(); set->MoveNext())
        counters << set->StringValue(1) + QLatin1Char(':') + set->StringValue(2);
    return counters;
}

// The first number a run took and the counter it stored after them, from
// its stored log; -1 when it took none.
std::pair<qint64, qint64> NumbersTaken(const QString& log) {
    static const QRegularExpression taken(
        QStringLiteral("numbers taken: from (\\d+), the counter stored is (\\d+)"));
    const QRegularExpressionMatch match = taken.match(log);
    if (!match.hasMatch())
        return {-1, -1};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}
qint64 FirstNumberTaken(const QString& log) {
    return NumbersTaken(log).first;
}

// `marquillo in.pdf --t --d out.pdf --c N`: a counter outside its bound, or
// a run whose numbers would pass it, ends with a status of its own, stores
// no counter (not even the one given) and writes nothing.
TEST_F(Program, ACounterBeyondItsBoundEndsTheRunAndWritesNothing) {
    const QString one = QDir(home_.path()).filePath(QStringLiteral("one.pdf"));
    const QString two = QDir(home_.path()).filePath(QStringLiteral("two.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(one, fixtures::PdfFixtureOfPages(1)));
    ASSERT_TRUE(fixtures::WritePdfFixture(two, fixtures::PdfFixtureOfPages(2)));
    const QString out = QDir(home_.path()).filePath(QStringLiteral("out.pdf"));
    const QString highest = QString::number(CounterRange::kHighest);
    const struct {
        QString counter;
        const QString& document;
        ExitCode exit;
    } cases[] = {
        {QStringLiteral("9223372036854775807"), one, ExitCode::CounterOutOfRange},
        {QStringLiteral("99999999999999999999"), one, ExitCode::CounterOutOfRange},
        {QString::number(CounterRange::kHighest + 1), one, ExitCode::CounterOutOfRange},
        {QStringLiteral("-1"), one, ExitCode::CounterOutOfRange},
        {highest, two, ExitCode::CounterOutOfRange}, // the last number and one more
        {highest, one, ExitCode::Success},           // the last number, at the bound
    };
    ASSERT_EQ(Start({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter.toStdString());
        QFile::remove(out);
        const QStringList before = StoredCounters(DatabasePath(), kKey);
        const RunResult run = Start({c.document, QStringLiteral("--t"), QStringLiteral("--d"), out,
                                     QStringLiteral("--c"), c.counter});
        EXPECT_EQ(run.exitCode, static_cast<int>(c.exit));
        if (c.exit == ExitCode::Success) {
            EXPECT_TRUE(QFile::exists(out));
            EXPECT_EQ(FirstNumberTaken(CommandLineRows().value(0)), CounterRange::kHighest);
            continue;
        }
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(CommandLineRows().size(), 1);
        EXPECT_EQ(StoredCounters(DatabasePath(), kKey), before);
        EXPECT_EQ(Pref("Counter").toString(), before.value(0).section(QLatin1Char(':'), 1));
        // No message runs two sentences into one, nor counts "1 numbers".
        const QString err = run.stderrLines.join(QLatin1Char('\n'));
        static const QRegularExpression twoPeriods(QStringLiteral("[^.]\\.\\.(?!\\.)"));
        EXPECT_FALSE(err.contains(twoPeriods)) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral(" 1 numbers"))) << err.toStdString();
    }
}

// `--c` takes a plain decimal number: any other value ends the run with the
// counter's status and a message naming it; nothing is stamped, saved or
// stored, never a counter of 0 or of a part of the value.
TEST_F(Program, ACounterThatIsNoPlainNumberEndsTheRunAndWritesNothing) {
    const QString in = QDir(home_.path()).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(2)));
    const QString out = QDir(home_.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(Start({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
    const QStringList before = StoredCounters(DatabasePath(), kKey);
    for (const char* value :
         {"", "abc", " 5", "\xef\xbc\x95", "0x10", "1e3", "+5", "5 6", "12.9.1"}) {
        const QString counter = QString::fromUtf8(value);
        SCOPED_TRACE(counter.toStdString());
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out,
                                     QStringLiteral("--c"), counter});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::CounterOutOfRange));
        const QString err = run.stderrLines.join(QLatin1Char('\n'));
        EXPECT_TRUE(err.contains(QStringLiteral("The value \"%1\" of option --c").arg(counter)))
            << err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(StoredCounters(DatabasePath(), kKey), before);
    }
}

// `--t` takes one page number or first-last: any other value ends the run
// with the status of a value refused and a message naming it; nothing is
// stamped, saved or stored (the counter given with it included).
TEST_F(Program, APageValueThatIsNoRangeEndsTheRunAndWritesNothing) {
    const QString in = QDir(home_.path()).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(3)));
    const QString out = QDir(home_.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_EQ(Start({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
    const QStringList before = StoredCounters(DatabasePath(), kKey);
    for (const char* value : {"1,3", "1;3", "abc", "2-x", "5-", "-4", "1-2-3"}) {
        const QString pages = QString::fromUtf8(value);
        SCOPED_TRACE(pages.toStdString());
        const RunResult run = Start({in, QStringLiteral("--t"), pages, QStringLiteral("--d"), out,
                                     QStringLiteral("--c"), QStringLiteral("40")});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::BadValue));
        const QString err = run.stderrLines.join(QLatin1Char('\n'));
        EXPECT_TRUE(err.contains(QStringLiteral("The value \"%1\" of option --t").arg(pages)))
            << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Stamping"))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(StoredCounters(DatabasePath(), kKey), before);
    }
}

// An argument that starts with "--" and is no option of the program ends the
// run with a status of its own and a message naming it: nothing is written
// (not a file the caller never named), stamped or stored.
TEST_F(Program, AnUnknownOrGluedOptionEndsTheRunAndWritesNothing) {
    const QDir dir(home_.path());
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(2)));
    const QString earlier = dir.filePath(QStringLiteral("ut.pdf"));
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a file of the user's");
    file.close();
    ASSERT_EQ(Start({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
    const QStringList stored = Dump();
    const QStringList files = dir.entryList(QDir::Files);
    const struct {
        QStringList options;
        QString named;
    } cases[] = {
        {{"--t", "--dout.pdf"}, "--dout.pdf"},
        {{"--t", "--d", dir.filePath("o.pdf"), "--debug"}, "--debug"},
        {{"--t", "--d" + dir.filePath("x.pdf")}, "--d" + dir.filePath("x.pdf")},
        {{"--t", "--destination", dir.filePath("x.pdf")}, "--destination"},
        {{"--t", "--d", dir.filePath("o.pdf"), "--p", "now"}, "--p now"},
        {{"--t", "--c", "40", "--s", "2", "--x"}, "--x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // Run in the folder that holds ut.pdf: a relative name lands there.
        const RunResult run = Start(QStringList{in} + c.options);
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::BadOption));
        const QString err = run.stderrLines.join(QLatin1Char('\n'));
        EXPECT_TRUE(err.contains(QStringLiteral("\"%1\" is not an option").arg(c.named)))
            << err.toStdString();
        EXPECT_EQ(dir.entryList(QDir::Files), files);
        EXPECT_EQ(Hash(earlier),
                  QCryptographicHash::hash("a file of the user's", QCryptographicHash::Sha256));
        EXPECT_EQ(Dump(), stored);
    }
}

// Numbers printed, then a settings file whose database predates the
// presets' table imported: the next command-line run goes on after the last
// number printed, on the preset the start made.
TEST_F(Program, AfterAnOldSettingsFileTheNextRunGoesOnAfterTheLastNumberPrinted) {
    const QString in = QDir(home_.path()).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(3)));
    const QString out = QDir(home_.path()).filePath(QStringLiteral("out.pdf"));
    const QStringList stamp{in, QStringLiteral("--t"), QStringLiteral("--d"), out};
    ASSERT_EQ(Start(stamp).exitCode, static_cast<int>(ExitCode::Success));
    const auto [first, next] = NumbersTaken(CommandLineRows().value(0));
    ASSERT_GE(first, 0);
    ASSERT_EQ(next, first + 3); // three numbers printed

    // An old database, as an old program made it, in a folder of its own.
    QTemporaryDir elsewhere;
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(elsewhere.path()));
    QByteArray old;
    {
        ProgramState made;
        ASSERT_TRUE(DB::DefineDatabase(made));
        const QString path = made.ZRDB->DatabaseFile();
        made.ZRDB.reset();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        old = file.readAll();
    }
    qputenv("XDG_DATA_HOME", savedHome);
    const auto result =
        SettingsTransfer::Replace(DataFolder(), {{QByteArrayLiteral("Marquillo.db"), old}},
                                  QStringLiteral("Marquillo.db"), kKey);
    ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced) << result.detail.toStdString();

    ASSERT_EQ(Start(stamp).exitCode, static_cast<int>(ExitCode::Success));
    EXPECT_EQ(FirstNumberTaken(CommandLineRows().value(0)), next);
}

// A settings import held just before its exchange, a command-line run
// started then, and a run after the import: no number is printed twice.
// The held run either gives up waiting for the database that the import
// holds, or waits until the import is done and finds its database replaced;
// either way it takes no number, writes nothing, and says so with its
// status.
TEST_F(Program, ARunDuringASettingsImportPrintsNoNumberThatTheNextRunPrints) {
    const QString in = QDir(home_.path()).filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(3)));
    const auto stampInto = [&](const QString& name) {
        return QStringList{in, QStringLiteral("--t"), QStringLiteral("--d"),
                           QDir(home_.path()).filePath(name)};
    };
    ASSERT_EQ(Start(stampInto(QStringLiteral("first.pdf"))).exitCode,
              static_cast<int>(ExitCode::Success));
    QTemporaryDir work;
    const QString copy = SettingsTransfer::CopyThatCanBeCarried(
        [&] { return SettingsTransfer::RebuiltCopy(DatabasePath(), work.path(), kKey, false); });
    const auto entries = SettingsTransfer::Check(
        SettingsTransfer::Build(DataFolder(), QStringLiteral("Marquillo.db"), copy).bytes);
    ASSERT_TRUE(entries);

    const struct {
        const char* what;
        const char* goOnAfter; // the import goes on once the run logged this
    } cases[] = {
        {"the run gives up waiting", "unable to take the stamp numbers"},
        {"the run waits until the exchange is done", "Corvelle : AppInit Done"},
    };
    for (const auto& c : cases) {
        const QString heldOut = QDir(home_.path()).filePath(QStringLiteral("held.pdf"));
        QFile::remove(heldOut);
        QProcess held;
        QByteArray heldErr;
        const platform::FolderMoves system = platform::WithSystemMoves({});
        platform::FolderMoves moves = system;
        moves.Exchange = [&](const QString& a, const QString& b) {
            held.setProcessEnvironment(Environment());
            held.setReadChannel(QProcess::StandardError);
            held.start(ProgramPath(), stampInto(QStringLiteral("held.pdf")));
            EXPECT_TRUE(held.waitForStarted(20000));
            while (!heldErr.contains(c.goOnAfter) && held.waitForReadyRead(120000))
                heldErr += held.readAllStandardError();
            EXPECT_TRUE(heldErr.contains(c.goOnAfter)) << c.what << ": " << heldErr.toStdString();
            return system.Exchange(a, b);
        };
        const auto result = SettingsTransfer::Replace(
            DataFolder(), *entries, QStringLiteral("Marquillo.db"), kKey, {}, moves);
        ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced)
            << c.what << ": " << result.detail.toStdString();
        ASSERT_TRUE(held.state() == QProcess::NotRunning || held.waitForFinished(120000));
        heldErr += held.readAllStandardError();
        const auto heldNumbers = NumbersTaken(QString::fromUtf8(heldErr));

        ASSERT_EQ(Start(stampInto(QStringLiteral("next.pdf"))).exitCode,
                  static_cast<int>(ExitCode::Success))
            << c.what;
        const auto [first, next] = NumbersTaken(CommandLineRows().value(0));
        ASSERT_EQ(next, first + 3) << c.what;
        EXPECT_TRUE(heldNumbers.first < 0 || heldNumbers.second <= first ||
                    heldNumbers.first >= next)
            << c.what << ": the held run printed " << heldNumbers.first << " to "
            << heldNumbers.second - 1 << ", the next run " << first << " to " << next - 1;
        EXPECT_EQ(held.exitCode(), static_cast<int>(ExitCode::NumbersNotTaken))
            << c.what << ": " << heldErr.toStdString();
        EXPECT_FALSE(QFile::exists(heldOut)) << c.what;
    }
}

} // namespace
