// Upgrade steps 140 to 190: pictures keyed by preset, the order of the
// presets, the default presets and size, and preference columns 42 to 51.
//
// Steps 140, 150 and 170 write presets, pictures and sizes. They do it with
// their own statements, frozen as the tables stood at their version, never
// through the preset code of today: a later change of a preset's fields must
// not change what an old upgrade writes. Only the default preset's values
// are shared (storage/PresetDefaults.h), so that step 170 gives the very
// preset an empty library receives. Nor do the steps touch the library or
// the sizes in memory; the start-up reads both after the upgrade.

#include "storage/DB.h"
#include "storage/DB_Upgrade.h"

#include "common/ProgramState.h"
#include "platform/WriteTarget.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Shared.h"
#include "storage/PresetDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace DB {

using namespace Upgrade;

namespace {

// ---- Step 140 -------------------------------------------------------------------

// Stores the picture each preset names again, keyed by the preset, in Id
// order. A reference shorter than four characters names nothing.
bool StorePresetPictures(Step& step) {
    auto rows = step.db.SQLSelect(QStringLiteral("select Id, PicturePath from Stamps order by Id"));
    if (step.db.Error())
        return Fail(step);
    for (; !rows->AfterLastRow(); rows->MoveNext()) {
        const qint64 id = rows->IntegerValue(1);
        const QString reference = DB_Shared::SQLGetStringFieldValue(rows->StringValue(2));
        if (reference.size() < 4)
            continue;
        const QImage picture = LoadThePicFromStamp(reference);
        if (picture.isNull())
            continue;
        if (!step.db.SQLExecute(
                QStringLiteral("insert into ThePics (ThePicString, StampId) values (?, ?)"),
                {QVariant(picture), id})) {
            step.messages.ShowMessage(step.db.ErrorMessage());
            step.messages.ShowMessage(DBErrors(kPictureInsertFailed) +
                                      QStringLiteral(" : Stampy : ") + QString::number(id) +
                                      QStringLiteral(" Method : Update140"));
            return false;
        }
    }
    return true;
}

// ---- Step 170 -------------------------------------------------------------------

// A preset row as table Stamps held it at version 170: 31 columns, written
// in this order; TheOrder apart. The members bear the columns' names, but for
// CounterAutoIncrement (column IncrementAuto), named as a preset names it so
// that the presets' default values are set on this row as on a preset.
struct PresetRow170 {
    qint64 Counter = 0;
    QString CounterPrefix, CounterSuffix;
    bool CounterAutoIncrement = false;
    QString StampyName, TextFont;
    qint64 TextSize = 0, TextAlignement = 0;
    QString TextColor, TheText;
    qint64 DateSetting = 0, TimeSetting = 0;
    QString PicturePath;
    double PictureScale = 0;
    bool PictureBk = false;
    QString PicBKColor;
    qint64 PicAlignement = 0;
    bool BKColorOn = false, TextBold = false, TextItalic = false, TextUnderLine = false,
         PicBorder = false;
    QString PicBorderColor, FinalPicSize;
    bool TransparentPic = false, TextDiagonal = false, TextDiagonalAutoAdjust = false,
         DocListParPage = false;
    qint64 DocListPositionInd = 0, DocListX = 0, DocListY = 0;

    QVariantList Values() const {
        return {Counter,
                CounterPrefix,
                CounterSuffix,
                CounterAutoIncrement,
                StampyName,
                TextFont,
                TextSize,
                TextAlignement,
                TextColor,
                TheText,
                DateSetting,
                TimeSetting,
                PicturePath,
                PictureScale,
                PictureBk,
                PicBKColor,
                PicAlignement,
                BKColorOn,
                TextBold,
                TextItalic,
                TextUnderLine,
                PicBorder,
                PicBorderColor,
                FinalPicSize,
                TransparentPic,
                TextDiagonal,
                TextDiagonalAutoAdjust,
                DocListParPage,
                DocListPositionInd,
                DocListX,
                DocListY};
    }
};

const QString kInsertPreset170 = QStringLiteral(
    "insert into Stamps (Counter, CounterPrefix, CounterSuffix, IncrementAuto, StampyName, "
    "TextFont, TextSize, TextAlignement, TextColor, TheText, DateSetting, TimeSetting, "
    "PicturePath, PictureScale, PictureBk, PicBKColor, PicAlignement, BKColorOn, TextBold, "
    "TextItalic, TextUnderLine, PicBorder, PicBorderColor, FinalPicSize, TransparentPic, "
    "TextDiagonal, TextDiagonalAutoAdjust, DocListParPage, DocListPositionInd, DocListX, "
    "DocListY) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)");

// Inserts the row; its Id, or nothing after the message.
std::optional<qint64> InsertPreset(Step& step, const PresetRow170& row) {
    if (!step.db.SQLExecute(kInsertPreset170, row.Values())) {
        Fail(step);
        return std::nullopt;
    }
    return step.db.LastRowID();
}

// The round stamp with its counter, on the built-in picture "Marquillo".
PresetRow170 DefaultPreset170() {
    PresetRow170 row;
    PresetDefaults::SetDefaultPresetValues(row);
    return row;
}

// The preset "Invisible": no text, no picture, on the size "5 * 5".
PresetRow170 InvisiblePreset170() {
    PresetRow170 row;
    row.Counter = 1;
    row.CounterAutoIncrement = true;
    row.FinalPicSize = QStringLiteral("5 * 5");
    row.PicAlignement = 1;
    row.PictureScale = 100;
    row.StampyName = QStringLiteral("Invisible");
    row.TextAlignement = 1;
    row.TextFont = QStringLiteral("Arial");
    row.TextSize = 11;
    row.TransparentPic = true;
    return row;
}

// Writes the default preset's picture file beside the database (at start-up,
// the data folder; a trial of a database not in place yet writes beside its
// copy and never into the data folder); its path, or empty when it could not
// be written.
QString WriteDefaultPictureFile(const platform::SqlDatabase& db, const QImage& picture) {
    const QString path =
        QFileInfo(db.DatabaseFile()).absoluteDir().filePath(PresetDefaults::PictureFileName());
    platform::TargetFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG", 100) || !file.commit())
        return QString();
    return QFileInfo(path).absoluteFilePath();
}

// The default preset, at the fourth place of the library, with its picture
// file and its stored picture (as read back from the file).
bool AddDefaultPreset(Step& step) {
    const QImage builtIn = LoadThePicFromStamp(QStringLiteral("Marquillo"));
    PresetRow170 row = DefaultPreset170();
    if (!builtIn.isNull())
        row.PicturePath = WriteDefaultPictureFile(step.db, builtIn);
    const auto removeFile = [&] {
        if (!row.PicturePath.isEmpty())
            QFile::remove(row.PicturePath);
        return false;
    };
    const std::optional<qint64> id = InsertPreset(step, row);
    if (!id)
        return removeFile();
    if (!step.db.SQLExecute(QStringLiteral("update Stamps set TheOrder = 4 where Id = ?"), {*id}))
        return removeFile() || Fail(step);
    if (row.PicturePath.isEmpty())
        return true;
    QImageReader reader(row.PicturePath);
    const QImage stored = reader.read();
    if (!step.db.SQLExecute(
            QStringLiteral("insert into ThePics (ThePicString, StampId) values (?, ?)"),
            {QVariant(stored.isNull() ? builtIn : stored), *id}))
        return removeFile() || Fail(step);
    return true;
}

// Appends the size "5 * 5" to the custom sizes, numbering them 1, 2, ... in
// their Id order.
bool AddInvisibleSize(Step& step) {
    struct Size {
        QString name;
        qint64 width;
        qint64 height;
    };
    std::vector<Size> sizes;
    {
        auto rows = step.db.SQLSelect(QStringLiteral("select * from CustomSize order by Id"));
        if (step.db.Error())
            return Fail(step);
        for (; !rows->AfterLastRow(); rows->MoveNext())
            sizes.push_back({rows->StringValue(2), rows->IntegerValue(3), rows->IntegerValue(4)});
    }
    sizes.push_back({QStringLiteral("5 * 5"), 5, 5});
    if (!step.db.SQLExecute(QStringLiteral("delete from CustomSize")))
        return Fail(step);
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (!step.db.SQLExecute(QStringLiteral("insert into CustomSize (Id, TheName, TheWidth, "
                                               "TheHeight) values (?, ?, ?, ?)"),
                                {qint64(i + 1), sizes[i].name, sizes[i].width, sizes[i].height}))
            return Fail(step);
    }
    return true;
}

} // namespace

bool Update140(ProgramState& state) {
    return RunStep(state, 140, [](Step& step) {
        if (!step.db.SQLExecute(QStringLiteral("delete from ThePics ")))
            return Fail(step);
        return AddColumns(step,
                          {QStringLiteral("alter table ThePics add column StampId Integer")}) &&
               StorePresetPictures(step);
    });
}

bool Update150(ProgramState& state) {
    return RunStep(state, 150, [](Step& step) {
        if (!AddColumns(step, {QStringLiteral("alter table Stamps add column TheOrder Integer")}))
            return false;
        auto rows = step.db.SQLSelect(QStringLiteral("select * from Stamps order by Id"));
        if (step.db.Error()) {
            DB_Shared::DisplayDatabaseError(step.db, step.messages, false);
            return false;
        }
        for (qint64 order = 0; !rows->AfterLastRow(); rows->MoveNext(), ++order) {
            rows->Edit();
            rows->SetValue(QStringLiteral("TheOrder"), order);
            if (!rows->Update())
                return Fail(step);
        }
        return true;
    });
}

bool Update160(ProgramState& state) {
    return RunStep(state, 160, [](Step& step) {
        return AddColumns(
            step,
            {QStringLiteral("alter table Prefs add column UseCounterStamp boolean"),
             QStringLiteral("alter table Prefs add column DispalyCounterPrefixAndSuffix boolean")});
    });
}

bool Update170(ProgramState& state) {
    return RunStep(state, 170, [](Step& step) {
        return AddDefaultPreset(step) && AddInvisibleSize(step) &&
               InsertPreset(step, InvisiblePreset170()).has_value();
    });
}

bool Update180(ProgramState& state) {
    return RunStep(state, 180, [](Step& step) {
        return AddColumns(
                   step,
                   {QStringLiteral("alter table Prefs add column ThumbNailSliderValue integer")}) &&
               SetStartingValues(step, {{44, "ThumbNailSliderValue", qint64(200)}});
    });
}

bool Update190(ProgramState& state) {
    return RunStep(state, 190, [](Step& step) {
        return AddColumns(step,
                          {QStringLiteral("alter table Prefs add column PrefixDocName Text"),
                           QStringLiteral("alter table Prefs add column ExternalLink Boolean"),
                           QStringLiteral("alter table Prefs add column CommandLine Text"),
                           QStringLiteral("alter table Prefs add column FTPAdress Text"),
                           QStringLiteral("alter table Prefs add column FTPUser Text"),
                           QStringLiteral("alter table Prefs add column FTPPass Text"),
                           QStringLiteral("alter table Prefs add column FTPPort Integer")}) &&
               SetStartingValues(step, {{45, "PrefixDocName", QStringLiteral("Pièces ")}});
    });
}

} // namespace DB
