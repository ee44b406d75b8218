#pragma once

// The load and save of the preferences between the Prefs row (Id 1) of the
// application database (state.ZRDB) and the Pref_ members of the program
// state; messages go to the state's sink. Which member goes to which column is PrefsTable.h's list;
// this file only moves the values and converts them.
//
// Robustness beyond the bare copy: a column that the row lacks is skipped (an
// older or partly upgraded database), the save checks every step and rolls
// back on failure, and a missing row is re-created by the save rather than
// silently not written.

#include "common/PrefsTable.h"

#include <QDateTime>
#include <QVariant>

struct Prefs;
struct ProgramState;

namespace DB {

// Loads the row into the state's preferences. False (after the database's
// message) when the row cannot be read; the preferences then keep their
// values.
bool Pref_DBToApp(ProgramState& state);

// Writes the state's stored preferences into the row and commits. Does
// nothing without a database connection. False (after the message) when the
// row was not written; the row then stays as it was.
bool Pref_AppToDB(ProgramState& state);

} // namespace DB

namespace PrefsRow {

// A date column's text form ("yyyy-MM-dd HH:mm:ss", or ISO 8601) read back;
// invalid when the text is no date.
QDateTime DateFromText(const QString& text);
// What a date column holds for the date: its text form, NULL when invalid.
QVariant DateColumn(const QDateTime& date);

// The value a column holds for the entry's preference.
QVariant StoredValue(const Prefs& prefs, const PrefsTable::Entry& entry);

// Assigns the preference from a column's value. NULL loads as empty text, 0,
// false or an absent date.
void LoadValue(Prefs& prefs, const PrefsTable::Entry& entry, const QVariant& column);

// Reading of a Boolean column: a non-zero number and the text "true" (any
// case) are true; 0, "false", NULL and other texts that are no non-zero
// number are false.
bool BooleanFromColumn(const QVariant& column);

// Reading of a number kept as text: the decimal number, cut toward zero;
// empty or unreadable text gives 0.
qint64 NumberFromText(const QVariant& column);

} // namespace PrefsRow
