// Reading a legacy preferences file: the fields, the checks of every count
// against the number of fields, and the decoding of everything the file
// carries. Nothing is stored here.
//
// The counts come from the file: they are read as 64-bit numbers and each is
// bounded by the number of fields before it takes part in an index, so that
// no sum or product can overflow and no loop can run past the fields.

#include "storage/LegacyPrefsImport.h"

#include "model/StampySizesModule.h"

#include "common/NumberText.h"
#include "common/RecordFile.h"
#include "common/UT.h"
#include "storage/DB.h"

#include <QFileInfo>

namespace LegacyPrefsImport {

namespace {

constexpr qint64 kRecordFields = StampyRecord::kLegacyRecordFields;
// The last column that versions "1.0" and "1.0.1" carry, and the field of
// their stamp picture (after three fields that are not read).
constexpr qint64 kLastColumn10 = 33;
constexpr qint64 kLastColumn101 = 36;
constexpr qint64 kUnreadAfterColumns = 3;

using Fields = QList<QByteArray>;

QString Text(const QByteArray& field) {
    return QString::fromUtf8(field);
}

// The number a field begins with, 0 when none.
qint64 Number(const QByteArray& field) {
    return NumberText::LeadingInteger(QString::fromLatin1(field.left(32)));
}

std::optional<Version> VersionOf(const Fields& f) {
    if (f.size() < 2 || f.at(0).compare(kHeaderWord, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (f.at(1) == "1.0")
        return Version::V1_0;
    if (f.at(1) == "1.0.1")
        return Version::V1_0_1;
    if (f.at(1) == "1.1")
        return Version::V1_1;
    return std::nullopt;
}

// The columns from position 2 to `last`, the column at position p being
// field p + shift.
QStringList Columns(const Fields& f, qint64 last, qint64 shift) {
    QStringList columns;
    for (qint64 p = 2; p <= last; ++p)
        columns << Text(f.at(p + shift));
    return columns;
}

// The picture that a preset's reference names: a built-in picture, or a
// regular file of bounded size; nothing else is opened (a pipe or a device
// would block or never end).
QImage ReferencedPicture(const QString& reference) {
    if (DB::IsBuiltInPictureName(reference))
        return DB::LoadThePicFromStamp(reference);
    if (reference.isEmpty() || !QFileInfo(reference).isAbsolute())
        return QImage();
    const auto bytes = UT::ReadWholeFile(reference, kMaxReferencedPictureBytes);
    return bytes ? StampyRecord::DecodePicture(*bytes) : QImage();
}

Preset ReadPreset(const Fields& f, qint64 first) {
    QStringList fields;
    for (qint64 k = 0; k < kRecordFields; ++k)
        fields << Text(f.at(first + k));
    Preset preset{StampyRecord::ReadLegacyRecord(fields), QImage()};
    if (preset.record.picture.isNull())
        preset.referenced = ReferencedPicture(preset.record.pictureReference);
    return preset;
}

std::optional<Size> ReadSize(const Fields& f, qint64 first) {
    Size size{Text(QByteArray::fromBase64(f.at(first))), Number(f.at(first + 1)),
              Number(f.at(first + 2))};
    const auto inRange = [](qint64 side) {
        return side >= 1 && side <= StampySizesModule::kMaxSizePoints;
    };
    if (!inRange(size.width) || !inRange(size.height))
        return std::nullopt;
    return size;
}

std::optional<Contents> ReadPictureVersion(const Fields& f, Version version, int prefsColumns) {
    const qint64 last = version == Version::V1_0 ? kLastColumn10 : kLastColumn101;
    const qint64 pictureField = last + 1 + kUnreadAfterColumns;
    if (f.size() <= pictureField || prefsColumns < last)
        return std::nullopt;
    Contents contents;
    contents.version = version;
    contents.columns = Columns(f, last, 0);
    contents.stampPicture = StampyRecord::DecodePicture(f.at(pictureField));
    return contents;
}

// "1.1": N at field 2, the columns 2..N at fields 3..N+1, P at N+2, the P+1
// records from N+3, the word "CustomSizes", S, then S+1 size triples.
std::optional<Contents> ReadLibraryVersion(const Fields& f, int prefsColumns) {
    const qint64 count = f.size();
    if (count < 3)
        return std::nullopt;
    const qint64 n = Number(f.at(2));
    if (n < 1 || n > prefsColumns || n + 2 >= count)
        return std::nullopt;
    const qint64 p = Number(f.at(n + 2));
    if (p < -1 || p >= count / kRecordFields)
        return std::nullopt;
    const qint64 firstRecord = n + 3;
    const qint64 sizeCountField = firstRecord + kRecordFields * (p + 1) + 1;
    if (sizeCountField >= count)
        return std::nullopt;
    const qint64 s = Number(f.at(sizeCountField));
    if (s >= 0 && (s >= count / 3 || sizeCountField + 3 * (s + 1) >= count))
        return std::nullopt;

    Contents contents;
    contents.version = Version::V1_1;
    contents.columns = Columns(f, n, 1);
    for (qint64 j = 0; j <= p; ++j)
        contents.presets.push_back(ReadPreset(f, firstRecord + kRecordFields * j));
    for (qint64 m = 0; m <= s; ++m) {
        const std::optional<Size> size = ReadSize(f, sizeCountField + 1 + 3 * m);
        if (!size)
            return std::nullopt;
        contents.sizes.push_back(*size);
    }
    return contents;
}

} // namespace

std::optional<Contents> Read(const QByteArray& bytes, int prefsColumns) {
    const Fields fields = RecordFile::split(bytes);
    const std::optional<Version> version = VersionOf(fields);
    if (!version)
        return std::nullopt;
    if (*version == Version::V1_1)
        return ReadLibraryVersion(fields, prefsColumns);
    return ReadPictureVersion(fields, *version, prefsColumns);
}

} // namespace LegacyPrefsImport
