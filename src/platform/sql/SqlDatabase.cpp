/*
 * Runs SQL with bound values on one SQLite connection, which can be opened with a key. Connect and
 * CreateDatabaseFile go through Open to OpenOnce, which finishes with a first read to prove that
 * file and key fit. SQLExecute and SQLSelect both use Prepare and Step; a select copies its rows
 * into a RowSet that points back to this connection for its own writes. Failures leave a code and
 * message that the next successful statement clears, so they have to be read first. SqlTransaction
 * objects nest as savepoints and share the depth counter of the connection.
 */
#include "platform/sql/SqlDatabase.h"

#include "platform/sql/RowSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <sqlite3.h>

#include <sys/stat.h>

namespace platform {

namespace {

// The file at `path` as the file system knows it (device and inode); zero
// when there is none.
std::pair<quint64, quint64> IdentityOf(const QString& path) {
    // stat follows symbolic links, so the identity is that of the file a link leads to.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

// Frees a prepared statement when it goes out of scope.
struct StatementGuard {
    sqlite3_stmt* statement;
    ~StatementGuard() { sqlite3_finalize(statement); }
};

// Binds one value at a 1-based index and returns SQLite's result code. An invalid or null QVariant
// becomes NULL, whatever its type.
int BindOne(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return sqlite3_bind_int64(statement, index, static_cast<qint64>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. They live in a local that
        // is gone before the statement runs, so binding them without a copy would leave a dangling
        // pointer.
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QImage: {
        const QByteArray png = RowSet::PictureToPng(value.value<QImage>());
        // A null picture is stored as NULL rather than as a blob of no bytes.
        if (png.isEmpty())
            return sqlite3_bind_null(statement, index);
        return sqlite3_bind_blob64(statement, index, png.constData(),
                                   static_cast<sqlite3_uint64>(png.size()), SQLITE_TRANSIENT);
    }
    // Strings land here, and so do types without a case above, which are stored as the text
    // QVariant converts them to.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(),
                                   static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// Copies the value out of the statement, because SQLite's text and blob pointers are valid only
// until the next step or finalize.
QVariant ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length: this call settles the UTF-8 form, and
        // sqlite3_column_bytes then counts the bytes of that form. Passing the length keeps text
        // after an embedded zero character.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

} // namespace

void DatabaseRecord::PictureColumn(const QString& name, const QImage& picture) {
    const QByteArray png = RowSet::PictureToPng(picture);
    Column(name, png.isEmpty() ? QVariant() : QVariant(png));
}

SqlDatabase::SqlDatabase() = default;

SqlDatabase::~SqlDatabase() {
    Close();
}

// Names cannot be bound as values, so they go into the SQL text in this form. Inner quotes are
// doubled: a"b becomes "a""b", which SQLite reads as one identifier.
QString SqlDatabase::QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void SqlDatabase::SetError(int code, const QString& message) {
    errorCode_ = code;
    errorMessage_ = message;
}

// sqlite3_errmsg tells of the connection's most recent call, so this has to run before another
// SQLite call on it. Without a connection the general text for the code is used.
void SqlDatabase::SetErrorFromDb(int code) {
    SetError(code, db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                       : QString::fromUtf8(sqlite3_errstr(code)));
}

void SqlDatabase::ClearError() {
    SetError(0, QString());
}

// The wait is kept even while nothing is open, and OpenOnce applies it to the next connection.
void SqlDatabase::SetBusyWait(int ms) {
    busyWaitMs_ = ms;
    if (db_)
        sqlite3_busy_timeout(db_, ms);
}

bool SqlDatabase::Connect(const QString& path, const QByteArray& key) {
    return Open(path, key, false);
}

bool SqlDatabase::CreateDatabaseFile(const QString& path, const QByteArray& key) {
    if (QFileInfo::exists(path)) {
        // The refusal also drops the current connection, as a failed Open does, so after false
        // nothing is connected in either case.
        Close();
        SetError(SQLITE_CANTOPEN, QStringLiteral("The database file exists already."));
        return false;
    }
    return Open(path, key, true);
}

bool SqlDatabase::Open(const QString& path, const QByteArray& key, bool create) {
    // The file opened is the one found at the path before and after the
    // opening: a file put in its place meanwhile (a settings import) is
    // opened again, so that StillAtItsPath knows which one this connection
    // reads.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::pair<quint64, quint64> before = IdentityOf(path);
        if (!OpenOnce(path, key, create))
            return false;
        identity_ = IdentityOf(path);
        // When creating, the path had no file before, so `before` is {0, 0} and could not match
        // the new file; one round is enough.
        if (create || identity_ == before)
            break;
    }
    return true;
}

// Looks at the path anew on each call. A file that was removed gives {0, 0} and one that was
// replaced gives another inode, so both answer false.
bool SqlDatabase::StillAtItsPath() const {
    return IsConnected() && IdentityOf(path_) == identity_;
}

bool SqlDatabase::OpenOnce(const QString& path, const QByteArray& key, bool create) {
    Close();
    // Catches a missing path and a directory alike, with a plainer message than SQLite's own.
    if (!create && !QFileInfo(path).isFile()) {
        SetError(SQLITE_CANTOPEN, QStringLiteral("The database file does not exist."));
        return false;
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    // Another instance (a command-line run beside the interface) may hold
    // the database for a moment: wait for it rather than fail as if the file
    // were damaged.
    if (rc == SQLITE_OK)
        rc = sqlite3_busy_timeout(db_, busyWaitMs_);
    // The key has to be set before the first statement touches the file, and the busy wait is set
    // earlier still so that the first read can wait as well.
    if (rc == SQLITE_OK && !key.isEmpty())
        rc = sqlite3_key(db_, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK) {
        // The key is only tried by the first statement that reads the file.
        rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is read before the close. sqlite3_open_v2
        // usually gives a handle even when it fails, which is why it is closed on this path too.
        SetErrorFromDb(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Reached only after the test read succeeded, so `path_` names a file that was really opened.
    path_ = path;
    ClearError();
    return true;
}

void SqlDatabase::Close() {
    if (!db_)
        return;
    // Unfinished work is given up before the handle goes. Calling sqlite3_exec directly leaves the
    // stored error alone, so closing doesn't hide an earlier failure.
    if (InTransaction())
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The v2 form accepts statements that are still open and frees the connection once the last of
    // them is finalized, where sqlite3_close would refuse.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    savepointDepth_ = 0;
}

// Compiles the SQL and binds the values in order. The caller owns the statement and has to
// finalize it; on the failure paths here the statement is already freed and the error set.
sqlite3_stmt* SqlDatabase::Prepare(const QString& sql, const QVariantList& values) {
    if (!db_) {
        SetError(SQLITE_MISUSE, QStringLiteral("The database is not connected."));
        return nullptr;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // The null tail pointer means that text after the first statement is neither compiled nor
    // reported, so one call handles one statement.
    int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &statement,
                                nullptr);
    if (rc != SQLITE_OK) {
        SetErrorFromDb(rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    // SQLite treats a parameter without a value as NULL. Comparing the counts turns a forgotten
    // value into an error instead of a NULL in the data.
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        sqlite3_finalize(statement);
        SetError(SQLITE_RANGE, QStringLiteral("The statement has another number of values."));
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1 and the list counts from 0.
        rc = BindOne(statement, i + 1, values.at(i));
        if (rc != SQLITE_OK) {
            SetErrorFromDb(rc);
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

// The result says whether the step worked and `hasRow` whether there is a row to read; true with
// `hasRow` false means the statement is finished.
bool SqlDatabase::Step(sqlite3_stmt* statement, bool& hasRow) {
    const int rc = sqlite3_step(statement);
    hasRow = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return true;
    SetErrorFromDb(rc);
    return false;
}

bool SqlDatabase::SQLExecute(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* statement = Prepare(sql, values);
    if (!statement)
        return false;
    StatementGuard guard{statement};
    bool hasRow = false;
    do {
        if (!Step(statement, hasRow))
            return false;
    } while (hasRow);
    ClearError();
    return true;
}

// Gives a RowSet even on failure, then without rows or columns. Only the error state tells that
// apart from a query that found nothing.
std::unique_ptr<RowSet> SqlDatabase::SQLSelect(const QString& sql, const QVariantList& values) {
    auto empty = [this] {
        return std::make_unique<RowSet>(this, QString(), QStringList(),
                                        std::vector<std::vector<QVariant>>());
    };
    sqlite3_stmt* statement = Prepare(sql, values);
    if (!statement)
        return empty();
    StatementGuard guard{statement};
    const int columnCount = sqlite3_column_count(statement);
    QStringList columns;
    QString table;
    bool oneTable = columnCount > 0;
    for (int c = 0; c < columnCount; ++c) {
        columns << QString::fromUtf8(sqlite3_column_name(statement, c));
        // The origin is null for an expression. In SELECT Id, count(*) FROM T the names are "T"
        // and "", so the columns count as mixed and the RowSet gets no table, which makes it
        // read-only.
        const char* origin = sqlite3_column_table_name(statement, c);
        const QString name = origin ? QString::fromUtf8(origin) : QString();
        if (c == 0)
            table = name;
        else if (name.compare(table, Qt::CaseInsensitive) != 0)
            oneTable = false;
    }
    std::vector<std::vector<QVariant>> rows;
    bool hasRow = false;
    while (true) {
        // An error partway through discards the rows already read, so a caller never gets a
        // partial result.
        if (!Step(statement, hasRow))
            return empty();
        if (!hasRow)
            break;
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            row.push_back(ColumnValue(statement, c));
        rows.push_back(std::move(row));
    }
    ClearError();
    return std::make_unique<RowSet>(this, oneTable ? table : QString(), columns, std::move(rows));
}

bool SqlDatabase::InsertRecord(const QString& table, const DatabaseRecord& record) {
    QStringList names;
    QStringList marks;
    QVariantList values;
    // One pass fills the three lists, which keeps names, marks and values in step: Name and Age
    // give ("Name","Age") VALUES (?,?).
    for (const auto& [name, value] : record.Columns()) {
        names << QuoteIdentifier(name);
        marks << QStringLiteral("?");
        values << value;
    }
    // SQLite doesn't accept an empty column list, so a record without columns needs the DEFAULT
    // VALUES form.
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QuoteIdentifier(table), names.join(QLatin1Char(',')),
                       marks.join(QLatin1Char(',')));
    return SQLExecute(sql, values);
}

// Asks SQLite rather than a flag of our own, so a transaction begun by plain SQL, or one SQLite
// rolled back by itself after an error, is seen correctly.
bool SqlDatabase::InTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

// Without an open transaction this succeeds and does nothing, where a bare COMMIT would be an
// error. COMMIT also ends the savepoints inside the transaction, hence the depth of 0.
bool SqlDatabase::Commit() {
    if (!InTransaction()) {
        ClearError();
        return true;
    }
    savepointDepth_ = 0;
    return SQLExecute(QStringLiteral("COMMIT"));
}

bool SqlDatabase::Rollback() {
    if (!InTransaction()) {
        ClearError();
        return true;
    }
    savepointDepth_ = 0;
    return SQLExecute(QStringLiteral("ROLLBACK"));
}

qint64 SqlDatabase::LastRowID() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// Ignores case as SQLite does for table names, and doesn't count views. After a failed query the
// answer is false with the error still set.
bool SqlDatabase::HasTable(const QString& table) {
    auto rows = SQLSelect(
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
        {table});
    return !Error() && rows->RowCount() > 0;
}

namespace {

// The first lines of a check's report, one problem a line.
QString Problems(RowSet& rows) {
    constexpr int kShown = 5;
    QStringList lines;
    // Moves the cursor of the caller's RowSet, reading at most five rows from where it stands.
    for (; !rows.AfterLastRow() && lines.size() < kShown; rows.MoveNext())
        lines << rows.StringValue(1);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

bool SqlDatabase::CheckIntegrity() {
    // SQLCipher 4.2 and later check every page's code here and list each
    // page that fails; earlier versions know no such pragma and answer
    // nothing, and check each page's code as it is read below.
    auto pages = SQLSelect(QStringLiteral("PRAGMA cipher_integrity_check"));
    if (Error())
        return false;
    if (!pages->AfterLastRow()) {
        SetError(SQLITE_CORRUPT, Problems(*pages));
        return false;
    }
    auto structure = SQLSelect(QStringLiteral("PRAGMA integrity_check"));
    if (Error())
        return false;
    // This one always answers in rows: a sound database gives the single row "ok", so no rows,
    // several rows or another text count as damage.
    if (structure->RowCount() != 1 || structure->StringValue(1) != QLatin1String("ok")) {
        SetError(SQLITE_CORRUPT, structure->AfterLastRow()
                                     ? QStringLiteral("The integrity check gave no answer.")
                                     : Problems(*structure));
        return false;
    }
    return true;
}

bool SqlDatabase::HasColumn(const QString& table, const QString& column) {
    auto rows = SQLSelect(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table)));
    for (; !rows->AfterLastRow(); rows->MoveNext()) {
        if (rows->StringValue(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Transactions ---------------------------------------------------------------

SqlTransaction::SqlTransaction(SqlDatabase& db) : db_(db) {
    if (!db_.IsConnected())
        return;
    // Inside a running transaction BEGIN would fail, so a savepoint is set instead. The first
    // nested object gets mq_1 and one inside it mq_2. Since the depth counts down again as they
    // end, they have to end in reverse order, as nested scopes do.
    if (db_.InTransaction()) {
        savepoint_ = QStringLiteral("mq_%1").arg(++db_.savepointDepth_);
        open_ = db_.SQLExecute(QStringLiteral("SAVEPOINT ") + savepoint_);
        if (!open_)
            --db_.savepointDepth_;
    } else {
        db_.savepointDepth_ = 0;
        // IMMEDIATE takes the write lock at once, waiting for it as long as
        // the busy timeout allows. A deferred transaction that reads first
        // and writes later cannot wait: when two connections both read and
        // then both want to write, one of them fails at once with "database
        // is locked", whatever the timeout. Every transaction here is made to
        // write, so none is deferred.
        open_ = db_.SQLExecute(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

// Leaving the scope without Commit, by an early return or an exception, undoes the work. After
// Commit, `open_` is false and this does nothing.
SqlTransaction::~SqlTransaction() {
    Rollback();
}

bool SqlTransaction::Commit() {
    if (!open_)
        return false;
    open_ = false;
    if (savepoint_.isEmpty())
        return db_.SQLExecute(QStringLiteral("COMMIT"));
    --db_.savepointDepth_;
    // Releasing a savepoint only hands its changes to the surrounding transaction; they reach the
    // file when the outermost one commits, and are lost if that one rolls back.
    return db_.SQLExecute(QStringLiteral("RELEASE ") + savepoint_);
}

void SqlTransaction::Rollback() {
    if (!open_)
        return;
    open_ = false;
    // The error that made the caller give up stays the one reported.
    const int code = db_.errorCode_;
    const QString message = db_.errorMessage_;
    if (savepoint_.isEmpty()) {
        db_.SQLExecute(QStringLiteral("ROLLBACK"));
    } else {
        --db_.savepointDepth_;
        // ROLLBACK TO undoes the changes but leaves the savepoint in place, so the RELEASE after
        // it is needed to remove it.
        db_.SQLExecute(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.SQLExecute(QStringLiteral("RELEASE ") + savepoint_);
    }
    // The statements above replaced the stored error, and a successful one cleared it, so the
    // saved one is put back last.
    db_.SetError(code, message);
}

} // namespace platform
