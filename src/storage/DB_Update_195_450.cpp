// Upgrade steps 195 to 450: preference columns 52 to 77, with the starting
// values of steps 300, 310 and 400 written by column name, and the
// documents-list template of step 240.

#include "storage/DB.h"
#include "storage/DB_Upgrade.h"

#include "common/BordereauTemplate.h"
#include "common/General_Utilities.h"
#include "common/ProgramState.h"
#include "platform/sql/SqlDatabase.h"

#include <QColor>
#include <QFileInfo>

namespace DB {

using namespace Upgrade;

namespace {

bool ColumnsStep(ProgramState& state, qint64 number, const QStringList& statements) {
    return RunStep(state, number, [&](Step& step) { return AddColumns(step, statements); });
}

// Columns with starting values written by name, after the preferences row
// has been read.
bool ColumnsAndValuesStep(ProgramState& state, qint64 number, const QStringList& statements,
                          const std::vector<StartingValue>& values) {
    return RunStep(state, number, [&](Step& step) {
        return AddColumns(step, statements) && CheckPrefsRow(step) &&
               (values.empty() || SetStartingValues(step, values));
    });
}

} // namespace

bool Update195(ProgramState& state) {
    return ColumnsStep(state, 195, {QStringLiteral("alter table Prefs add column USePJ Boolean")});
}

bool Update210(ProgramState& state) {
    return ColumnsStep(state, 210, {QStringLiteral("alter table Prefs add column LinkOrder TEXT")});
}

bool Update220(ProgramState& state) {
    return ColumnsStep(state, 220,
                       {QStringLiteral("alter table Prefs add column LinkCmdUseGuil BOOLEAN")});
}

// The column named OutPutDirPath keeps the command arguments and the one
// named CmdLineArguments the output folder; stored databases rely on it.
bool Update230(ProgramState& state) {
    return ColumnsStep(state, 230,
                       {QStringLiteral("alter table Prefs add column UseOutPutDir BOOLEAN"),
                        QStringLiteral("alter table Prefs add column OutPutDirPath TEXT"),
                        QStringLiteral("alter table Prefs add column CmdLineArguments TEXT")});
}

// The template's own failure is reported by its installer; the step is done
// either way, as there is nothing in the database to undo. It goes beside
// the database (at start-up, the data folder; a trial of a database not in
// place yet installs beside its copy and never over the data folder's).
bool Update240(ProgramState& state) {
    return RunStep(state, 240, [](Step& step) {
        BordereauTemplate::InstallInto(QFileInfo(step.db.DatabaseFile()).absolutePath(), true,
                                       step.messages);
        return true;
    });
}

bool Update300(ProgramState& state) {
    return ColumnsAndValuesStep(
        state, 300,
        {QStringLiteral("alter table Prefs add column DocDPI Integer"),
         QStringLiteral("alter table Prefs add column JPEGQuality Integer")},
        {{0, "DocDPI", qint64(200)}, {0, "JPEGQuality", qint64(100)}});
}

bool Update310(ProgramState& state) {
    return ColumnsAndValuesStep(state, 310,
                                {QStringLiteral("alter table Prefs add column ViewNumber Integer")},
                                {{0, "ViewNumber", qint64(1)}});
}

bool Update400(ProgramState& state) {
    const QStringList statements = {
        QStringLiteral("alter table Prefs add column GenerateAllFiles BOOLEAN"),
        QStringLiteral("alter table Prefs add column GenerateDoc BOOLEAN"),
        QStringLiteral("alter table Prefs add column GenerateBCP BOOLEAN"),
        QStringLiteral("alter table Prefs add column GenerateTxt BOOLEAN"),
        QStringLiteral("alter table Prefs add column NumberPages BOOLEAN"),
        QStringLiteral("alter table Prefs add column PiecePrefix INTEGER"),
        QStringLiteral("alter table Prefs add column CustumPrefix TEXT"),
        QStringLiteral("alter table Prefs add column NumberPageFont  TEXT"),
        QStringLiteral("alter table Prefs add column NumberPageFontSize  INTEGER"),
        QStringLiteral("alter table Prefs add column NumberPageFontColor TEXT"),
        QStringLiteral("alter table Prefs add column NumberPageBold BOOLEAN"),
        QStringLiteral("alter table Prefs add column NumberPageItalic BOOLEAN"),
        QStringLiteral("alter table Prefs add column NumberPageUnderLine BOOLEAN"),
        QStringLiteral("alter table Prefs add column NumberPagePosition  INTEGER"),
        QStringLiteral("alter table Prefs add column NumberPageX  INTEGER"),
        QStringLiteral("alter table Prefs add column NumberPageY  INTEGER")};
    const std::vector<StartingValue> values = {
        {0, "GenerateAllFiles", true},
        {0, "GenerateDoc", true},
        {0, "GenerateBCP", true},
        {0, "GenerateTxt", true},
        {0, "NumberPages", true},
        {0, "PiecePrefix", qint64(0)},
        {0, "CustumPrefix", QString(QLatin1String(""))},
        {0, "NumberPageFont", QStringLiteral("System")},
        {0, "NumberPageFontSize", qint64(12)},
        {0, "NumberPageFontColor", General_Utilities::ColorToString(QColor(0, 0, 0))},
        {0, "NumberPageBold", false},
        {0, "NumberPageItalic", false},
        {0, "NumberPageUnderLine", false},
        {0, "NumberPagePosition", qint64(0)},
        {0, "NumberPageX", qint64(-10)},
        {0, "NumberPageY", qint64(10)}};
    return ColumnsAndValuesStep(state, 400, statements, values);
}

bool Update450(ProgramState& state) {
    return ColumnsAndValuesStep(
        state, 450, {QStringLiteral("alter table Prefs add column NoCheckForOffice BOOLEAN")}, {});
}

bool UpdateAll(ProgramState& state, const CreationHook& hook) {
    const std::pair<int, bool (*)(ProgramState&)> steps[] = {
        {81, Update081},  {90, Update090},  {91, Update091},  {95, Update095},  {98, Update098},
        {102, Update102}, {110, Update110}, {120, Update120}, {140, Update140}, {150, Update150},
        {160, Update160}, {170, Update170}, {180, Update180}, {190, Update190}, {195, Update195},
        {210, Update210}, {220, Update220}, {230, Update230}, {240, Update240}, {300, Update300},
        {310, Update310}, {400, Update400}, {450, Update450}};
    for (const auto& [number, step] : steps) {
        if (!step(state))
            return false;
        if (hook)
            hook(QString::number(number));
    }
    return true;
}

} // namespace DB
