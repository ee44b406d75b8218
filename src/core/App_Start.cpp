// The start-up. Event_Open writes its log lines, runs AppInit, applies the
// command-line options and sets the interface theme; AppInit runs its steps
// in a fixed order, listed once below. A step that fails fatally (no usable
// database) ends the start-up: the error goes to stderr, nothing is written
// back, and the program ends with a non-zero status.

#include "core/App.h"

#include "common/BuildingOptions.h"
#include "controls/BuildingOptions_Widgets.h"
#include "controls/PrefModule.h"
#include "core/AppServices.h"
#include "core/TheCommandLine.h"
#include "core/Veltrane.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Prefs.h"
#include "windowkit/MenuBar1.h"

#include <QDateTime>

#include <exception>

std::vector<App::StartupStep> App::StartupSteps() {
    auto done = [](auto&& action) {
        return [action]() {
            action();
            return true;
        };
    };
    return {
        {"SetDate", done([this] { d = QDateTime::currentDateTime(); })},
        {"OpenDatabase", [] { return AppServices::OpenOrCreateDatabase(); }},
        {"UpgradeDatabase", [] { return AppServices::UpgradeDatabase(); }},
        {"DefineSubFolders", [] { return AppServices::DefineSubFolders(); }},
        // A row that cannot be read is reported and the defaults are used;
        // they are then not written back at quit.
        // A row held by other runs past the start's wait is not a damaged
        // one: running on the defaults would stamp with another preset, so
        // the start ends.
        {"LoadPreferences",
         [this] {
             PrefsLoaded = DB::Pref_DBToApp(*this);
             return PrefsLoaded || !ZRDB->Busy();
         }},
        {"SetHelpMenu", done([] { BuildingOptions::SetHelpMenu(MenuBar1::instance()); })},
        {"CleanTempFolder", done([this] { CleanTempFolder(); })},
        {"LoadSizes", done([] { AppServices::LoadSizes(); })},
        {"TabPositionInit", done([this] { TabPositionInit(); })},
        {"InitSounds", done([] { AppServices::InitSounds(); })},
        // Without a library, or without a preset to stamp with, nothing can
        // be stamped: the start-up ends rather than go on half made. An
        // empty library receives the default preset first.
        {"LoadPresets", [] { return AppServices::LoadPresets(); }},
        {"SelectPreset",
         [this] {
             return AppServices::MakePresetCurrent(AppServices::FindPreset(Pref_StampyToUseID));
         }},
        {"ImportStampies", done([this] {
             if (!Pref_FirstLaunch) {
                 AppServices::ImportShippedPresets();
             }
         })},
        // Documents handed over by other starts while this one launched. The
        // program's own arguments are opened once the options are applied
        // (Event_OpenDocument, after start-up).
        {"OpenLaunchingItem", done([this] { OpenLaunchingItems(); })},
        {"EndLaunching", done([this] { AppIsLaunching = false; })},
        {"ChangeMenuItems", done([] { Veltrane::ChangeMenuItems(MenuBar1::instance()); })},
        {"ParseCommandLine", done([this] {
             AppCommandLine = std::make_unique<TheCommandLine>(arguments());
             AppCommandLine->TheLaunchingCommandAnalyse();
         })},
        {"AppInitDone",
         done([this] { WriteCommandLineDebugLog(QStringLiteral("Corvelle : AppInit Done")); })},
        // The automatic update check: never in a command-line run.
        {"TestForUpdate", done([this] {
             if (Pref_AutoUpdate && !silent_ && TestForUpdate)
                 TestForUpdate(false);
         })},
    };
}

QStringList App::StartupStepNames() {
    QStringList names;
    for (const StartupStep& step : StartupSteps()) {
        names << QLatin1String(step.name);
    }
    return names;
}

bool App::AppInit() {
    // Starts and runs at the same moment on one data folder (a script
    // stamping a batch in parallel) hold the database in turn, for longer
    // than a later statement waits: the start waits for it as long as it
    // waits for the start that makes it.
    DatabaseWaitMs = kStartDatabaseWaitMs;
    const bool started = RunStartupSteps();
    DatabaseWaitMs = platform::SqlDatabase::kBusyTimeoutMs;
    if (ZRDB)
        ZRDB->SetBusyWait(DatabaseWaitMs);
    return started;
}

bool App::RunStartupSteps() {
    bool databaseReady = false;
    for (const StartupStep& step : StartupSteps()) {
        if (OnStartupStep) {
            OnStartupStep(QLatin1String(step.name));
        }
        if (!step.run()) {
            StartupFailed(QStringLiteral("Corvelle : start-up failed: ") + QLatin1String(step.name),
                          databaseReady);
            return false;
        }
        databaseReady = databaseReady || qstrcmp(step.name, "UpgradeDatabase") == 0;
    }
    return true;
}

void App::StartupFailed(const QString& message, bool databaseReady) {
    WriteCommandLineDebugLog(message);
    StartupFailure = ExitCode::StartupFailed;
    Fail(ExitCode::StartupFailed);
    // A command-line run whose database is usable replaces the stored run
    // log with its own, so that the caller never reads an earlier run's log
    // as this one's. A database that could not be opened or brought up to
    // date is left as it is.
    if (silent_ && databaseReady) {
        StoreCommandLineResult();
    }
    QCoreApplication::exit(static_cast<int>(ExitCode::StartupFailed));
}

void App::Event_Open() {
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : App Opening"));
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : Open"));
    for (const QString& stage : platform::KeptImportStages()) {
        WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : an interrupted settings import left a folder that may hold "
                           "files of the earlier data folder; it is kept as it is: ") +
            stage);
    }
    if (silent_) {
        // A silent run must end, whatever goes wrong: an error that would
        // leave the program running ends the run with a failure instead.
        try {
            OpenSequence();
        } catch (const std::exception& error) {
            WriteCommandLineDebugLog(QStringLiteral("Corvelle : error: ") +
                                     QString::fromUtf8(error.what()));
            // Before the end of the start-up the start failed; after it, the
            // document's processing did.
            Fail(AppIsLaunching ? ExitCode::StartupFailed : ExitCode::DocumentUnreadable);
            if (ZRDB) {
                StoreCommandLineResult();
            }
            CloseAppAfterCommandLine();
        }
        return;
    }
    OpenSequence();
}

void App::OpenSequence() {
    HoldInstanceLock();
    if (!AppInit()) {
        return;
    }
    if (AppCommandLine && AppCommandLine->WithSelector) {
        ApplyCommandLineOptions();
    }
    PrefModule::ByDefault();
    if (silent_) {
        RunCommandLine();
        return;
    }
    if (documents_.isEmpty()) {
        Event_NewDocument();
    }
    for (const QString& document : std::as_const(documents_)) {
        Event_OpenDocument(document);
    }
}
