#pragma once

// The rows returned by a query, read in full when the query runs, with a
// cursor over them. Fields are reached by 1-based position or by name (names
// compare ignoring case, as SQL does). A NULL field reads as empty: 0, 0.0,
// False, empty text or a null picture.
//
// Editing: Edit() puts the current row in edit mode, Set...() change its
// fields, Update() writes the changed fields back into the row's table by the
// row's Id, with bound values. DeleteRecord() deletes the current row. Both
// need a query of one table whose rows carry their Id column.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <set>
#include <vector>

namespace platform {

class SqlDatabase;

class RowSet {
public:
    RowSet(SqlDatabase* db, QString table, QStringList columns,
           std::vector<std::vector<QVariant>> rows);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    bool AfterLastRow() const { return current_ >= rows_.size(); }
    bool BOF() const { return current_ == 0; }
    void MoveNext();
    void MoveFirst() { current_ = 0; }

    // The name of the field at a 1-based position; empty outside the row.
    QString FieldName(int position) const;
    // The 1-based position of a named field, 0 when there is none.
    int FieldPosition(const QString& name) const;
    bool HasField(const QString& name) const { return FieldPosition(name) > 0; }

    // Raw values of the current row; a null QVariant when the field is NULL or
    // the position, name or row does not exist.
    QVariant Value(int position) const;
    QVariant Value(const QString& name) const;
    bool IsNull(int position) const { return Value(position).isNull(); }

    static qint64 AsInteger(const QVariant& value);
    static double AsDouble(const QVariant& value);
    static bool AsBoolean(const QVariant& value);
    static QString AsString(const QVariant& value);
    static QImage AsPicture(const QVariant& value);

    qint64 IntegerValue(int position) const { return AsInteger(Value(position)); }
    qint64 IntegerValue(const QString& name) const { return AsInteger(Value(name)); }
    double DoubleValue(int position) const { return AsDouble(Value(position)); }
    double DoubleValue(const QString& name) const { return AsDouble(Value(name)); }
    bool BooleanValue(int position) const { return AsBoolean(Value(position)); }
    bool BooleanValue(const QString& name) const { return AsBoolean(Value(name)); }
    QString StringValue(int position) const { return AsString(Value(position)); }
    QString StringValue(const QString& name) const { return AsString(Value(name)); }
    QImage PictureValue(int position) const { return AsPicture(Value(position)); }
    QImage PictureValue(const QString& name) const { return AsPicture(Value(name)); }

    // Edit mode on the current row. The setters return false when the field
    // does not exist or no row is being edited.
    void Edit();
    bool SetValue(int position, const QVariant& value);
    bool SetValue(const QString& name, const QVariant& value);
    bool SetPicture(const QString& name, const QImage& picture);
    // Writes the edited fields back; false (and the connection's error set)
    // when the write fails or nothing is being edited.
    bool Update();
    // Deletes the current row from its table.
    bool DeleteRecord();

    // Converts a picture to the stored form (PNG data); a null picture gives
    // an empty array.
    static QByteArray PictureToPng(const QImage& picture);

private:
    bool CanWrite();

    SqlDatabase* db_;
    QString table_;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    size_t current_ = 0;
    bool editing_ = false;
    std::set<int> edited_;
};

} // namespace platform
