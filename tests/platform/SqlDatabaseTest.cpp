// The encrypted database connection: opening with a key, refusing files it
// cannot read without touching them, statements with bound values, records,
// transactions and the error state.

#include "platform/sql/SqlDatabase.h"
#include "platform/sql/RowSet.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::DatabaseRecord;
using platform::SqlDatabase;
using platform::SqlTransaction;

namespace {

const QByteArray kKey = QByteArrayLiteral("test-key-1");

QByteArray FileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SqlDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.db"));
        ASSERT_TRUE(db.CreateDatabaseFile(path, kKey)) << db.ErrorMessage().toStdString();
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("create table T ( Id integer NOT NULL PRIMARY KEY "
                                                 "AUTOINCREMENT, Name varchar, N integer)")));
    }

    QTemporaryDir dir;
    QString path;
    SqlDatabase db;
};

TEST_F(SqlDatabaseTest, ReopensWithTheSameKeyAndTheFileIsEncrypted) {
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name) values (?)"), {"kept"}));
    db.Close();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    file.close();

    SqlDatabase again;
    ASSERT_TRUE(again.Connect(path, kKey));
    auto rows = again.SQLSelect(QStringLiteral("select Name from T"));
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->StringValue(1), QStringLiteral("kept"));
}

// A file that the key does not open is refused at once, with the library's
// message, and is left exactly as it was.
TEST_F(SqlDatabaseTest, RefusesFilesItCannotReadAndLeavesThemUntouched) {
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name) values ('x')")));
    db.Close();

    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    QFile::copy(path, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(0);
        file.write(QByteArray(64, '\x5a'));
    }
    const QString text = dir.filePath(QStringLiteral("text.db"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("this is not a database\n").repeated(200));
    }

    struct Case {
        const char* what;
        QString file;
        QByteArray key;
    };
    const Case cases[] = {{"wrong key", path, QByteArrayLiteral("another key")},
                          {"damaged file", damaged, kKey},
                          {"not a database", text, kKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = FileDigest(c.file);
        SqlDatabase other;
        EXPECT_FALSE(other.Connect(c.file, c.key));
        EXPECT_FALSE(other.IsConnected());
        EXPECT_TRUE(other.Error());
        EXPECT_EQ(other.ErrorCode(), 26);
        EXPECT_FALSE(other.ErrorMessage().isEmpty());
        EXPECT_FALSE(other.ErrorMessage().contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(FileDigest(c.file), before);
    }
}

// A page changed without the key goes unseen by a connection, which reads
// the first page only, and is found by the integrity check.
TEST_F(SqlDatabaseTest, TheIntegrityCheckFindsAChangedPage) {
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name) values (?)"),
                                  {QString(200, QLatin1Char('a' + i % 26))}));
    EXPECT_TRUE(db.CheckIntegrity()) << db.ErrorMessage().toStdString();
    db.Close();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 4096);
        file.seek(file.size() / 2);
        file.write(QByteArray(8, '\x5a'));
    }
    SqlDatabase changed;
    ASSERT_TRUE(changed.Connect(path, kKey));
    EXPECT_FALSE(changed.CheckIntegrity());
    EXPECT_TRUE(changed.Error());
    EXPECT_FALSE(changed.ErrorMessage().isEmpty());
}

TEST_F(SqlDatabaseTest, MissingFileIsNotCreatedByConnect) {
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    SqlDatabase other;
    EXPECT_FALSE(other.Connect(missing, kKey));
    EXPECT_TRUE(other.Error());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SqlDatabaseTest, CreateRefusesAnExistingFile) {
    db.Close();
    const QByteArray before = FileDigest(path);
    SqlDatabase other;
    EXPECT_FALSE(other.CreateDatabaseFile(path, kKey));
    EXPECT_TRUE(other.Error());
    EXPECT_EQ(FileDigest(path), before);
}

// Values are bound, never pasted into the statement: text that looks like SQL
// is stored as it is.
TEST_F(SqlDatabaseTest, BoundValuesAreStoredLiterally) {
    const QString hostile = QStringLiteral("x'); drop table T; --");
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name, N) values (?, ?)"),
                              {hostile, qint64(7)}));
    auto rows = db.SQLSelect(QStringLiteral("select * from T where Name = ?"), {hostile});
    ASSERT_FALSE(db.Error());
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->StringValue(QStringLiteral("Name")), hostile);
    EXPECT_EQ(rows->IntegerValue(QStringLiteral("N")), 7);
    EXPECT_TRUE(db.HasTable(QStringLiteral("T")));
}

TEST_F(SqlDatabaseTest, ErrorStateDescribesTheLastOperation) {
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("insert into Nowhere values (1)")));
    EXPECT_TRUE(db.Error());
    EXPECT_NE(db.ErrorCode(), 0);
    EXPECT_TRUE(db.ErrorMessage().contains(QStringLiteral("Nowhere")));

    auto rows = db.SQLSelect(QStringLiteral("select * from Nowhere"));
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_TRUE(rows->AfterLastRow());

    EXPECT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name) values ('a')")));
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(db.ErrorCode(), 0);

    EXPECT_FALSE(db.SQLExecute(QStringLiteral("insert into T (Name) values (?)"), {1, 2}));
    EXPECT_TRUE(db.Error());
}

TEST_F(SqlDatabaseTest, InsertRecordBuiltColumnByColumn) {
    DatabaseRecord record;
    record.StringColumn(QStringLiteral("Name"), QStringLiteral("first"));
    record.IntegerColumn(QStringLiteral("N"), -20);
    ASSERT_TRUE(db.InsertRecord(QStringLiteral("T"), record));
    EXPECT_EQ(db.LastRowID(), 1);
    ASSERT_TRUE(db.InsertRecord(QStringLiteral("T"), record));
    EXPECT_EQ(db.LastRowID(), 2);

    DatabaseRecord bad;
    bad.StringColumn(QStringLiteral("NoSuchColumn"), QStringLiteral("x"));
    EXPECT_FALSE(db.InsertRecord(QStringLiteral("T"), bad));
    EXPECT_TRUE(db.Error());

    auto rows = db.SQLSelect(QStringLiteral("select N from T where Id = ?"), {2});
    EXPECT_EQ(rows->IntegerValue(1), -20);
}

TEST_F(SqlDatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        SqlTransaction tx(db);
        ASSERT_TRUE(tx.IsOpen());
        EXPECT_TRUE(db.InTransaction());
        db.SQLExecute(QStringLiteral("insert into T (Name) values ('dropped')"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.SQLSelect(QStringLiteral("select * from T"))->RowCount(), 0);

    {
        SqlTransaction tx(db);
        db.SQLExecute(QStringLiteral("insert into T (Name) values ('kept')"));
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.SQLSelect(QStringLiteral("select * from T"))->RowCount(), 1);
}

// An inner piece of work rolled back leaves the outer one's changes, and the
// error that caused the roll-back is still the one reported.
TEST_F(SqlDatabaseTest, NestedTransactionsAreSavepoints) {
    SqlTransaction outer(db);
    db.SQLExecute(QStringLiteral("insert into T (Name) values ('outer')"));
    {
        SqlTransaction inner(db);
        ASSERT_TRUE(inner.IsOpen());
        db.SQLExecute(QStringLiteral("insert into T (Name) values ('inner')"));
        EXPECT_FALSE(db.SQLExecute(QStringLiteral("insert into Nowhere values (1)")));
    }
    EXPECT_TRUE(db.Error());
    EXPECT_TRUE(db.ErrorMessage().contains(QStringLiteral("Nowhere")));
    EXPECT_TRUE(db.InTransaction());
    ASSERT_TRUE(outer.Commit());
    auto rows = db.SQLSelect(QStringLiteral("select Name from T"));
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->StringValue(1), QStringLiteral("outer"));
}

TEST_F(SqlDatabaseTest, CommitAndRollbackWithoutTransaction) {
    EXPECT_TRUE(db.Commit());
    EXPECT_TRUE(db.Rollback());
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("BEGIN")));
    db.SQLExecute(QStringLiteral("insert into T (Name) values ('x')"));
    EXPECT_TRUE(db.Rollback());
    EXPECT_EQ(db.SQLSelect(QStringLiteral("select * from T"))->RowCount(), 0);
}

TEST_F(SqlDatabaseTest, ColumnsAndTablesAreFound) {
    EXPECT_TRUE(db.HasColumn(QStringLiteral("T"), QStringLiteral("name")));
    EXPECT_FALSE(db.HasColumn(QStringLiteral("T"), QStringLiteral("Other")));
    EXPECT_FALSE(db.HasTable(QStringLiteral("Other")));
    EXPECT_EQ(SqlDatabase::QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

// Another instance of the program may hold the database for a moment: every
// connection waits for it.
TEST_F(SqlDatabaseTest, EveryConnectionWaitsForAnotherThatHoldsTheDatabase) {
    SqlDatabase other;
    ASSERT_TRUE(other.Connect(path, kKey));
    for (SqlDatabase* connection : {&db, &other}) {
        auto rows = connection->SQLSelect(QStringLiteral("PRAGMA busy_timeout"));
        ASSERT_FALSE(connection->Error()) << connection->ErrorMessage().toStdString();
        EXPECT_EQ(rows->IntegerValue(1), SqlDatabase::kBusyTimeoutMs);
    }
}

// A database held by another connection past the wait is reported busy, as
// it is, never as a file that cannot be read; it opens once it is free.
TEST_F(SqlDatabaseTest, AHeldDatabaseIsBusyNotDamaged) {
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    const QByteArray before = FileDigest(path);
    SqlDatabase other;
    EXPECT_FALSE(other.Connect(path, kKey));
    EXPECT_EQ(other.ErrorCode(), 5); // SQLITE_BUSY
    EXPECT_TRUE(other.Busy());
    EXPECT_EQ(FileDigest(path), before);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("COMMIT")));
    EXPECT_TRUE(other.Connect(path, kKey)) << other.ErrorMessage().toStdString();
}

// A wait set on a connection holds for its statements and for its next
// opening; a failure that is no wait is not reported busy.
TEST_F(SqlDatabaseTest, AWaitSetOnAConnectionHoldsForItsStatementsAndItsNextOpening) {
    SqlDatabase other;
    other.SetBusyWait(120);
    ASSERT_TRUE(other.Connect(path, kKey));
    EXPECT_EQ(other.SQLSelect(QStringLiteral("PRAGMA busy_timeout"))->IntegerValue(1), 120);
    other.SetBusyWait(250);
    EXPECT_EQ(other.SQLSelect(QStringLiteral("PRAGMA busy_timeout"))->IntegerValue(1), 250);

    ASSERT_TRUE(db.SQLExecute(QStringLiteral("BEGIN EXCLUSIVE")));
    QElapsedTimer waited;
    waited.start();
    other.SQLSelect(QStringLiteral("select count(*) from sqlite_master"));
    EXPECT_TRUE(other.Busy());
    EXPECT_GE(waited.elapsed(), 200);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("COMMIT")));

    other.SQLSelect(QStringLiteral("select * from NoSuchTable"));
    EXPECT_TRUE(other.Error());
    EXPECT_FALSE(other.Busy());
}

// Connections that each read a value and write it back changed, at the same
// moment, all succeed and lose no change: a transaction takes the write lock
// before it reads, so that none has to upgrade a read lock that another
// reader blocks (which fails at once, whatever the wait).
TEST_F(SqlDatabaseTest, SimultaneousReadThenWriteTransactionsAllSucceed) {
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (Name, N) values ('counter', 0)")));
    constexpr int kThreads = 3;
    constexpr int kSteps = 20;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            SqlDatabase connection;
            if (!connection.Connect(path, kKey)) {
                ++failures;
                return;
            }
            for (int step = 0; step < kSteps; ++step) {
                SqlTransaction tx(connection);
                const qint64 n =
                    connection.SQLSelect(QStringLiteral("select N from T"))->IntegerValue(1);
                if (!tx.IsOpen() || connection.Error() ||
                    !connection.SQLExecute(QStringLiteral("update T set N = ?"), {n + 1}) ||
                    !tx.Commit())
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db.SQLSelect(QStringLiteral("select N from T"))->IntegerValue(1), kThreads * kSteps);
}

} // namespace
