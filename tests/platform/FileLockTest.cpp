// The instance lock: any number of shared holders, and an exclusive taker
// that waits for them at most as long as it is told.

#include "platform/FileLock.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileLock;

TEST(FileLock, ExclusiveWaitsForSharedHoldersThenGivesUp) {
    QTemporaryDir scratch;
    const QString path = platform::InstanceLockPath(scratch.path());
    FileLock first, second, updater;
    ASSERT_TRUE(first.Lock(path, FileLock::Mode::Shared, 0));
    ASSERT_TRUE(second.Lock(path, FileLock::Mode::Shared, 0));
    EXPECT_FALSE(updater.Lock(path, FileLock::Mode::Exclusive, 300));
    first.Unlock();
    EXPECT_FALSE(updater.Lock(path, FileLock::Mode::Exclusive, 0));
    second.Unlock();
    EXPECT_TRUE(updater.Lock(path, FileLock::Mode::Exclusive, 0));
    EXPECT_FALSE(first.Lock(path, FileLock::Mode::Shared, 0)); // a start while it swaps
}

TEST(PrivateFolder, MadePrivateAndALinkInItsPlaceIsRefused) {
    QTemporaryDir scratch;
    const QString folder = QDir(scratch.path()).filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(platform::MakeCheckedPrivateFolder(folder));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    const QString link = QDir(scratch.path()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder, link));
    QString why;
    EXPECT_FALSE(platform::MakeCheckedPrivateFolder(link, &why));
    EXPECT_FALSE(why.isEmpty());
}
