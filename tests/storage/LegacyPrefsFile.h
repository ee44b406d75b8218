#pragma once

// Legacy preferences files made for the tests: the preferences columns taken
// from the stored Prefs row (with changes by position), the preset records
// from the preset export, whose first 36 fields are the legacy record.

#include "common/RecordFile.h"
#include "model/Stampy.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

namespace legacyfile {

// The fields with "%%%" between them: as many pieces as fields.
inline QByteArray Join(const QList<QByteArray>& fields) {
    return fields.join("%%%");
}

inline QByteArray Png(const QColor& colour, int side = 8) {
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The texts of the stored Prefs columns 2 to `last`, with `changes` by
// position.
inline QList<QByteArray> Columns(platform::SqlDatabase& db, int last,
                                 const QMap<int, QByteArray>& changes) {
    auto row = db.SQLSelect(QStringLiteral("select * from Prefs where Id =1"));
    QList<QByteArray> texts;
    for (int p = 2; p <= last; ++p)
        texts << changes.value(p, row->StringValue(p).toUtf8());
    return texts;
}

// Versions "1.0" and "1.0.1": header, columns 2 to last, three unread
// fields, the picture's bytes last.
inline QByteArray PictureFile(platform::SqlDatabase& db, const QByteArray& version, int last,
                              const QByteArray& picture, const QMap<int, QByteArray>& changes = {},
                              const QByteArray& header = "MarquilloPref") {
    return Join(QList<QByteArray>{header, version} + Columns(db, last, changes) +
                QList<QByteArray>{"x", "y", "z", picture});
}

// The legacy record of a preset.
inline QList<QByteArray> PresetRecord(const Stampy& preset) {
    return RecordFile::split(preset.ExportOneStampy().toUtf8()).mid(0, 36);
}

// Version "1.1": N, the columns 2..N, P (the last record's index unless
// given), the records, the word "CustomSizes", S likewise, the sizes.
struct Library {
    int n = 36;
    QList<QList<QByteArray>> records;
    QList<QList<QByteArray>> sizes;
    QMap<int, QByteArray> changes;
    QByteArray p;
    QByteArray s;

    Library& N(int value) { return n = value, *this; }
    Library& Records(const QList<QList<QByteArray>>& value) { return records = value, *this; }
    Library& Sizes(const QList<QList<QByteArray>>& value) { return sizes = value, *this; }
    Library& Changes(const QMap<int, QByteArray>& value) { return changes = value, *this; }
    Library& P(const QByteArray& value) { return p = value, *this; }
    Library& S(const QByteArray& value) { return s = value, *this; }
};

inline QByteArray LibraryFile(platform::SqlDatabase& db, const Library& l) {
    QList<QByteArray> fields{"MarquilloPref", "1.1", QByteArray::number(l.n)};
    fields += Columns(db, l.n, l.changes);
    fields << (l.p.isNull() ? QByteArray::number(l.records.size() - 1) : l.p);
    for (const auto& record : l.records)
        fields += record;
    fields << "CustomSizes" << (l.s.isNull() ? QByteArray::number(l.sizes.size() - 1) : l.s);
    for (const auto& size : l.sizes)
        fields += size;
    return Join(fields) + "%%%";
}

inline QString Write(const QString& folder, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(QStringLiteral("MarquilloPref.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

} // namespace legacyfile
