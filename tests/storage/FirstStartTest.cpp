// The first start on a fresh data folder, stopped as a kill would stop it:
// at any moment it leaves either no database or a whole one, and the next
// start ends with the same database as a start never stopped. A database
// file that holds nothing is made again; one that holds data never is.

#include "KilledChild.h"
#include "StorageFixture.h"
#include "TestFiles.h"

#include "platform/FolderSwap.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FirstStartTest : public StorageFixture {
protected:
    // The database as an uninterrupted first start makes it, then the data
    // folder emptied again.
    QString UninterruptedDump() {
        StartNew();
        const QString dump = Dump();
        CloseRun();
        EXPECT_TRUE(platform::RemoveTree(DataFolder()));
        return dump;
    }

    // The stored version, or -1 when the file is no whole database.
    static qint64 VersionOf(const QString& path) {
        platform::SqlDatabase file;
        if (!file.Connect(path, DB_Shared::DatabaseKey()))
            return -1;
        auto rows = file.SQLSelect(QStringLiteral("select TheVersion from Version where Id = 1"));
        return file.Error() || rows->RowCount() < 1 ? -1 : rows->IntegerValue(1);
    }
};

// Runs a first start in a process of its own, killed when it has done its
// `step`-th step; true when the kill came, false when it had fewer steps.
bool FirstStartKilledAfter(int step) {
    const pid_t child = ::fork();
    if (child == 0) {
        RecordingApp state;
        int done = 0;
        const auto result = DB::StartDatabase(state, [&](const QString&) {
            if (++done == step)
                ::raise(SIGKILL);
        });
        if (result != DB::StartResult::Ready)
            std::fprintf(stderr, "the start failed: %s\n", qPrintable(state.messages.join('\n')));
        ::_exit(result == DB::StartResult::Ready ? 0 : 1);
    }
    return fixtures::EndedByKill(child);
}

TEST_F(FirstStartTest, AKillAtAnyStepLeavesNoDatabaseOrAWholeOneAndTheNextStartEndsIt) {
    const QString expected = UninterruptedDump();
    int kills = 0;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        CloseRun();
        ASSERT_TRUE(platform::RemoveTree(DataFolder()));
        const bool killed = FirstStartKilledAfter(step);
        kills += killed ? 1 : 0;
        // Nothing, or the database the start would have made.
        if (QFileInfo::exists(DatabaseFile())) {
            EXPECT_EQ(VersionOf(DatabaseFile()), DB::kCurrentVersion);
        }
        messages().clear();
        StartNew(); // the next start
        EXPECT_EQ(Dump(), expected);
        EXPECT_TRUE(DatabaseMessages().isEmpty()) << messages().join('\n').toStdString();
        CloseRun();
        // What the killed start was building is gone with the next build.
        EXPECT_FALSE(testsupport::EntriesIn(DataFolder()).join(' ').contains("building"))
            << testsupport::EntriesIn(DataFolder()).join(' ').toStdString();
        if (!killed)
            break;
    }
    // The file made and filled, each upgrade step, the whole file, and the
    // file in place.
    EXPECT_EQ(kills, 2 + 23 + 2);
}

// The bytes of a database under the key in which `statements` ran.
QByteArray DatabaseAfter(const QString& path, const QStringList& statements) {
    {
        platform::SqlDatabase made;
        EXPECT_TRUE(made.CreateDatabaseFile(path, DB_Shared::DatabaseKey()));
        for (const QString& statement : statements)
            EXPECT_TRUE(made.SQLExecute(statement)) << made.ErrorMessage().toStdString();
    }
    const QByteArray bytes = testsupport::ReadFile(path);
    QFile::remove(path);
    return bytes;
}

// A database file of no bytes, or a database without a single table, holds
// no data: the start makes the database in its place. A file that holds
// bytes but cannot be read with the key, or a database that holds tables of
// another program, stays as it was and ends the start.
TEST_F(FirstStartTest, AnEmptyDatabaseIsMadeAgainAndOneThatHoldsDataIsKept) {
    const QString scratch = QDir(home.path()).filePath(QStringLiteral("scratch.db"));
    const struct {
        const char* what;
        QByteArray bytes;
        DB::StartResult result;
    } cases[] = {
        {"no bytes", QByteArray(), DB::StartResult::Ready},
        {"no table",
         DatabaseAfter(scratch,
                       {QStringLiteral("create table T (a)"), QStringLiteral("drop table T")}),
         DB::StartResult::Ready},
        {"bytes of no database", QByteArray(4096, 'x'), DB::StartResult::OpenFailed},
        {"another program's table",
         DatabaseAfter(scratch, {QStringLiteral("create table T (a)"),
                                 QStringLiteral("insert into T values (1)")}),
         DB::StartResult::UpgradeFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseRun();
        ASSERT_TRUE(platform::RemoveTree(DataFolder()));
        testsupport::WriteFile(DatabaseFile(), c.bytes);

        messages().clear();
        EXPECT_EQ(DB::StartDatabase(app), c.result) << messages().join('\n').toStdString();
        CloseRun();
        if (c.result == DB::StartResult::Ready) {
            EXPECT_EQ(VersionOf(DatabaseFile()), DB::kCurrentVersion);
            StartNew();
            EXPECT_EQ(Count(QStringLiteral("Stamps")), 2);
        } else {
            EXPECT_EQ(FileDigest(DatabaseFile()),
                      QCryptographicHash::hash(c.bytes, QCryptographicHash::Sha256));
        }
    }
}

} // namespace
