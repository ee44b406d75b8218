#include "storage/DB_Upgrade.h"

#include "storage/DB.h"

#include "core/AppPrefs.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QRegularExpression>

namespace DB::Upgrade {

namespace {

const QString kMissingPrefsRow = QStringLiteral("The preferences row of the database is missing.");

} // namespace

bool Fail(platform::SqlDatabase& db) {
    CurrentApp().ShowMessage(db.Error() ? db.ErrorMessage()
                                        : QStringLiteral("The database could not be upgraded."));
    return false;
}

bool RunStep(qint64 number, const StepBody& body) {
    platform::SqlDatabase& db = *CurrentApp().ZRDB;
    const std::optional<qint64> version = GetCurrentVersion(db);
    if (!version)
        return false;
    if (*version >= number)
        return true;
    platform::SqlTransaction transaction(db);
    if (!transaction.IsOpen())
        return Fail(db);
    AddedColumns added;
    if (!body(db, added))
        return false;
    if (!UpdateVersionNumber(db, number))
        return false;
    if (!transaction.Commit())
        return Fail(db);
    return true;
}

bool AddColumns(platform::SqlDatabase& db, const QStringList& statements, AddedColumns& added) {
    static const QRegularExpression form(
        QStringLiteral("^alter table (\\w+) add column\\s+(\\w+)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : statements) {
        const QRegularExpressionMatch match = form.match(statement);
        Q_ASSERT(match.hasMatch());
        const QString table = match.captured(1);
        const QString column = match.captured(2);
        if (db.HasColumn(table, column))
            continue;
        if (!db.SQLExecute(statement))
            return Fail(db);
        added.insert(column);
    }
    return true;
}

bool CreateTable(platform::SqlDatabase& db, const QString& table, const QString& statement) {
    if (db.HasTable(table))
        return true;
    return db.SQLExecute(statement) || Fail(db);
}

// Row Id 1 of Prefs, or null after the message.
static std::unique_ptr<platform::RowSet> SelectPrefsRow(platform::SqlDatabase& db) {
    auto rows = db.SQLSelect(QStringLiteral("select * from Prefs where Id =1"));
    if (db.Error()) {
        Fail(db);
        return nullptr;
    }
    if (rows->RowCount() < 1) {
        CurrentApp().ShowMessage(kMissingPrefsRow);
        return nullptr;
    }
    return rows;
}

bool CheckPrefsRow(platform::SqlDatabase& db) {
    return SelectPrefsRow(db) != nullptr;
}

bool SetStartingValues(platform::SqlDatabase& db, const std::vector<StartingValue>& values,
                       const AddedColumns& added) {
    auto rows = SelectPrefsRow(db);
    if (!rows)
        return false;
    rows->Edit();
    for (const StartingValue& start : values) {
        const QString column = QString::fromLatin1(start.column);
        if (!added.contains(column))
            continue;
        // Positions are part of the stored format: a column found elsewhere
        // means a row this program does not understand.
        if (start.position > 0 &&
            rows->FieldName(start.position).compare(column, Qt::CaseInsensitive) != 0) {
            CurrentApp().ShowMessage(
                QStringLiteral("The preferences row of the database has an unknown layout."));
            return false;
        }
        rows->SetValue(column, start.value);
    }
    return rows->Update() || Fail(db);
}

} // namespace DB::Upgrade
