#pragma once

// The procedure every upgrade step follows, and the helpers its steps share.
//
// A step numbered N runs only while the stored version is below N. Its work
// and the recording of N form one transaction: when any statement fails, the
// step shows the database's message, rolls everything back, records nothing
// and reports failure, which stops the start. A version that cannot be read
// is a failure as well; no step ever runs on a guessed version.
//
// Columns are only appended to Prefs, so their positions follow from the
// order of the statements, which run exactly as they stand. A column that
// exists already (a database whose version was not recorded by an older
// program) is not added again, and only columns added by this run receive
// their starting values, so that stored preferences are never overwritten.
//
// A step keeps its own SQL, frozen as it was at its version: it never goes
// through the model's code of today, so that a later change of the model
// cannot change what an old upgrade does.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class MessageSink;
struct ProgramState;

namespace platform {
class SqlDatabase;
}

namespace DB::Upgrade {

// The columns a step added in this run.
using AddedColumns = QSet<QString>;

// What a step works with: the database, where its messages go, and the
// columns it added so far.
struct Step {
    platform::SqlDatabase& db;
    MessageSink& messages;
    AddedColumns added;
};

// The work of a step; false after it has reported its message.
using StepBody = std::function<bool(Step&)>;

// Runs step `number` with its body on state.ZRDB inside one transaction with
// the version record. True when the step was done or had nothing to do.
bool RunStep(ProgramState& state, qint64 number, const StepBody& body);

// Runs "alter table T add column C type" statements in order, skipping a
// column that exists already.
bool AddColumns(Step& step, const QStringList& statements);

// Creates a table unless it exists.
bool CreateTable(Step& step, const QString& table, const QString& statement);

// A starting value for a column of the preferences row. The position, where
// given (above 0), must be where that column stands in the row.
struct StartingValue {
    int position;
    const char* column;
    QVariant value;
};

// Writes the starting values of the columns added in this run into row Id 1
// of Prefs. A missing row, or a column that is not at its position, is a
// failure.
bool SetStartingValues(Step& step, const std::vector<StartingValue>& values);

// Checks that row Id 1 of Prefs can be read.
bool CheckPrefsRow(Step& step);

// Reports the database's error message and returns false.
bool Fail(Step& step);

} // namespace DB::Upgrade
