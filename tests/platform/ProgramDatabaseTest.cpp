// The program's database known by its first bytes, read without taking its
// locks from under the connection that holds it.

#include "TestFiles.h"

#include "platform/WriteTarget.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kKey = "the test's key";

} // namespace

// While this process holds the database in a write transaction, the gate
// judges a file that begins with the database's salt (a copy of it in
// another folder) and refuses it; the system drops every lock a process
// holds on a file as soon as it closes any descriptor of that file, so the
// gate reads the database through the descriptor SQLite holds, and the
// transaction's lock still keeps every other process from writing.
TEST(ProgramDatabase, JudgingATargetLeavesTheLocksOfTheRunningDatabase) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString database = QDir(data).filePath(QStringLiteral("Marquillo.db"));
    platform::SqlDatabase db;
    ASSERT_TRUE(db.CreateDatabaseFile(database, kKey)) << db.ErrorMessage().toStdString();
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("create table T (N integer)")));
    // Read while no transaction holds a lock.
    const QByteArray salt = testsupport::ReadFile(database).left(16);
    ASSERT_EQ(salt.size(), 16);
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    testsupport::WriteFile(copy, salt + QByteArray(4080, '\x5a'));

    ASSERT_TRUE(db.SQLExecute(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("insert into T (N) values (1)")));
    platform::Replaceable usersTarget;
    usersTarget.programFolder = data;
    EXPECT_EQ(platform::WriteTargetRefusal(copy, usersTarget), platform::FileRefusal::ProgramFile);
    platform::TargetFile file(copy);
    file.replaceOnly(usersTarget);
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));

    // Another process sees the lock the transaction holds (asked of the
    // system itself: SQLite's state would come along with the fork).
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(database).constData(), O_RDWR | O_CLOEXEC);
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_GETLK, &probe) != 0)
            ::_exit(2);
        ::_exit(probe.l_type == F_UNLCK ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 1: no lock is held any more, and another process could write.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(db.Commit());
}
