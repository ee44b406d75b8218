// A settings import in the running program: it ends the program with status
// 0 after telling the user to start again, and nothing that closes on the way
// (the stamp editor, the quit itself) writes the state in memory over the
// imported files.

#include "core/App.h"

#include "TestFiles.h"

#include "common/RecordFile.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "core/AppServices.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "platform/Folders.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "stampeditor/wStamps.h"
#include "storage/DB_Prefs.h"
#include "storage/DB_Shared.h"
#include "windows/wPalette.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFile;

// The start-up steps that an import follows, as the program runs them.
void Start(App& app) {
    // An ASSERT in this helper returns only from the helper, so callers wrap Start in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The order matters: the upgrade works on the opened
    // database, and preset 0 can only be made current after LoadPresets.
    ASSERT_TRUE(AppServices::OpenOrCreateDatabase());
    ASSERT_TRUE(AppServices::UpgradeDatabase());
    ASSERT_TRUE(AppServices::DefineSubFolders());
    AppServices::InitSounds();
    ASSERT_TRUE(AppServices::LoadPresets());
    ASSERT_TRUE(AppServices::MakePresetCurrent(0));
    // Set by hand, because none of the calls above goes through Event_Open.
    app.PrefsLoaded = true;
}

TEST(AppSettingsImport, QuitsWithZeroAndLeavesTheImportedFilesAsImported) {
    App* app = App::instance();
    // App is one object per process and exec() below ends with it closed, so a second test in the
    // same process has no usable application and is skipped rather than failed.
    if (app->Closed())
        GTEST_SKIP() << "the close ran already in this process (ctest runs each test alone)";
    ASSERT_NO_FATAL_FAILURE(Start(*app));
    // Answers the alerts in place of a user. Without it a modal alert would wait for a click that
    // never comes.
    AlertModule::SetResponder(
        [](int, const QString&, const QString&) { return AlertModule::kActionButton; });
    QTemporaryDir outside;
    const QString exportFile = QDir(outside.path()).filePath("ExportCorvelle.txt");

    // Both choosers return the same path, so the import reads exactly what the export wrote. That
    // path lies outside the data folder and cannot disturb the listing compared at the end.
    PaletteHooks hooks;
    hooks.Restart = [app](const QString& note) { app->Restart(note); };
    hooks.ChooseExportFile = [&](const QString&) { return std::optional<QString>(exportFile); };
    hooks.ChooseImportFile = [&] { return std::optional<QString>(exportFile); };
    app->Pref_DocDPI = 150;
    const QString presetName = StampyModule_Shared::TheCurrentStamp->StampyName;
    // The quit may delete the windows; a QPointer then turns null, where a plain pointer would
    // dangle.
    QPointer<wPalette> palette = new wPalette(*app, hooks);
    palette->BExport_Action();
    const QList<QByteArray> pieces = RecordFile::split(ReadFile(exportFile));
    QStringList exportedNames;
    QByteArray exportedDatabase;
    // From index 2 on, names and contents alternate. With 7 pieces the loop reads the pairs 2/3
    // and 4/5 and stops at 6, since a name without a content after it is not a pair.
    for (qsizetype i = 2; i + 1 < pieces.size(); i += 2) {
        exportedNames << QString::fromUtf8(pieces.at(i));
        if (pieces.at(i) == "Marquillo.db")
            exportedDatabase = pieces.at(i + 1);
    }
    ASSERT_FALSE(exportedDatabase.isEmpty());

    // The preferences and a preset change after the export, with the stamp
    // editor open: both would save them on their way out.
    palette->TFDPI->setText("90");
    palette->PrefSave();
    // Changed in memory only. If a closing window stored it, the count of presetName at the end
    // would be 0 instead of 1.
    StampyModule_Shared::TheCurrentStamp->StampyName = QStringLiteral("Changed since");
    QPointer<wStamps> editor = wStamps::instance(*app, *app);
    ASSERT_TRUE(editor);
    // Queued, because a quit requested before exec() has no effect; the import has to run inside
    // the loop it ends.
    QTimer::singleShot(0, palette, [palette] { palette->BImport_Action(); });
    EXPECT_EQ(app->exec(), 0);
    EXPECT_TRUE(app->Closed());
    EXPECT_TRUE(editor.isNull() || editor->isHidden());

    const QString folder = platform::DataFolderLocation();
    // Hidden and system entries are listed too, so a leftover of the import fails the comparison
    // just as a missing file does.
    QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
    present.sort();
    exportedNames.sort();
    EXPECT_EQ(present, exportedNames);
    app->ZRDB->Close();
    EXPECT_EQ(ReadFile(QDir(folder).filePath("Marquillo.db")), exportedDatabase);

    // The next start reads what was exported.
    ProgramState next;
    // A fresh ProgramState carries nothing over from app, so the 150 expected below can only come
    // from disk; the running program last held 90.
    ASSERT_EQ(DB_Shared::OpenZRDataBase(next), DB_Shared::OpenResult::Opened);
    ASSERT_TRUE(DB::Pref_DBToApp(next));
    EXPECT_EQ(next.Pref_DocDPI, 150);
    EXPECT_EQ(next.ZRDB->SQLSelect("select count(*) from Stamps where StampyName = ?", {presetName})
                  ->IntegerValue(1),
              1);
    AlertModule::SetResponder({});
}

// Exhibits 1 to 109 printed, an export, Exhibits 110 to 119 printed, then the
// earlier export imported: the next start goes on at 120, never at a number
// given already.
TEST(AppSettingsImport, NumbersPrintedSinceTheExportAreNotGivenAgain) {
    App* app = App::instance();
    if (app->Closed())
        GTEST_SKIP() << "the close ran already in this process (ctest runs each test alone)";
    ASSERT_NO_FATAL_FAILURE(Start(*app));
    QStringList shown;
    // The lambda refers to the local list, so the responder has to be removed before the test
    // returns.
    AlertModule::SetResponder([&shown](int, const QString& message, const QString&) {
        shown << message;
        return AlertModule::kActionButton;
    });
    Stampy& preset = *StampyModule_Shared::TheCurrentStamp;
    const qint64 id = preset.ID;
    // Takes count numbers and moves the counter behind them: first 1 and count 109 give 110. A
    // refusal is recorded with its reason and yields 0, which the assertions on the result reject.
    const auto print = [&](qint64 count) {
        QString why;
        const std::optional<qint64> first = preset.TakeNumbers(*app, count, why);
        EXPECT_TRUE(first) << why.toStdString();
        preset.Counter = first.value_or(0) + count;
        return first.value_or(0);
    };
    preset.Counter = 1;
    ASSERT_EQ(print(109), 1);

    QTemporaryDir outside;
    const QString exportFile = QDir(outside.path()).filePath("ExportCorvelle.txt");
    PaletteHooks hooks;
    hooks.Restart = [app](const QString& note) { app->Restart(note); };
    hooks.ChooseExportFile = [&](const QString&) { return std::optional<QString>(exportFile); };
    hooks.ChooseImportFile = [&] { return std::optional<QString>(exportFile); };
    QPointer<wPalette> palette = new wPalette(*app, hooks);
    palette->BExport_Action();
    // These are 110 to 119, so the counter stands at 120 while the exported file still says 110.
    ASSERT_EQ(print(10), 110);

    shown.clear();
    QTimer::singleShot(0, palette, [palette] { palette->BImport_Action(); });
    EXPECT_EQ(app->exec(), 0);
    // The list was emptied after the export, so this also proves that the import shows a single
    // alert. The 1 fits the one preset that printed since the export.
    EXPECT_EQ(shown, QStringList{wPalette::kImportCountersKept(1) + "\n\n" +
                                 Strings::kAppRestartManually()});

    app->ZRDB->Close();
    // The presets live in module state, not in ProgramState. Without the reset the old ones,
    // already at 120, could satisfy the last check without anything being read from disk.
    StampyModule::ResetModuleState();
    ProgramState next;
    ASSERT_EQ(DB_Shared::OpenZRDataBase(next), DB_Shared::OpenResult::Opened);
    ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(next));
    const auto index = StampyModule_Shared::GetStampyToUse(id);
    // Checked before the cast below, which would turn a negative index into a huge one.
    ASSERT_GE(index, 0);
    QString why;
    EXPECT_EQ(StampyModule::TheStampies[size_t(index)]->TakeNumbers(next, 1, why), 120);
    AlertModule::SetResponder({});
}

} // namespace
