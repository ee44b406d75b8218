/*
 * Holds a queue of update jobs in a small SQLite file that two programs share. A caller first gets
 * a connection, either to the existing file or to one created here with its tables, and passes it
 * to the calls that add, read and finish a task. A job travels as one Task row: stored with
 * TaskDone false, read back as the pending row with the highest Id, then set to done by that Id.
 * No state is kept between calls apart from the connection the caller owns.
 */
#include "storage/Updater_DB.h"

#include "common/L10n.h"
#include "common/Strings.h"
#include "common/UpdateServer.h"
#include "platform/PrivateFolder.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace Updater_DB {

// The header declares one function per entry of this table; the same table included here with
// another MQ_TEXT defines them, so both lists stay in step.
#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("Updater_DB", name, english)
#include "storage/Updater_DB_Table.inc"
#undef MQ_TEXT

namespace {

// An icon larger than this is no logo of ours; it is not decoded.
constexpr int kIconMaxSide = 1024;

// Gives a null image for empty bytes, for a picture whose size cannot be told beforehand and for
// one over kIconMaxSide on either side. A 1024 x 1024 picture still passes; 1025 x 10 does not.
QImage DecodeIcon(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // Declared before the reader, which reads from it until the function returns.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(16); // megabytes
    // The size comes from the picture's header, so an oversized picture is turned away before
    // memory is taken for its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kIconMaxSide || size.height() > kIconMaxSide)
        return {};
    return reader.read();
}

// SQLite keeps its journal, write-ahead log and shared memory in files beside the database. They
// go too, since a journal left behind could be applied to a new database of the same name.
void RemoveDatabaseFile(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// The result can still be empty when the default path is, so both callers check it before use.
QString PathOrDefault(const QString& path) {
    return path.isEmpty() ? UpdaterDBPath() : path;
}

} // namespace

QString UpdaterDBPath() {
    return UpdateServer::TaskDatabasePath();
}

// The old connection in db is replaced before the file is looked for, so db is not null even after
// Missing, only unconnected.
OpenResult UpdaterOpenDatabase(std::unique_ptr<platform::SqlDatabase>& db, const QString& path) {
    db = std::make_unique<platform::SqlDatabase>();
    const QString file = PathOrDefault(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return OpenResult::Missing;
    return db->Connect(file, {}) ? OpenResult::Opened : OpenResult::Failed;
}

bool UpdaterDefineDatabase(std::unique_ptr<platform::SqlDatabase>& db, QString* error,
                           const QString& path) {
    db = std::make_unique<platform::SqlDatabase>();
    const QString file = PathOrDefault(path);
    // Every failing step returns through here, so db is closed and the text is put together in one
    // place; error may be null.
    const auto fail = [&](const QString& detail) {
        db->Close();
        if (error)
            *error = kUpdaterDatabaseError() + QStringLiteral("\n\n") +
                     Strings::kDateBaseCreationError() +
                     (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail);
        return false;
    };
    QString why;
    if (file.isEmpty() || !platform::MakeCheckedPrivateFolder(QFileInfo(file).absolutePath(), &why))
        return fail(why);
    // Checked before anything is created: the removal further down can then only reach a file that
    // this call made.
    if (QFileInfo::exists(file))
        return fail(QString());
    if (!db->CreateDatabaseFile(file, {}))
        return fail(db->ErrorMessage());
    platform::MakeOwnerOnlyFile(file);
    platform::SqlTransaction transaction(*db);
    // The chain stops at the first step that fails, and nothing counts as made until the commit
    // succeeds. TheVersion is an integer column, so SQLite stores the text '1' as the number 1.
    const bool made =
        transaction.IsOpen() &&
        db->SQLExecute(QStringLiteral("create table Version( Id integer NOT NULL PRIMARY KEY "
                                      "AUTOINCREMENT, TheVersion integer )")) &&
        db->SQLExecute(QStringLiteral("INSERT INTO Version ('TheVersion') VALUES ('1')")) &&
        db->SQLExecute(QStringLiteral(
            "create table Task( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT, TaskName varchar , "
            "theDate date, TheICon Blob , TheURL varchar, PathToApp varchar , TaskDone "
            "boolean)")) &&
        transaction.Commit();
    if (!made) {
        // The message is taken while the connection is still open, and the connection is closed
        // before its files are removed.
        const QString message = db->ErrorMessage();
        db->Close();
        RemoveDatabaseFile(file);
        return fail(message);
    }
    return true;
}

QString UpdaterDatabaseErrorText(const platform::SqlDatabase& db) {
    return kUpdaterDatabaseError() + QString::number(db.ErrorCode()) + QStringLiteral("\n\n") +
           db.ErrorMessage();
}

int UpdaterAddtask(platform::SqlDatabase& db, const QString& taskName, bool taskDone,
                   const QImage& icon, const QString& url, const QString& pathToApp,
                   QString* error) {
    platform::DatabaseRecord row;
    row.StringColumn(QStringLiteral("TaskName"), taskName);
    row.BooleanColumn(QStringLiteral("TaskDone"), taskDone);
    // Local time as ISO text, to the second and without an offset. SQLite ignores case in column
    // names, so TheDate and TheIcon reach the columns created as theDate and TheICon.
    row.StringColumn(QStringLiteral("TheDate"), QDateTime::currentDateTime().toString(Qt::ISODate));
    row.PictureColumn(QStringLiteral("TheIcon"), icon);
    row.StringColumn(QStringLiteral("TheURL"), url);
    row.StringColumn(QStringLiteral("PathToApp"), pathToApp);
    if (!db.InsertRecord(QStringLiteral("Task"), row)) {
        if (error)
            *error = db.ErrorMessage();
        return -1;
    }
    return 0;
}

// With rows 4 and 5 pending, 5 is returned; once WriteTaskDone has marked it, the next call
// returns 4. An empty queue leaves error untouched, which is how a caller tells it from a failed
// query.
std::optional<UpdateTask> UpdaterReadTask(platform::SqlDatabase& db, QString* error) {
    auto rows =
        db.SQLSelect(QStringLiteral("SELECT * FROM Task Where NOT TaskDone  Order by Id DESC"));
    if (db.Error()) {
        if (error)
            *error = db.ErrorMessage();
        return std::nullopt;
    }
    if (rows->RowCount() < 1)
        return std::nullopt;
    UpdateTask task;
    task.TaskID = rows->IntegerValue(QStringLiteral("ID"));
    task.TheTask = rows->StringValue(QStringLiteral("TaskName"));
    task.MyIcon = DecodeIcon(rows->Value(QStringLiteral("TheIcon")).toByteArray());
    task.TheURL = rows->StringValue(QStringLiteral("TheURL"));
    task.PathToAppToUpdate = rows->StringValue(QStringLiteral("PathToApp"));
    return task;
}

int WriteTaskDone(platform::SqlDatabase& db, qint64 taskId) {
    if (!db.SQLExecute(QStringLiteral("UPDATE Task SET TaskDone = 1 WHERE Id = ?"), {taskId}))
        return db.ErrorCode();
    return 0;
}

QString GetAppName() {
    return QStringLiteral("Marquillo");
}

} // namespace Updater_DB
