#pragma once

// The export record of a preset as read: every field checked, nothing stored
// yet. Stampy::ExportOneStampy writes the record; storage stores what this
// reads (Stampy::ImportStampyFromString).

#include "model/Stampy.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace StampyRecord {

struct Imported {
    Stampy values;            // the preset's fields; ID and PicturePath stay empty
    QString pictureReference; // the picture reference the record carries
    QImage picture;           // null when the record has no usable picture
    bool hasSize = false;     // the record carries a custom size
    QString sizeName;
    qint64 sizeWidth = 0;
    qint64 sizeHeight = 0;
};

// Reads every field; nothing when one of them is not what the writer makes.
std::optional<Imported> Parse(const QStringList& fields);

// The preset record of a legacy preferences file: the export record's first
// 36 fields (the preset's, its picture size, its picture, an end marker),
// read as the old program read them, leniently: Base64 skips foreign
// characters, a number is the one a field begins with (else 0), and nothing
// refuses the record. `fields` holds at least kLegacyRecordFields.
inline constexpr int kLegacyRecordFields = 36;
Imported ReadLegacyRecord(const QStringList& fields);

// A picture from the bytes of a picture file, read within the limits of
// every picture that comes from a file (at most 10000 pixels a side); null
// when the bytes are no picture.
QImage DecodePicture(const QByteArray& data);

// The local name of a size of those dimensions: a built-in size first, then
// a custom size; empty when there is none.
QString LocalSizeName(qint64 width, qint64 height);

} // namespace StampyRecord
