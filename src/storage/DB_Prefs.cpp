/*
 * Moves the preferences between the one Prefs row with Id 1 and the program state, driven by the
 * entries of PrefsTable. A load selects the row, looks up each entry's column, converts it by the
 * entry's kind and assigns it. A save runs the other way inside one transaction: select, insert
 * the row if it is gone, edit, set each column, update, commit. Both directions skip entries whose
 * group of columns an older table doesn't have yet.
 */
#include "storage/DB_Prefs.h"

#include "common/General_Utilities.h"
#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <cmath>
#include <optional>

namespace {

// The star keeps the table's own column order, which entries addressed by position depend on.
const QString kSelectPrefs = QStringLiteral("select * from Prefs where Id =1");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

using PrefsTable::Entry;
using PrefsTable::Kind;

bool IsText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// Text and doubles both go through NumberFromText so that fractions are cut: QVariant would round
// 2.7 to 3, here it gives 2.
qint64 IntegerFromColumn(const QVariant& column) {
    if (column.isNull()) {
        return 0;
    }
    if (IsText(column)) {
        return PrefsRow::NumberFromText(column);
    }
    if (column.typeId() == QMetaType::Double) {
        return PrefsRow::NumberFromText(column);
    }
    return column.toLongLong();
}

QDateTime DateFromColumn(const QVariant& column) {
    if (column.isNull()) {
        return {};
    }
    if (column.typeId() == QMetaType::QDateTime) {
        return column.toDateTime();
    }
    return PrefsRow::DateFromText(column.toString());
}

// The row's value of the entry's column, or nothing when the row lacks it.
std::optional<QVariant> ColumnOf(const platform::RowSet& row, const Entry& entry) {
    // An entry applies only to a row of at least minColumns columns: one that needs 25 is skipped
    // on a table of 24, even if a column happens to match. Positions count from 1, so the last
    // valid one equals FieldCount().
    if (row.FieldCount() < entry.minColumns) {
        return std::nullopt;
    }
    if (entry.byName) {
        const QString name = QLatin1String(entry.column);
        return row.HasField(name) ? std::optional(row.Value(name)) : std::nullopt;
    }
    return entry.position <= row.FieldCount() ? std::optional(row.Value(entry.position))
                                              : std::nullopt;
}

// Sets the entry's column in the edited row; false when the row lacks it.
bool SetColumn(platform::RowSet& row, const Entry& entry, const QVariant& value) {
    // Unlike the load, a column absent from a row that is wide enough is reported as false, and
    // this makes the whole save fail.
    if (row.FieldCount() < entry.minColumns) {
        return true; // the group is not in this row: skipped, as the load skips it
    }
    return entry.byName ? row.SetValue(QLatin1String(entry.column), value)
                        : row.SetValue(entry.position, value);
}

// Null means the select failed and its message has been shown. A result without rows is not null,
// so callers must check RowCount() themselves.
std::unique_ptr<platform::RowSet> SelectPrefs(ProgramState& state) {
    auto row = state.ZRDB->SQLSelect(kSelectPrefs);
    if (state.ZRDB->Error()) {
        state.ShowMessage(state.ZRDB->ErrorMessage());
        return nullptr;
    }
    return row;
}

} // namespace

namespace PrefsRow {

bool BooleanFromColumn(const QVariant& column) {
    if (column.isNull()) {
        return false;
    }
    // Flags can be stored as words or numbers: creation inserts both 'true' and '1'. " TRUE " and
    // "0.5" give true, "yes" gives false.
    if (IsText(column)) {
        const QString text = column.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        bool number = false;
        const double value = text.toDouble(&number);
        return number && value != 0;
    }
    return column.toDouble() != 0;
}

qint64 NumberFromText(const QVariant& column) {
    if (column.isNull()) {
        return 0;
    }
    bool ok = false;
    const double value = column.toString().trimmed().toDouble(&ok);
    // The bound lies just below 2^63, about 9.22e18, because converting a larger double to qint64
    // is undefined. "12.9" gives 12 and "-3.7" gives -3; text that isn't wholly a number, or is
    // too large, goes to LeadingInteger.
    if (ok && std::isfinite(value) && std::fabs(value) < 9.2e18) {
        return static_cast<qint64>(std::trunc(value));
    }
    return NumberText::LeadingInteger(column.toString().trimmed());
}

// Tries the form that DateColumn writes first, then ISO 8601, as in "2024-03-05T07:08:09".
QDateTime DateFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    QDateTime date = QDateTime::fromString(trimmed, kDateFormat);
    if (!date.isValid()) {
        date = QDateTime::fromString(trimmed, Qt::ISODate);
    }
    return date;
}

QVariant DateColumn(const QDateTime& date) {
    return date.isValid() ? QVariant(date.toString(kDateFormat)) : QVariant();
}

// The inverse of LoadValue. Flags are written as 1 or 0, whatever form the row held before; kinds
// without a case are stored as PrefsTable returns them.
QVariant StoredValue(const Prefs& prefs, const Entry& entry) {
    const QVariant value = PrefsTable::get(prefs, entry);
    switch (entry.kind) {
    case Kind::Date:
        return DateColumn(value.toDateTime());
    case Kind::ColourText:
        return General_Utilities::ColorToString(value.value<QColor>());
    case Kind::Boolean:
        return value.toBool() ? qint64(1) : qint64(0);
    default:
        return value;
    }
}

void LoadValue(Prefs& prefs, const Entry& entry, const QVariant& column) {
    QVariant value;
    switch (entry.kind) {
    case Kind::Text:
        value = column.isNull() ? QString() : column.toString();
        break;
    case Kind::Integer:
        value = IntegerFromColumn(column);
        break;
    case Kind::Real:
        value = column.isNull() ? 0.0 : column.toDouble();
        break;
    case Kind::Boolean:
        value = BooleanFromColumn(column);
        break;
    case Kind::Date:
        value = DateFromColumn(column);
        break;
    case Kind::NumberText:
        value = NumberFromText(column);
        break;
    case Kind::ColourText:
        // NULL reaches StringToColor as empty text.
        value = General_Utilities::StringToColor(column.toString());
        break;
    }
    PrefsTable::set(prefs, entry, value);
}

} // namespace PrefsRow

namespace DB {

bool Pref_DBToApp(ProgramState& app) {
    if (!app.ZRDB) {
        return false;
    }
    const auto row = SelectPrefs(app);
    if (!row) {
        return false;
    }
    // Checked before the first assignment, so a missing row leaves the preferences untouched.
    if (row->RowCount() == 0) {
        app.ShowMessage(QStringLiteral("The preferences are missing from the database; the "
                                       "default preferences are used."));
        return false;
    }
    for (const Entry* e = PrefsTable::begin(); e != PrefsTable::end(); ++e) {
        if (const auto column = ColumnOf(*row, *e)) {
            PrefsRow::LoadValue(app, *e, *column);
        }
    }
    return true;
}

bool Pref_AppToDB(ProgramState& app) {
    if (!app.ZRDB) {
        return false;
    }
    platform::SqlDatabase& db = *app.ZRDB;
    // Opened before the select, so that a re-created row and its values are committed together or
    // not at all.
    platform::SqlTransaction transaction(db);
    auto row = SelectPrefs(app);
    if (!row) {
        return false;
    }
    if (row->RowCount() == 0) {
        // The row that creation inserts is gone: put it back, then write it.
        if (!db.SQLExecute(QStringLiteral("insert into Prefs (Id) values (1)")) ||
            !(row = SelectPrefs(app)) || row->RowCount() == 0) {
            app.ShowMessage(db.ErrorMessage());
            return false;
        }
    }
    row->Edit();
    for (const Entry* e = PrefsTable::begin(); e != PrefsTable::end(); ++e) {
        // Leaving here skips both Update and Commit, so columns already set are not saved.
        if (!SetColumn(*row, *e, PrefsRow::StoredValue(app, *e))) {
            app.ShowMessage(QStringLiteral("The preferences could not be saved: the database "
                                           "has no column %1.")
                                .arg(QLatin1String(e->column)));
            return false;
        }
    }
    if (!row->Update() || !transaction.Commit()) {
        // Taken before the rollback, which uses the same connection and could replace the error
        // text.
        const QString message = db.ErrorMessage();
        transaction.Rollback();
        app.ShowMessage(message);
        return false;
    }
    return true;
}

} // namespace DB
