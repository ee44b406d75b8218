#include "storage/DB.h"

#include "storage/DB_Shared.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/Folders.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DB {

namespace {

// The first schema and its first rows, executed exactly as they stand.
const char* const kCreationStatements[] = {
    "create table Version( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT, TheVersion integer )",
    "insert into Version VALUES ('1', '0')",
    "create table Prefs ( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT,TextFont varchar,TextSize "
    "integer, TextAlignement integer,TextColor varchar, TheText varchar, DateSetting integer, "
    "TimeSetting integer, Counter int, PicturePath varchar,PictureScale  double, PictureBk "
    "boolean, "
    "CounterPrefix varchar, CounterSuffix varchar, PicBKColor varchar, PicAlignement int,BKColorOn "
    "boolean, TextBold Boolean, TextItalic Boolean, TextUnderLine Boolean, PicBorder boolean, "
    "PicBorderColor varchar , FinalPicSize varchar , IncrementAuto boolean)",
    "insert into Prefs VALUES "
    "('1','Helvetica','16','2','&c0000FF','Temp','1','1','1','Marquillo','17','true','','','&"
    "cFFFFFF','2','0','1','0','0','1','&c4C4C4C00','100 * 100','true')",
    "create table CustomSize( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT, TheName varchar , "
    "TheWidth integer, TheHeight integer )",
    "insert into CustomSize VALUES ('1', '100 * 100','100','100')",
    "create table ThePics ( Id integer NOT NULL PRIMARY KEY AUTOINCREMENT, ThePicString varchar )",
    "insert into ThePics VALUES('1','')",
};

void ShowCreationError(MessageSink& messages) {
    messages.ShowMessage(Strings::kDatabaseError() + QStringLiteral("\n\n") +
                         Strings::kDateBaseCreationError());
}

// Creates the tables and first rows, then puts the localized sample text and
// the background flag into the preferences row.
bool FillNewDatabase(platform::SqlDatabase& db) {
    platform::SqlTransaction transaction(db);
    if (!transaction.IsOpen())
        return false;
    for (const char* statement : kCreationStatements) {
        if (!db.SQLExecute(QString::fromLatin1(statement)))
            return false;
    }
    auto rows = db.SQLSelect(QStringLiteral("select * from Prefs where Id =1"));
    if (db.Error() || rows->RowCount() < 1)
        return false;
    rows->Edit();
    rows->SetValue(6, Strings::kTextSample());
    rows->SetValue(17, true);
    return rows->Update() && transaction.Commit();
}

bool MakeFolder(const QString& path) {
    return platform::MakePrivateFolder(path);
}

} // namespace

bool DefineDatabase(ProgramState& state) {
    state.ZRDB = std::make_unique<platform::SqlDatabase>();
    if (DB_Shared::DataFolderPath().isEmpty()) {
        ShowCreationError(state.messages());
        return false;
    }
    const QString path = DB_Shared::DBPath();
    if (QFileInfo::exists(path))
        return true;
    platform::SqlDatabase& db = *state.ZRDB;
    if (!db.CreateDatabaseFile(path, DB_Shared::DatabaseKey())) {
        ShowCreationError(state.messages());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!FillNewDatabase(db)) {
        // A half-made file would open as a valid database at the next start.
        const QString message = db.ErrorMessage();
        db.Close();
        QFile::remove(path);
        state.ShowMessage(Strings::kDatabaseError() + QStringLiteral("\n\n") +
                          Strings::kDateBaseCreationError() + QStringLiteral("\n") + message);
        return false;
    }
    return true;
}

bool DefineSubFolders(ProgramState& state) {
    const QString data = DB_Shared::DataFolderPath();
    if (data.isEmpty())
        return false;
    const QString bk = QDir(data).filePath(QStringLiteral("Bk"));
    const QString temp = QDir(bk).filePath(QStringLiteral("Temp"));
    if (!MakeFolder(bk) || !MakeFolder(temp))
        return false;
    state.BkFolder = bk;
    state.TempFolder = temp;
    return true;
}

std::optional<qint64> GetCurrentVersion(platform::SqlDatabase& db, MessageSink& messages) {
    // Every step and the library's order depend on the version: a version
    // that cannot be read is never taken for 0.
    auto rows = db.SQLSelect(QStringLiteral("select * from Version where Id =1"));
    if (db.Error()) {
        DB_Shared::DisplayDatabaseError(db, messages, false);
        return std::nullopt;
    }
    if (rows->RowCount() < 1) {
        messages.ShowMessage(Strings::kDatabaseError() + QStringLiteral("\n\n") +
                             QStringLiteral("The database has no version row."));
        return std::nullopt;
    }
    return rows->IntegerValue(2);
}

bool UpdateVersionNumber(platform::SqlDatabase& db, MessageSink& messages, qint64 version) {
    platform::SqlTransaction transaction(db);
    auto rows = db.SQLSelect(QStringLiteral("select * from Version where Id =1"));
    bool ok = !db.Error() && rows->RowCount() > 0;
    if (ok) {
        rows->Edit();
        rows->SetValue(2, version);
        ok = rows->Update() && transaction.Commit();
    }
    if (!ok)
        messages.ShowMessage(db.Error() ? db.ErrorMessage()
                                        : QStringLiteral("The database has no version row."));
    return ok;
}

StartResult StartDatabase(ProgramState& state) {
    switch (DB_Shared::OpenZRDataBase(state)) {
    case DB_Shared::OpenResult::Failed:
        return StartResult::OpenFailed;
    case DB_Shared::OpenResult::Missing:
        if (!DefineDatabase(state))
            return StartResult::CreateFailed;
        if (!state.ZRDB->IsConnected()) {
            // The file appeared meanwhile: open it as an existing one.
            if (DB_Shared::OpenZRDataBase(state) != DB_Shared::OpenResult::Opened)
                return StartResult::OpenFailed;
        }
        break;
    case DB_Shared::OpenResult::Opened:
        break;
    }
    if (!UpdateAll(state))
        return StartResult::UpgradeFailed;
    if (!DefineSubFolders(state)) {
        state.ShowMessage(Strings::kDatabaseError() + QStringLiteral("\n\n") +
                          Strings::kDateBaseCreationError());
        return StartResult::CreateFailed;
    }
    return StartResult::Ready;
}

} // namespace DB
