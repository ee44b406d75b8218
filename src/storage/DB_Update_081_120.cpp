// Upgrade steps 81 to 120: preference columns 25 to 41 with their starting
// values, and the tables Stamps, CommandLine and VeltraneConnect.

#include "storage/DB.h"
#include "storage/DB_Upgrade.h"

#include "common/General_Utilities.h"
#include "platform/sql/SqlDatabase.h"

#include <QColor>

namespace DB {

using namespace Upgrade;

namespace {

// A step that appends columns to Prefs and gives some of them a starting
// value, addressed by position.
bool ColumnsStep(ProgramState& state, qint64 number, const QStringList& statements,
                 const std::vector<StartingValue>& values = {}) {
    // The body holds its arguments by reference; RunStep calls it before returning, while they
    // still exist.
    return RunStep(state, number, [&](Step& step) {
        // The columns must come first, because SetStartingValues fills only those that AddColumns
        // has just added. With no values the preferences row is not read at all.
        return AddColumns(step, statements) && (values.empty() || SetStartingValues(step, values));
    });
}

} // namespace

// The statements' order fixes the positions: AutoUpdate lands at 25, LastDayCheck at 26,
// Pref_FirstLaunch at 27 and Pref_SelectionColor at 28. Swapping or inserting a statement shifts
// them, and the step then stops at the layout check. The two middle columns get no starting value
// and stay NULL in the existing row. The order of the values list is free, as each entry carries
// its own name and position.
bool Update081(ProgramState& state) {
    return ColumnsStep(
        state, 81,
        {QStringLiteral("alter table Prefs add column  AutoUpdate boolean"),
         QStringLiteral("alter table Prefs add column  LastDayCheck date"),
         QStringLiteral("alter table Prefs add column  Pref_FirstLaunch boolean"),
         QStringLiteral("alter table Prefs add column  Pref_SelectionColor string")},
        {{28, "Pref_SelectionColor", General_Utilities::ColorToString(QColor(255, 0, 0))},
         {25, "AutoUpdate", true}});
}

// Positions 29 and 30 follow directly on the 28 of step 81, so the steps must run in ascending
// order.
bool Update090(ProgramState& state) {
    return ColumnsStep(
        state, 90,
        {QStringLiteral("alter table Prefs add column  HandleClipBoardAutomatically boolean"),
         QStringLiteral("alter table Prefs add column  ShowClipBoardMessage boolean")},
        {{29, "HandleClipBoardAutomatically", false}, {30, "ShowClipBoardMessage", false}});
}

bool Update091(ProgramState& state) {
    return ColumnsStep(state, 91,
                       {QStringLiteral("alter table Prefs add column  TransparentPic boolean")},
                       {{31, "TransparentPic", false}});
}

// Each value is written only if its column is new. If DocListX were already there, its stored
// value would stay, while the other three columns would still receive theirs.
bool Update095(ProgramState& state) {
    return ColumnsStep(state, 95,
                       {QStringLiteral("alter table Prefs add column  DocListParPage boolean"),
                        QStringLiteral("alter table Prefs add column  DocListX integer"),
                        QStringLiteral("alter table Prefs add column  DocListY integer"),
                        QStringLiteral("alter table Prefs add column  DocListPositionInd integer")},
                       {{32, "DocListParPage", false},
                        {33, "DocListX", qint64(-20)},
                        {34, "DocListY", qint64(20)},
                        {35, "DocListPositionInd", qint64(1)}});
}

// A database at version 95 runs this step and is then marked 98; one already at 98 or higher
// passes through unchanged.
bool Update098(ProgramState& state) {
    return ColumnsStep(state, 98,
                       {QStringLiteral("alter table Prefs add column  SoundsOn boolean"),
                        QStringLiteral("alter table Prefs add column  SoundForOne integer"),
                        QStringLiteral("alter table Prefs add column  SoundForMultiple integer")},
                       {{36, "SoundsOn", true},
                        {37, "SoundForOne", qint64(24)},
                        {38, "SoundForMultiple", qint64(15)}});
}

// Creates the preset table and takes Prefs up to position 41; the three new Prefs columns start as
// NULL. Besides Id, the table has 31 columns, and the insert of step 170 names each of them, so
// renaming one here would break that later step. TheOrder is not among them, since step 150 adds
// it.
bool Update102(ProgramState& state) {
    return RunStep(state, 102, [](Step& step) {
        // An existing Stamps table is kept as it stands, without comparing its columns. The new
        // Prefs columns are tried only once the table is there.
        return CreateTable(
                   step, QStringLiteral("Stamps"),
                   QStringLiteral(
                       "create table Stamps ( Id integer NOT NULL PRIMARY KEY "
                       "AUTOINCREMENT,StampyName varchar,TextFont varchar, TextSize integer, "
                       "TextAlignement integer,TextColor varchar, TheText varchar, DateSetting "
                       "integer, TimeSetting integer, Counter integer,PicturePath "
                       "varchar,PictureScale  double, PictureBk boolean, CounterPrefix varchar, "
                       "CounterSuffix varchar,PicBKColor varchar, PicAlignement integer,BKColorOn "
                       "boolean, TextBold Boolean, TextItalic Boolean, TextUnderLine Boolean, "
                       "PicBorder boolean, PicBorderColor varchar , FinalPicSize varchar , "
                       "IncrementAuto boolean, TransparentPic boolean, TextDiagonal boolean , "
                       "TextDiagonalAutoAdjust boolean, DocListParPage boolean , "
                       "DocListPositionInd integer , DocListX integer , DocListY integer )")) &&
               AddColumns(
                   step,
                   {QStringLiteral("alter table Prefs add column TextDiagonal boolean"),
                    QStringLiteral("alter table Prefs add column TextDiagonalAutoAdjust boolean"),
                    QStringLiteral("alter table Prefs add column StampyToUseID integer")});
    });
}

bool Update110(ProgramState& state) {
    return RunStep(state, 110, [](Step& step) {
        // The table name stands twice, once for the existence test and once in the statement, and
        // the two must agree; otherwise the test would look for a different table from the one
        // created.
        return CreateTable(step, QStringLiteral("CommandLine"),
                           QStringLiteral("create table CommandLine ( Id integer NOT NULL PRIMARY "
                                          "KEY AUTOINCREMENT, Results varchar )"));
    });
}

// Each step commits on its own, so if this one fails, step 110 stays recorded and the next run
// takes up the work here.
bool Update120(ProgramState& state) {
    return RunStep(state, 120, [](Step& step) {
        return CreateTable(step, QStringLiteral("VeltraneConnect"),
                           QStringLiteral("create table VeltraneConnect (Id integer NOT NULL "
                                          "PRIMARY KEY AUTOINCREMENT, Connection varchar, NumDos "
                                          "varchar, IdDocSource varchar )"));
    });
}

} // namespace DB
