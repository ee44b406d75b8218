#include "storage/DB.h"

#include "storage/DB_Shared.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/RenameWhole.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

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

// The creation's message, with the detail of its cause when there is one.
void ShowCreationError(MessageSink& messages, const QString& detail = {}) {
    messages.ShowMessage(Strings::kDatabaseError() + QStringLiteral("\n\n") +
                         Strings::kDateBaseCreationError() +
                         (detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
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

// A new database is built under a name of its own and takes its real name
// only when it is whole, so that a start killed at any moment leaves either
// no database or a whole one. One start at a time builds it, holding the
// creation lock; the others wait for it and then open what it made. The
// building name is fixed: a start that holds the lock knows that a file
// there is what a start killed while building left, and removes it.
namespace {

constexpr int kCreationWaitMs = 60000;

QString BuildingPath(const QString& database) {
    const QFileInfo info(database);
    return QDir(info.absolutePath())
        .filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".building"));
}

// What stands at the database's name. A file of no bytes, or a database
// without a single table (what a start killed while it created the file in
// place left), holds no data at all: it is made again. Anything else is
// opened, and left as it is when it cannot be.
enum class Found { Nothing, Empty, Something };

bool HoldsNoTable(platform::SqlDatabase& db) {
    auto rows = db.SQLSelect(QStringLiteral("select count(*) from sqlite_master"));
    return !db.Error() && rows->RowCount() > 0 && rows->IntegerValue(1) == 0;
}

bool NothingAt(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

// Opens what stands there to tell: for the holder of the creation lock.
Found WhatStandsAt(const QString& path) {
    const QFileInfo info(path);
    if (NothingAt(path))
        return Found::Nothing;
    if (info.isSymLink() || !info.isFile())
        return Found::Something;
    if (info.size() == 0)
        return Found::Empty;
    platform::SqlDatabase probe;
    return probe.Connect(path, DB_Shared::DatabaseKey()) && HoldsNoTable(probe) ? Found::Empty
                                                                                : Found::Something;
}

void RemoveBuilding(const QString& building) {
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
}

// Builds the database at `building`: its first rows and, when asked, every
// upgrade step. The connection is closed at the end; nothing is left of a
// failed build.
bool Build(ProgramState& state, const QString& building, bool upgrade, const CreationHook& hook) {
    RemoveBuilding(building);
    platform::SqlDatabase& db = *state.ZRDB;
    if (!db.CreateDatabaseFile(building, DB_Shared::DatabaseKey())) {
        ShowCreationError(state.messages(), db.ErrorMessage());
        return false;
    }
    QFile::setPermissions(building, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (hook)
        hook(QStringLiteral("created"));
    bool built = FillNewDatabase(db);
    if (!built)
        ShowCreationError(state.messages(), db.ErrorMessage());
    else if (hook)
        hook(QStringLiteral("filled"));
    // The steps report their own failure.
    built = built && (!upgrade || UpdateAll(state, hook));
    db.Close();
    if (!built)
        RemoveBuilding(building);
    return built;
}

// Gives the built file the database's name: where the name is free, or
// where it holds a database that holds nothing. Whatever else took the name meanwhile
// is kept, and the built file goes. Connected to it when it is in place.
bool PutInPlace(ProgramState& state, const QString& building, const QString& path, Found found) {
    if (found == Found::Empty && WhatStandsAt(path) != Found::Empty) {
        RemoveBuilding(building);
        return true;
    }
    const int error = platform::RenameWhole(building, path, found == Found::Empty);
    if (error == EEXIST) {
        RemoveBuilding(building);
        return true;
    }
    if (error != 0) {
        RemoveBuilding(building);
        ShowCreationError(state.messages(), QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (state.ZRDB->Connect(path, DB_Shared::DatabaseKey()))
        return true;
    DB_Shared::DisplayDatabaseError(*state.ZRDB, state.messages(), false);
    return false;
}

// Makes the database unless one stands at its name (then true, unconnected).
bool MakeDatabase(ProgramState& state, bool upgrade, const CreationHook& hook) {
    state.ZRDB = std::make_unique<platform::SqlDatabase>();
    state.ZRDB->SetBusyWait(state.DatabaseWaitMs);
    if (DB_Shared::DataFolderPath().isEmpty()) {
        ShowCreationError(state.messages());
        return false;
    }
    const QString path = DB_Shared::DBPath();
    platform::FileLock lock;
    if (!lock.Lock(platform::DatabaseLockPath(path), platform::FileLock::Mode::Exclusive,
                   kCreationWaitMs)) {
        ShowCreationError(state.messages(),
                          QCoreApplication::translate(
                              "DB", "Another start of Marquillo is making it: start Marquillo "
                                    "again once that start has ended."));
        return false;
    }
    const Found found = WhatStandsAt(path);
    if (found == Found::Something)
        return true;
    const QString building = BuildingPath(path);
    if (!Build(state, building, upgrade, hook))
        return false;
    if (hook)
        hook(QStringLiteral("built"));
    if (!PutInPlace(state, building, path, found))
        return false;
    if (hook)
        hook(QStringLiteral("in place"));
    return true;
}

} // namespace

bool DefineDatabase(ProgramState& state) {
    return MakeDatabase(state, false, {});
}

StartResult OpenOrCreateDatabase(ProgramState& state, const CreationHook& hook) {
    // Twice: a database removed between the look and the opening is made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (NothingAt(DB_Shared::DBPath())) {
            if (!MakeDatabase(state, true, hook))
                return StartResult::CreateFailed;
            if (state.ZRDB->IsConnected())
                return StartResult::Ready;
            // Another start made it meanwhile: it is opened as an existing one.
        }
        switch (DB_Shared::OpenZRDataBase(state)) {
        case DB_Shared::OpenResult::Opened:
            if (!HoldsNoTable(*state.ZRDB))
                return StartResult::Ready;
            // A database that holds nothing is made again in its place.
            state.ZRDB->Close();
            if (!MakeDatabase(state, true, hook))
                return StartResult::CreateFailed;
            if (state.ZRDB->IsConnected())
                return StartResult::Ready;
            break;
        case DB_Shared::OpenResult::Failed:
            return StartResult::OpenFailed;
        case DB_Shared::OpenResult::Missing:
            break;
        }
    }
    ShowCreationError(state.messages());
    return StartResult::CreateFailed;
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

StartResult StartDatabase(ProgramState& state, const CreationHook& hook) {
    const StartResult opened = OpenOrCreateDatabase(state, hook);
    if (opened != StartResult::Ready)
        return opened;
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
