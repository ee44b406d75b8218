// The preset export record: 41 fields, each followed by "%%%". Free text is
// Base64 of its UTF-8 bytes in 76-character lines, booleans are "True" or
// "False", numbers decimal text, the picture Base64 PNG data.
//
// Which member stands at which position, and in which form, is the field
// table's (StampyFields.h). A record comes from outside, so the reader checks
// all of it before anything is stored: the field count, the end and size-section markers (a
// plain-text field holding "%%%" shifts every later field), every number, the
// Base64 texts, and the picture under size limits. A record that fails is
// refused and leaves nothing behind: no row, no stored picture, no file.
// The picture reference it carries is kept only when it names a built-in
// picture; a path from another machine means nothing here.

#include "model/StampyRecord.h"
#include "model/StampySizesModule.h"

#include "platform/Folders.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

const QString kSeparator = QStringLiteral("%%%");
constexpr int kMinFields = 38;         // up to the size count
constexpr int kMinFieldsWithSize = 41; // up to the size's height
constexpr int kMaxPictureSide = 10000;

// ---- Text forms -------------------------------------------------------------

QString Base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            lines += "\r\n";
        lines += encoded.mid(at, 76);
    }
    return QString::fromLatin1(lines);
}

QString Base64Text(const QString& text) {
    return Base64Lines(text.toUtf8());
}

// Strict Base64 reading: line breaks are skipped, anything else that is not
// Base64 makes the field unreadable.
std::optional<QByteArray> DecodeBase64(const QString& field) {
    QByteArray data = field.toLatin1();
    data.replace("\r", "").replace("\n", "");
    const auto result =
        QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

QString Boolean(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// False only for "False" in any letter case; every other text is true.
bool ReadBoolean(const QString& field) {
    return field.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

// Plain decimal text with a period, as short as reads back to the value.
QString Real(double value) {
    for (int decimals = 0; decimals < 17; ++decimals) {
        const QString text = QString::number(value, 'f', decimals);
        if (text.toDouble() == value)
            return text;
    }
    return QString::number(value, 'f', 17);
}

// The decimal number at the start of a field; nothing when the field does
// not start with one.
std::optional<double> LeadingNumber(const QString& field) {
    const QByteArray bytes = field.toLatin1();
    const char* start = bytes.constData();
    if (!*start || !(std::isdigit(static_cast<unsigned char>(*start)) || *start == '-' ||
                     *start == '+' || *start == '.'))
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> LeadingInteger(const QString& field) {
    const auto value = LeadingNumber(field);
    if (!value || std::fabs(*value) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(*value); // toward zero
}

// ---- The record as read -------------------------------------------------------

QImage ReadPicture(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QImage();
    return reader.read();
}

// Reads the fields of a record one by one; `ok` turns false at the first
// field that is not what the writer makes.
class FieldReader {
public:
    explicit FieldReader(const QStringList& fields) : f_(fields) {}
    bool ok = true;

    QString Text(int i) {
        const auto bytes = DecodeBase64(f_.at(i));
        ok = ok && bytes.has_value();
        return bytes ? QString::fromUtf8(*bytes) : QString();
    }
    QString Plain(int i) const { return f_.at(i); }
    qint64 Integer(int i) {
        const auto value = LeadingInteger(f_.at(i));
        ok = ok && value.has_value();
        return value.value_or(0);
    }
    void Value(int i, bool& out) const { out = ReadBoolean(f_.at(i)); }
    void Value(int i, qint64& out) { out = Integer(i); }
    void Value(int i, double& out) {
        const auto value = LeadingNumber(f_.at(i));
        ok = ok && value.has_value();
        out = value.value_or(0.0);
    }

private:
    const QStringList& f_;
};

// Reads the fields of a legacy preferences file's preset record as the old
// program did: Base64 skips what is not Base64, a number is the one the
// field begins with (0 when none). Nothing makes the record unreadable.
class LenientFieldReader {
public:
    explicit LenientFieldReader(const QStringList& fields) : f_(fields) {}

    QString Text(int i) const {
        return QString::fromUtf8(QByteArray::fromBase64(f_.at(i).toLatin1()));
    }
    QString Plain(int i) const { return f_.at(i); }
    qint64 Integer(int i) const { return LeadingInteger(f_.at(i)).value_or(0); }
    void Value(int i, bool& out) const { out = ReadBoolean(f_.at(i)); }
    void Value(int i, qint64& out) const { out = Integer(i); }
    void Value(int i, double& out) const { out = LeadingNumber(f_.at(i)).value_or(0.0); }

private:
    const QStringList& f_;
};

// The record's preset fields, as the field table places them.
template <class Reader> void ReadFields(Reader& read, StampyRecord::Imported& r) {
    Stampy& s = r.values;
#define MQ_IMPORT_Value(member, position) read.Value(position, s.member);
#define MQ_IMPORT_Base64(member, position) s.member = read.Text(position);
#define MQ_IMPORT_Plain(member, position) s.member = read.Plain(position);
#define MQ_IMPORT_KeyValue(member, position)
#define MQ_IMPORT_Reference(member, position) r.pictureReference = read.Text(position);
#define MQ_IMPORT_NotExported(member, position)
#define MQ_IMPORT_FIELD(member, type, column, role, position, form, pref)                          \
    MQ_IMPORT_##form(member, position)
    MQ_STAMPY_FIELDS(MQ_IMPORT_FIELD)
#undef MQ_IMPORT_FIELD
#undef MQ_IMPORT_NotExported
#undef MQ_IMPORT_Reference
#undef MQ_IMPORT_KeyValue
#undef MQ_IMPORT_Plain
#undef MQ_IMPORT_Base64
#undef MQ_IMPORT_Value
}

// ---- The record as written ------------------------------------------------------

QString Field(bool value) {
    return Boolean(value);
}
QString Field(qint64 value) {
    return QString::number(value);
}
QString Field(double value) {
    return Real(value);
}

// The positions of the preset fields in the record: 0 up to the last
// exported field's; the picture follows them.
constexpr int kPositions[] = {
#define MQ_POSITION(member, type, column, role, position, form, pref) position,
    MQ_STAMPY_FIELDS(MQ_POSITION)
#undef MQ_POSITION
};
constexpr int kPresetFields = *std::max_element(std::begin(kPositions), std::end(kPositions)) + 1;
static_assert(kPresetFields == 33, "the export record's layout is fixed");

// The picture file a preset's reference names, looked for in the data folder
// by its file name only; nothing outside that folder is read.
QImage PictureInDataFolder(const QString& reference) {
    if (reference.size() < 4)
        return QImage();
    const qsizetype cut =
        std::max(reference.lastIndexOf(QLatin1Char(':')), reference.lastIndexOf(QLatin1Char('/')));
    const QString name = reference.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QImage();
    const QDir folder(platform::DataFolder());
    const QFileInfo file(folder.filePath(name));
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folder.canonicalPath() + QLatin1Char('/')))
        return QImage();
    QImageReader reader(canonical);
    return reader.read();
}

} // namespace

QString Stampy::ExportOneStampy() const {
    QStringList fields;
    for (int i = 0; i < kPresetFields; ++i)
        fields << QString();
    // Plain fields are written as they are; a "%" in them would shift the
    // fields after them when the record is read.
    bool writable = true;
#define MQ_EXPORT_Value(member, position) fields[position] = Field(member);
#define MQ_EXPORT_Base64(member, position) fields[position] = Base64Text(member);
#define MQ_EXPORT_Plain(member, position)                                                          \
    writable = writable && !member.contains(QLatin1Char('%'));                                     \
    fields[position] = member;
#define MQ_EXPORT_KeyValue(member, position) fields[position] = Field(member);
#define MQ_EXPORT_Reference(member, position) fields[position] = Base64Text(member);
#define MQ_EXPORT_NotExported(member, position)
#define MQ_EXPORT_FIELD(member, type, column, role, position, form, pref)                          \
    MQ_EXPORT_##form(member, position)
    MQ_STAMPY_FIELDS(MQ_EXPORT_FIELD)
#undef MQ_EXPORT_FIELD
#undef MQ_EXPORT_NotExported
#undef MQ_EXPORT_Reference
#undef MQ_EXPORT_KeyValue
#undef MQ_EXPORT_Plain
#undef MQ_EXPORT_Base64
#undef MQ_EXPORT_Value
    if (!writable)
        return QString();

    const QImage picture = PictureInDataFolder(PicturePath);
    QByteArray png;
    if (!picture.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    if (png.isEmpty())
        fields << QStringLiteral("0") << QStringLiteral("NoPic");
    else
        fields << QString::number(png.size()) << Base64Lines(png);
    fields << QStringLiteral("EndStampy") << QStringLiteral("CustomSizes");

    const qint64 custom = StampySizesModule::FindCustomSize(FinalPicSize);
    if (StampySizesModule::FindBuiltInSize(FinalPicSize) >= 0 || custom < 0) {
        fields << QStringLiteral("0") << QString() << QString() << QString();
    } else {
        const CustomSize& size = *StampySizesModule::CustomSizesArray[static_cast<size_t>(custom)];
        fields << QStringLiteral("1") << Base64Text(size.TheName) << QString::number(size.TheWidth)
               << QString::number(size.TheHeight);
    }
    return fields.join(kSeparator) + kSeparator;
}

namespace StampyRecord {

std::optional<Imported> Parse(const QStringList& f) {
    if (f.size() < kMinFields)
        return std::nullopt;
    const bool hasSize = LeadingInteger(f.at(37)).value_or(0) == 1;
    if (hasSize && f.size() < kMinFieldsWithSize)
        return std::nullopt;
    if (f.at(35).compare(QLatin1String("EndStampy"), Qt::CaseInsensitive) != 0 ||
        f.at(36).compare(QLatin1String("CustomSizes"), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    FieldReader read(f);
    Imported r;
    ReadFields(read, r);
    const qint64 pictureBytes = read.Integer(kPresetFields);
    if (!read.ok)
        return std::nullopt;

    // Picture data that is no picture leaves the preset without one.
    if (pictureBytes >= 1 && f.at(34).size() >= 4) {
        if (const auto data = DecodeBase64(f.at(34)))
            r.picture = ReadPicture(*data);
    }

    if (hasSize) {
        r.hasSize = true;
        r.sizeName = read.Text(38);
        r.sizeWidth = read.Integer(39);
        r.sizeHeight = read.Integer(40);
        if (!read.ok || r.sizeWidth < 1 || r.sizeHeight < 1 ||
            r.sizeWidth > StampySizesModule::kMaxSizePoints ||
            r.sizeHeight > StampySizesModule::kMaxSizePoints)
            return std::nullopt;
    }
    return r;
}

Imported ReadLegacyRecord(const QStringList& fields) {
    Q_ASSERT(fields.size() >= kLegacyRecordFields);
    LenientFieldReader read(fields);
    Imported r;
    ReadFields(read, r);
    // The picture size comes before the picture: "0" and "NoPic" say none.
    const QString& picture = fields.at(kPresetFields + 1);
    if (read.Integer(kPresetFields) >= 1 && picture.size() >= 4)
        r.picture = ReadPicture(QByteArray::fromBase64(picture.toLatin1()));
    return r;
}

QImage DecodePicture(const QByteArray& data) {
    return ReadPicture(data);
}

QString LocalSizeName(qint64 width, qint64 height) {
    StampySizesModule::BuiltInSize_Load();
    for (qint64 i = 0; i < StampySizesModule::BuiltInSizeArray.size(); ++i) {
        qint64 w = 0;
        qint64 h = 0;
        if (StampySizesModule::BuiltInSize(i, w, h) && w == width && h == height)
            return StampySizesModule::BuiltInSizeArray.at(i);
    }
    for (const auto& size : StampySizesModule::CustomSizesArray) {
        if (size->TheWidth == width && size->TheHeight == height)
            return size->TheName;
    }
    return QString();
}

} // namespace StampyRecord
