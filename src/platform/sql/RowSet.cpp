/*
 * Keeps a query's rows in memory with a cursor, converts their values to plain types and writes
 * changes back through the connection. Setters change the row in memory at once and note its
 * position in `edited_`; Update turns those positions into one UPDATE, so the order is Edit,
 * setters, Update. The connection is a borrowed pointer and has to outlive any Update or
 * DeleteRecord call.
 */
#include "platform/sql/RowSet.h"

#include "platform/sql/SqlDatabase.h"

#include <QBuffer>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// The number at the start of a text, as SQLite reads a text as a number: 0
// when the text does not start with one.
double LeadingNumber(const QString& text) {
    // strtod stops at the first character that doesn't fit: "12abc" gives 12, while "abc" leaves
    // `end` at the start and gives 0.
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    return end == bytes.constData() ? 0.0 : value;
}

qint64 ClampToInteger(double value) {
    // strtod also reads texts such as "nan" and "inf", so such values can arrive here. Casting NaN
    // or an out-of-range double to qint64 is undefined behaviour, hence the tests before the cast.
    if (std::isnan(value))
        return 0;
    // The bound lies a little below 2^63 (about 9.223e18), so 9.21e18 already becomes the largest
    // qint64. Values within the bounds lose their fraction: -2.7 gives -2.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace

RowSet::RowSet(SqlDatabase* db, QString table, QStringList columns,
               std::vector<std::vector<QVariant>> rows)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)), rows_(std::move(rows)) {}

// Stops one past the last row, the state AfterLastRow tests for. Edit mode ends with the move, but
// values already set stay changed in memory though they were not written.
void RowSet::MoveNext() {
    if (current_ < rows_.size())
        ++current_;
    editing_ = false;
    edited_.clear();
}

QString RowSet::FieldName(int position) const {
    if (position < 1 || position > columns_.size())
        return QString();
    return columns_.at(position - 1);
}

// With duplicate column names, as a join can give, the first one is found.
int RowSet::FieldPosition(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QVariant RowSet::Value(int position) const {
    if (AfterLastRow() || position < 1 || position > columns_.size())
        return QVariant();
    return rows_[current_][static_cast<size_t>(position - 1)];
}

// An unknown name becomes position 0, which the positional overload answers with a null QVariant.
QVariant RowSet::Value(const QString& name) const {
    return Value(FieldPosition(name));
}

qint64 RowSet::AsInteger(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return value.toLongLong();
    case QMetaType::Double:
        return ClampToInteger(value.toDouble());
    case QMetaType::QString:
        return ClampToInteger(LeadingNumber(value.toString()));
    default:
        return 0;
    }
}

double RowSet::AsDouble(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return LeadingNumber(value.toString());
    default:
        return 0.0;
    }
}

// Booleans are found in the database as numbers (1, 0) and as the texts
// "true" and "false"; all of them read back, and NULL reads as False.
bool RowSet::AsBoolean(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        // "false" needs no case of its own: it has no leading number, so it reads as 0. A text
        // such as "2" is True.
        return LeadingNumber(text) != 0.0;
    }
    default:
        return false;
    }
}

QString RowSet::AsString(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough to read back the same double, at the price of 0.1
        // showing as "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QString:
        return value.toString();
    default:
        return QString();
    }
}

QImage RowSet::AsPicture(const QVariant& value) {
    if (value.typeId() != QMetaType::QByteArray)
        return QImage();
    const QByteArray data = value.toByteArray();
    if (data.isEmpty())
        return QImage();
    return QImage::fromData(data);
}

// An empty result stands for a null picture and for a failed encoding alike.
QByteArray RowSet::PictureToPng(const QImage& picture) {
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

void RowSet::Edit() {
    editing_ = !AfterLastRow();
    edited_.clear();
}

bool RowSet::SetValue(int position, const QVariant& value) {
    if (!editing_ || position < 1 || position > columns_.size())
        return false;
    // A picture is stored as PNG bytes, the form a blob column has when read, so AsPicture can
    // read it back before and after Update.
    rows_[current_][static_cast<size_t>(position - 1)] =
        value.typeId() == QMetaType::QImage ? QVariant(PictureToPng(value.value<QImage>())) : value;
    edited_.insert(position);
    return true;
}

bool RowSet::SetValue(const QString& name, const QVariant& value) {
    return SetValue(FieldPosition(name), value);
}

bool RowSet::SetPicture(const QString& name, const QImage& picture) {
    const QByteArray png = PictureToPng(picture);
    return SetValue(name, png.isEmpty() ? QVariant() : QVariant(png));
}

// The table name is empty when the query's columns didn't come from one table, as SQLSelect
// determines.
bool RowSet::CanWrite() {
    if (AfterLastRow() || table_.isEmpty() || !HasField(QStringLiteral("Id"))) {
        if (db_)
            db_->SetError(21, QStringLiteral("This row cannot be written back."));
        return false;
    }
    return db_ != nullptr;
}

bool RowSet::Update() {
    if (!editing_ || !CanWrite())
        return false;
    // Edit mode ends here whatever the write gives; a caller that wants to try again starts with
    // Edit.
    editing_ = false;
    if (edited_.empty())
        return true;
    QStringList assignments;
    QVariantList values;
    // Names and values are collected in the same loop, so each mark meets its own value, and the
    // Id comes last. With "Name" and "City" changed, the statement is UPDATE "T" SET
    // "Name"=?,"City"=? WHERE Id=? with three values.
    for (int position : edited_) {
        assignments << SqlDatabase::QuoteIdentifier(columns_.at(position - 1)) +
                           QStringLiteral("=?");
        values << rows_[current_][static_cast<size_t>(position - 1)];
    }
    values << Value(QStringLiteral("Id"));
    edited_.clear();
    return db_->SQLExecute(
        QStringLiteral("UPDATE %1 SET %2 WHERE Id=?")
            .arg(SqlDatabase::QuoteIdentifier(table_), assignments.join(QLatin1Char(','))),
        values);
}

// The row stays in memory and the cursor doesn't move, so RowCount is unchanged and a loop still
// calls MoveNext.
bool RowSet::DeleteRecord() {
    if (!CanWrite())
        return false;
    return db_->SQLExecute(
        QStringLiteral("DELETE FROM %1 WHERE Id=?").arg(SqlDatabase::QuoteIdentifier(table_)),
        {Value(QStringLiteral("Id"))});
}

} // namespace platform
