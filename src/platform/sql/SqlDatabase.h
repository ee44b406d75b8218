#pragma once

// A connection to an encrypted SQLite database (SQLCipher), giving the database
// code what it needs: connect or create with a key, execute, select into a row
// set, insert a record built column by column, transactions, and the error
// state of the last operation.
//
// Every value travels as a bound parameter: statements never carry data in
// their text. The key is handed to the library as bytes and is kept nowhere
// else; it is never logged or put into an error message.
//
// Values are QVariant: a null QVariant is SQL NULL; integers (and Booleans, as
// 1 or 0) are 64-bit integers; doubles; text; QByteArray is a blob; a QImage
// is stored as PNG data.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class QImage;
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class RowSet;

// A record built column by column for SqlDatabase::InsertRecord.
class DatabaseRecord {
public:
    void Column(const QString& name, const QVariant& value) { columns_.emplace_back(name, value); }
    void IntegerColumn(const QString& name, qint64 value) { Column(name, value); }
    void DoubleColumn(const QString& name, double value) { Column(name, value); }
    void BooleanColumn(const QString& name, bool value) { Column(name, value); }
    void StringColumn(const QString& name, const QString& value) { Column(name, value); }
    // The picture as PNG data; a null picture is stored as NULL.
    void PictureColumn(const QString& name, const QImage& picture);

    const std::vector<std::pair<QString, QVariant>>& Columns() const { return columns_; }

private:
    std::vector<std::pair<QString, QVariant>> columns_;
};

class SqlDatabase {
public:
    SqlDatabase();
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // How long a statement waits for another connection (another instance of
    // the program) that holds the database, before it reports it busy.
    static constexpr int kBusyTimeoutMs = 5000;

    // Sets how long this connection's statements, and the reading of its
    // next Connect, wait for a database another connection holds
    // (kBusyTimeoutMs until set).
    void SetBusyWait(int ms);
    int BusyWait() const { return busyWaitMs_; }

    // Opens an existing database file with the key and reads from it at once,
    // since a wrong key (or a damaged file, or a file that is no database)
    // shows only at the first statement. False, with the error set, when the
    // file is missing or cannot be read with that key; the file is not changed.
    // A database that another connection holds is waited for (BusyWait()).
    bool Connect(const QString& path, const QByteArray& key);

    // Creates a new database file encrypted with the key and connects to it.
    // Refuses (false) when the file exists already.
    bool CreateDatabaseFile(const QString& path, const QByteArray& key);

    // Closes the connection; an open transaction is rolled back.
    void Close();
    bool IsConnected() const { return db_ != nullptr; }
    QString DatabaseFile() const { return path_; }
    // False when the file this connection reads is no longer the one at
    // its path: another program moved it away or put another in its place
    // (a settings import), and what is written through it is lost.
    bool StillAtItsPath() const;

    // Runs one statement that returns no rows, with its values bound in order.
    bool SQLExecute(const QString& sql, const QVariantList& values = {});

    // Runs a query and returns all its rows. Always returns a row set; when the
    // query fails it is empty and Error() is set.
    std::unique_ptr<RowSet> SQLSelect(const QString& sql, const QVariantList& values = {});

    // Inserts one row into the table from the record's columns.
    bool InsertRecord(const QString& table, const DatabaseRecord& record);

    // Transactions. Begin opens one (a savepoint when one is open already);
    // Commit and Rollback end the outermost one and do nothing when none is
    // open. SqlTransaction below is the usual way to use them.
    bool InTransaction() const;
    bool Commit();
    bool Rollback();

    // The error state of the last operation.
    bool Error() const { return errorCode_ != 0; }
    int ErrorCode() const { return errorCode_; }
    QString ErrorMessage() const { return errorMessage_; }
    // The last operation failed because another connection held the
    // database past the wait (SQLite's BUSY, primary code).
    bool Busy() const { return (errorCode_ & 0xff) == 5; }

    // The rowid of the last row inserted on this connection.
    qint64 LastRowID() const;

    // Reads every page and checks the whole file: each page's authentication
    // code (a page changed by anyone without the key fails) and the
    // database's structure. False, with the first problem as the error, when
    // anything is wrong.
    bool CheckIntegrity();

    // True when the table has a column of that name (ignoring case).
    bool HasColumn(const QString& table, const QString& column);
    bool HasTable(const QString& table);

    // Quotes a name as an SQL identifier.
    static QString QuoteIdentifier(const QString& name);

private:
    friend class SqlTransaction;
    friend class RowSet;

    bool Open(const QString& path, const QByteArray& key, bool create);
    bool OpenOnce(const QString& path, const QByteArray& key, bool create);
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& values);
    bool Step(sqlite3_stmt* statement, bool& hasRow);
    void SetError(int code, const QString& message);
    void SetErrorFromDb(int code);
    void ClearError();

    sqlite3* db_ = nullptr;
    int busyWaitMs_ = kBusyTimeoutMs;
    QString path_;
    std::pair<quint64, quint64> identity_; // the file's device and inode
    int errorCode_ = 0;
    QString errorMessage_;
    int savepointDepth_ = 0;
};

// One atomic piece of work: a transaction, or a savepoint inside one. The
// transaction holds the database's write lock from its start (BEGIN
// IMMEDIATE), so that what it reads stays true until it commits. Unless
// Commit() is called, the destructor rolls the work back, so an early return
// or an exception leaves nothing half done and no transaction open.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // False when the transaction could not be opened.
    bool IsOpen() const { return open_; }
    bool Commit();
    void Rollback();

private:
    SqlDatabase& db_;
    QString savepoint_;
    bool open_ = false;
};

} // namespace platform
