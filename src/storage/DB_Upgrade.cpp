/*
 * Runs a numbered upgrade step at most once and supplies the helpers from which step bodies are
 * built. RunStep wraps the body and the new version number in one transaction, so both are
 * committed together. Within a body, AddColumns notes in step.added what it really added, and
 * SetStartingValues fills only those columns, which keeps values already stored. The helpers
 * report their own failures to the step's message sink and return false, so a body only has to
 * pass the false on.
 */
#include "storage/DB_Upgrade.h"

#include "storage/DB.h"

#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QRegularExpression>

namespace DB::Upgrade {

namespace {

const QString kMissingPrefsRow = QStringLiteral("The preferences row of the database is missing.");

} // namespace

// Always returns false, so that a caller can end with "|| Fail(step)". The general text covers
// failures for which the connection holds no error.
bool Fail(Step& step) {
    step.messages.ShowMessage(step.db.Error()
                                  ? step.db.ErrorMessage()
                                  : QStringLiteral("The database could not be upgraded."));
    return false;
}

bool RunStep(ProgramState& state, qint64 number, const StepBody& body) {
    Step step{*state.ZRDB, state.messages(), {}};
    const std::optional<qint64> version = GetCurrentVersion(step.db, step.messages);
    if (!version)
        return false;
    // This first look needs no transaction, so finished steps cost one read: at version 120, step
    // 95 returns here.
    if (*version >= number)
        return true;
    platform::SqlTransaction transaction(step.db);
    if (!transaction.IsOpen())
        return Fail(step);
    // Another start may have done the step while this one waited for the
    // write lock: read once more under the lock, so that no step runs twice.
    const std::optional<qint64> locked = GetCurrentVersion(step.db, step.messages);
    if (!locked)
        return false;
    if (*locked >= number)
        return transaction.Commit() || Fail(step);
    if (!body(step))
        return false;
    // Written only after the body has succeeded, so a failed step is not marked as done and is
    // tried again.
    if (!UpdateVersionNumber(step.db, step.messages, number))
        return false;
    if (!transaction.Commit())
        return Fail(step);
    return true;
}

bool AddColumns(Step& step, const QStringList& statements) {
    // Takes table and column out of the statement: "alter table Prefs add column  AutoUpdate
    // boolean" gives Prefs and AutoUpdate. Several blanks before the column name are accepted, but
    // a type must follow it.
    static const QRegularExpression form(
        QStringLiteral("^alter table (\\w+) add column\\s+(\\w+)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : statements) {
        const QRegularExpressionMatch match = form.match(statement);
        Q_ASSERT(match.hasMatch());
        const QString table = match.captured(1);
        const QString column = match.captured(2);
        if (step.db.HasColumn(table, column))
            continue;
        if (!step.db.SQLExecute(statement))
            return Fail(step);
        step.added.insert(column);
    }
    return true;
}

bool CreateTable(Step& step, const QString& table, const QString& statement) {
    if (step.db.HasTable(table))
        return true;
    return step.db.SQLExecute(statement) || Fail(step);
}

// Row Id 1 of Prefs, or null after the message.
static std::unique_ptr<platform::RowSet> SelectPrefsRow(Step& step) {
    auto rows = step.db.SQLSelect(QStringLiteral("select * from Prefs where Id =1"));
    if (step.db.Error()) {
        Fail(step);
        return nullptr;
    }
    if (rows->RowCount() < 1) {
        step.messages.ShowMessage(kMissingPrefsRow);
        return nullptr;
    }
    return rows;
}

bool CheckPrefsRow(Step& step) {
    return SelectPrefsRow(step) != nullptr;
}

// A position of 0 turns the layout check off, and the column is then found by name alone, as steps
// 300 to 400 do.
bool SetStartingValues(Step& step, const std::vector<StartingValue>& values) {
    auto rows = SelectPrefsRow(step);
    if (!rows)
        return false;
    rows->Edit();
    for (const StartingValue& start : values) {
        const QString column = QString::fromLatin1(start.column);
        // This match respects letter case, so the name must be spelled as in the column's
        // statement.
        if (!step.added.contains(column))
            continue;
        // Positions are part of the stored format: a column found elsewhere
        // means a row this program does not understand.
        if (start.position > 0 &&
            rows->FieldName(start.position).compare(column, Qt::CaseInsensitive) != 0) {
            step.messages.ShowMessage(
                QStringLiteral("The preferences row of the database has an unknown layout."));
            return false;
        }
        rows->SetValue(column, start.value);
    }
    return rows->Update() || Fail(step);
}

} // namespace DB::Upgrade
