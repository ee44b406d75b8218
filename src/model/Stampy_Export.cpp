// The preset export record: 41 fields, each followed by "%%%". Free text is
// Base64 of its UTF-8 bytes in 76-character lines, booleans are "True" or
// "False", numbers decimal text, the picture Base64 PNG data.
//
// A record comes from outside, so the reader checks all of it before it
// stores anything: the field count, the end and size-section markers (a
// plain-text field holding "%%%" shifts every later field), every number, the
// Base64 texts, and the picture under size limits. A record that fails is
// refused and leaves nothing behind: no row, no stored picture, no file.
// The picture reference it carries is kept only when it names a built-in
// picture; a path from another machine means nothing here.

#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampySizesModule.h"

#include "common/Strings.h"
#include "core/AppPrefs.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

const QString kSeparator = QStringLiteral("%%%");
constexpr int kMinFields = 38;         // up to the size count
constexpr int kMinFieldsWithSize = 41; // up to the size's height
constexpr qint64 kMaxSizePoints = 14400;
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

bool ReadBoolean(const QString& field) {
    return DB_Shared::SQLBooleanToBoolean(field);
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

struct ImportedRecord {
    Stampy values;
    QString pictureReference;
    QImage picture;
    bool hasSize = false;
    QString sizeName;
    qint64 sizeWidth = 0;
    qint64 sizeHeight = 0;
};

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

// Reads every field; nothing when one of them is not what the writer makes.
std::optional<ImportedRecord> ParseRecord(const QStringList& f) {
    if (f.size() < kMinFields)
        return std::nullopt;
    const bool hasSize = LeadingInteger(f.at(37)).value_or(0) == 1;
    if (hasSize && f.size() < kMinFieldsWithSize)
        return std::nullopt;
    if (f.at(35).compare(QLatin1String("EndStampy"), Qt::CaseInsensitive) != 0 ||
        f.at(36).compare(QLatin1String("CustomSizes"), Qt::CaseInsensitive) != 0)
        return std::nullopt;

    bool ok = true;
    auto text = [&](int i) {
        const auto bytes = DecodeBase64(f.at(i));
        ok = ok && bytes.has_value();
        return bytes ? QString::fromUtf8(*bytes) : QString();
    };
    auto integer = [&](int i) {
        const auto value = LeadingInteger(f.at(i));
        ok = ok && value.has_value();
        return value.value_or(0);
    };

    ImportedRecord r;
    Stampy& s = r.values;
    s.StampyName = text(1);
    s.BKColorOn = ReadBoolean(f.at(2));
    s.BKColor_void = f.at(3);
    s.Counter = integer(4);
    s.CounterAutoIncrement = ReadBoolean(f.at(5));
    s.CounterPrefix = text(6);
    s.CounterSuffix = text(7);
    s.DateSetting = integer(8);
    s.FinalPicSize = text(9);
    s.PicAlignement = integer(10);
    s.PicBKColor = f.at(11);
    s.PicBorder = ReadBoolean(f.at(12));
    s.PicBorderColor = f.at(13);
    s.PictureBk = ReadBoolean(f.at(14));
    r.pictureReference = text(15);
    const auto scale = LeadingNumber(f.at(16));
    ok = ok && scale.has_value();
    s.PictureScale = scale.value_or(0.0);
    s.TextAlignement = integer(17);
    s.TextBold = ReadBoolean(f.at(18));
    s.TextColor = f.at(19);
    s.TextDiagonal = ReadBoolean(f.at(20));
    s.TextDiagonalAutoAdjust = ReadBoolean(f.at(21));
    s.TextFont = f.at(22);
    s.TextItalic = ReadBoolean(f.at(23));
    s.TextSize = integer(24);
    s.TextUnderLine = ReadBoolean(f.at(25));
    s.TheText = text(26);
    s.TimeSetting = integer(27);
    s.TransparentPic = ReadBoolean(f.at(28));
    s.DocListParPage = ReadBoolean(f.at(29));
    s.DocListPositionInd = integer(30);
    s.DocListX = integer(31);
    s.DocListY = integer(32);
    const qint64 pictureBytes = integer(33);
    if (!ok)
        return std::nullopt;

    // Picture data that is no picture leaves the preset without one.
    if (pictureBytes >= 1 && f.at(34).size() >= 4) {
        if (const auto data = DecodeBase64(f.at(34)))
            r.picture = ReadPicture(*data);
    }

    if (hasSize) {
        r.hasSize = true;
        r.sizeName = text(38);
        r.sizeWidth = integer(39);
        r.sizeHeight = integer(40);
        if (!ok || r.sizeWidth < 1 || r.sizeHeight < 1 || r.sizeWidth > kMaxSizePoints ||
            r.sizeHeight > kMaxSizePoints)
            return std::nullopt;
    }
    return r;
}

// The local name of a size of those dimensions: a built-in size first, then
// a custom size; empty when there is none.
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
    const QDir folder(DB_Shared::DataFolderPath());
    const QFileInfo file(folder.filePath(name));
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(folder.canonicalPath() + QLatin1Char('/')))
        return QImage();
    QImageReader reader(canonical);
    return reader.read();
}

} // namespace

QString Stampy::ExportOneStampy() const {
    // These fields are written as they are; a "%" in them would shift the
    // fields after them when the record is read.
    for (const QString* plain :
         {&BKColor_void, &PicBKColor, &PicBorderColor, &TextColor, &TextFont}) {
        if (plain->contains(QLatin1Char('%')))
            return QString();
    }
    QStringList fields;
    fields << QString::number(ID) << Base64Text(StampyName) << Boolean(BKColorOn) << BKColor_void
           << QString::number(Counter) << Boolean(CounterAutoIncrement) << Base64Text(CounterPrefix)
           << Base64Text(CounterSuffix) << QString::number(DateSetting) << Base64Text(FinalPicSize)
           << QString::number(PicAlignement) << PicBKColor << Boolean(PicBorder) << PicBorderColor
           << Boolean(PictureBk) << Base64Text(PicturePath) << Real(PictureScale)
           << QString::number(TextAlignement) << Boolean(TextBold) << TextColor
           << Boolean(TextDiagonal) << Boolean(TextDiagonalAutoAdjust) << TextFont
           << Boolean(TextItalic) << QString::number(TextSize) << Boolean(TextUnderLine)
           << Base64Text(TheText) << QString::number(TimeSetting) << Boolean(TransparentPic)
           << Boolean(DocListParPage) << QString::number(DocListPositionInd)
           << QString::number(DocListX) << QString::number(DocListY);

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

bool Stampy::ImportStampyFromString(const QStringList& fields) {
    const std::optional<ImportedRecord> record = ParseRecord(fields);
    if (!record) {
        CurrentApp().ShowMessage(Strings::ImportPrefFileError());
        return false;
    }
    const qint64 order = OrdreTri;
    *this = record->values;
    OrdreTri = order;
    PicturePath =
        DB::IsBuiltInPictureName(record->pictureReference) ? record->pictureReference : QString();

    platform::SqlDatabase& db = *CurrentApp().ZRDB;
    platform::SqlTransaction transaction(db);
    QString pictureFile;
    auto fail = [&] {
        if (!pictureFile.isEmpty())
            QFile::remove(pictureFile);
        ID = 0;
        return false;
    };
    if (AddNewStampyToStampTable() < 0)
        return fail();

    // The stored row keeps the reference read from the record unless a
    // later write replaces it.
    PicturePath.clear();
    if (!record->picture.isNull()) {
        if (DB::SaveStampPicInDb(ID, record->picture) != 0)
            return fail();
        const QString path = QDir(DB_Shared::DataFolderPath()).filePath(StampyPicName());
        if (!StampyModule::WritePictureFile(record->picture, path)) {
            CurrentApp().ShowMessage(Strings::ImportPrefFileError());
            return fail();
        }
        pictureFile = path;
        PicturePath = QFileInfo(path).absoluteFilePath();
        const qint64 result = SaveToStampTable(false);
        if (result != 0) {
            CurrentApp().WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : Pb importing Stampy : ") + QString::number(result));
            return fail();
        }
    }

    bool addSize = false;
    if (record->hasSize) {
        const QString local = LocalSizeName(record->sizeWidth, record->sizeHeight);
        addSize = local.isEmpty();
        if (!addSize)
            FinalPicSize = local;
        if (SaveToStampTable(false) != 0)
            return fail();
    }
    // The preset's place in the library goes in with the record.
    if (!db.SQLExecute(QStringLiteral("update Stamps set TheOrder = ? where Id = ?"),
                       {OrdreTri, ID}) ||
        !transaction.Commit()) {
        CurrentApp().ShowMessage(db.ErrorMessage());
        return fail();
    }
    if (addSize)
        StampySizesModule::CreateCustomSize(record->sizeName, record->sizeWidth,
                                            record->sizeHeight);
    return true;
}
