// The task database: a plain SQLite file, private to the user, made in one
// transaction; rows added with their values bound; the newest pending row
// read; marking done.

#include "storage/Updater_DB.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives the permission bits along with the set-id and sticky bits, so an exact comparison also
// catches a stray special bit. A failed stat gives -1, which no expected mode can equal.
int Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

QImage Logo() {
    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    return logo;
}

} // namespace

TEST(Updater_DB, CreatedPlainAndPrivateAndReadBackNewestPendingFirst) {
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath(QStringLiteral("id/CorvelleUpdater.db"));
    std::unique_ptr<platform::SqlDatabase> db;
    // Opening must not create anything: the path is still absent afterwards. The "id" folder does
    // not exist yet either, so the define call below has to make it as well as the file.
    EXPECT_EQ(Updater_DB::UpdaterOpenDatabase(db, path), Updater_DB::OpenResult::Missing);
    EXPECT_FALSE(QFile::exists(path));
    QString error;
    ASSERT_TRUE(Updater_DB::UpdaterDefineDatabase(db, &error, path)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with this text followed by a zero byte, hence 15 bytes are
    // read and not the full 16 of the header string.
    EXPECT_EQ(file.read(15), QByteArray("SQLite format 3"));
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(Mode(QFileInfo(path).absolutePath()), 0700);

    // A quote in a value is data, not SQL.
    const QString name = QStringLiteral(" 2.1.3%a.tar.gz%x'); DROP TABLE Task; --");
    // The order of the two adds matters: this row gets TaskID 1 and the next one TaskID 2, and the
    // checks below rely on those numbers.
    EXPECT_EQ(Updater_DB::UpdaterAddtask(*db, QStringLiteral("2.1.2%old%x"), false, Logo(),
                                         QStringLiteral("https://h/CORVELLE_UPDATE/"),
                                         QStringLiteral("/r"), &error),
              0);
    EXPECT_EQ(Updater_DB::UpdaterAddtask(*db, name, false, Logo(),
                                         QStringLiteral("https://h/CORVELLE_UPDATE/"),
                                         QStringLiteral("/home/u/.local/opt/Marquillo"), &error),
              0);

    // A second connection, opened while the first is still held, sees only what was committed to
    // the file.
    std::unique_ptr<platform::SqlDatabase> reader;
    ASSERT_EQ(Updater_DB::UpdaterOpenDatabase(reader, path), Updater_DB::OpenResult::Opened);
    auto task = Updater_DB::UpdaterReadTask(*reader, &error);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TaskID, 2);
    EXPECT_EQ(task->TheTask, name); // as stored, blanks included
    EXPECT_EQ(task->PathToAppToUpdate, QStringLiteral("/home/u/.local/opt/Marquillo"));
    EXPECT_EQ(task->MyIcon.size(), QSize(16, 16));

    EXPECT_EQ(Updater_DB::WriteTaskDone(*reader, task->TaskID), 0);
    task = Updater_DB::UpdaterReadTask(*reader, &error);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TaskID, 1); // the older row stays pending
    EXPECT_EQ(Updater_DB::WriteTaskDone(*reader, 1), 0);
    // With rows 2 and 1 both done there is no task to return. The empty error text tells this
    // apart from a read that failed.
    EXPECT_FALSE(Updater_DB::UpdaterReadTask(*reader, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(Updater_DB, AnExistingFileIsNeverRemadeAndAFolderThatCannotBeMadeIsReported) {
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath(QStringLiteral("CorvelleUpdater.db"));
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a database");
    other.close();
    std::unique_ptr<platform::SqlDatabase> db;
    QString error;
    EXPECT_FALSE(Updater_DB::UpdaterDefineDatabase(db, &error, path));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a database"));
    // The file exists but is no database, so the result is Failed and not Missing. The connection
    // object must outlive that failure, because the next check dereferences it to get the error
    // text.
    EXPECT_EQ(Updater_DB::UpdaterOpenDatabase(db, path), Updater_DB::OpenResult::Failed);
    EXPECT_TRUE(Updater_DB::UpdaterDatabaseErrorText(*db).startsWith(
        QStringLiteral("Updater Database Error : ")));

    // A file where the folder should be.
    const QString blocked =
        QDir(scratch.path()).filePath(QStringLiteral("file/CorvelleUpdater.db"));
    // An ordinary file in the folder's place makes creating the folder fail whatever rights the
    // user running the test has.
    QFile blocker(QDir(scratch.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(Updater_DB::UpdaterDefineDatabase(db, &error, blocked));
    EXPECT_TRUE(error.startsWith(QStringLiteral(
        "Updater Database Error : \n\nThere was an error when creating the database.")))
        << error.toStdString();
}
