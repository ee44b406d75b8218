// Upgrade steps 140 to 190: pictures keyed by preset, the order of the
// presets, the default presets and size, and preference columns 42 to 51.

#include "storage/DB.h"
#include "storage/DB_Upgrade.h"

#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include "core/AppPrefs.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Shared.h"

namespace DB {

using namespace Upgrade;

namespace {

// Stores again the picture each preset names.
bool StorePresetPictures() {
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset->PicturePath.isEmpty())
            continue;
        const QImage picture = LoadThePicFromStamp(preset->PicturePath);
        if (picture.isNull())
            continue;
        const qint64 result = SaveStampPicInDb(preset->ID, picture);
        if (result != 0) {
            CurrentApp().ShowMessage(DBErrors(result) + QStringLiteral(" : Stampy : ") +
                                     QString::number(preset->ID) +
                                     QStringLiteral(" Method : Update140"));
            return false;
        }
    }
    return true;
}

// The preset "Invisible": no text, no picture, on the size "5 * 5".
Stampy InvisiblePreset() {
    Stampy preset;
    preset.Counter = 1;
    preset.CounterAutoIncrement = true;
    preset.FinalPicSize = QStringLiteral("5 * 5");
    preset.PicAlignement = 1;
    preset.PictureScale = 100;
    preset.StampyName = QStringLiteral("Invisible");
    preset.TextAlignement = 1;
    preset.TextFont = QStringLiteral("Arial");
    preset.TextSize = 11;
    preset.TransparentPic = true;
    return preset;
}

} // namespace

bool Update140() {
    return RunStep(140, [](platform::SqlDatabase& db, AddedColumns& added) {
        if (!db.SQLExecute(QStringLiteral("delete from ThePics ")))
            return Fail(db);
        return AddColumns(db, {QStringLiteral("alter table ThePics add column StampId Integer")},
                          added) &&
               StampyModule_Shared::LoadAllStampiesFromTable() && StorePresetPictures();
    });
}

bool Update150() {
    // The library is read again only after the order has been given: at or
    // above 150 the step does nothing at all.
    const std::optional<qint64> version = GetCurrentVersion(*CurrentApp().ZRDB);
    if (!version)
        return false;
    if (*version >= 150)
        return true;
    return RunStep(150,
                   [](platform::SqlDatabase& db, AddedColumns& added) {
                       if (!AddColumns(
                               db,
                               {QStringLiteral("alter table Stamps add column TheOrder Integer")},
                               added))
                           return false;
                       auto rows = db.SQLSelect(QStringLiteral("select * from Stamps order by Id"));
                       if (db.Error()) {
                           DB_Shared::DisplayDatabaseError(false);
                           return false;
                       }
                       for (qint64 order = 0; !rows->AfterLastRow(); rows->MoveNext(), ++order) {
                           rows->Edit();
                           rows->SetValue(QStringLiteral("TheOrder"), order);
                           if (!rows->Update())
                               return Fail(db);
                       }
                       return true;
                   }) &&
           StampyModule_Shared::LoadAllStampiesFromTable();
}

bool Update160() {
    return RunStep(160, [](platform::SqlDatabase& db, AddedColumns& added) {
        return AddColumns(
            db,
            {QStringLiteral("alter table Prefs add column UseCounterStamp boolean"),
             QStringLiteral("alter table Prefs add column DispalyCounterPrefixAndSuffix boolean")},
            added);
    });
}

bool Update170() {
    return RunStep(170, [](platform::SqlDatabase&, AddedColumns&) {
        if (StampyModule::CreateDefaultStamp() < 0)
            return false;
        if (!StampySizesModule::LoadCustomSize())
            return false;
        StampySizesModule::CreateCustomSize(QStringLiteral("5 * 5"), 5, 5);
        if (!StampySizesModule::SaveCustomSize())
            return false;
        Stampy invisible = InvisiblePreset();
        return invisible.SaveToStampTable(false) == 0;
    });
}

bool Update180() {
    return RunStep(180, [](platform::SqlDatabase& db, AddedColumns& added) {
        return AddColumns(
                   db,
                   {QStringLiteral("alter table Prefs add column ThumbNailSliderValue integer")},
                   added) &&
               SetStartingValues(db, {{44, "ThumbNailSliderValue", qint64(200)}}, added);
    });
}

bool Update190() {
    return RunStep(190, [](platform::SqlDatabase& db, AddedColumns& added) {
        return AddColumns(db,
                          {QStringLiteral("alter table Prefs add column PrefixDocName Text"),
                           QStringLiteral("alter table Prefs add column ExternalLink Boolean"),
                           QStringLiteral("alter table Prefs add column CommandLine Text"),
                           QStringLiteral("alter table Prefs add column FTPAdress Text"),
                           QStringLiteral("alter table Prefs add column FTPUser Text"),
                           QStringLiteral("alter table Prefs add column FTPPass Text"),
                           QStringLiteral("alter table Prefs add column FTPPort Integer")},
                          added) &&
               SetStartingValues(db, {{45, "PrefixDocName", QStringLiteral("Pièces ")}}, added);
    });
}

} // namespace DB
