#pragma once

// The application's own state, above the program-wide state that it hands
// down (ProgramState: the preferences, the date, the database, the folders,
// the run log, the message sink): the documents opened since launch, the
// launching item, the parsed command line and the printer set-up. The
// application object App derives from it; the top-level code reaches it
// through CurrentApp(), code below the windows never does.

#include "common/ProgramState.h"
#include "windowkit/AppHost.h"

#include <QString>
#include <QStringList>

#include <memory>

class TheCommandLine;

struct AppPrefs : ProgramState, AppHost {
    AppPrefs();
    ~AppPrefs() override;

    // One path per document opened since launch, in opening order.
    QStringList TheSourceFile;
    qint64 CurrentSourceFileIndice = 0;
    // The document handed over while the program was still launching.
    QString LaunchingItem;
    bool AppIsLaunching = true;
    // The parsed launch command line; null until start-up creates it.
    std::unique_ptr<TheCommandLine> AppCommandLine;

    // Writes one line to the system log (stderr) only.
    static void SystemLog(const QString& text) { RunLog::SystemLog(text); }
    // ---- What the windows ask of the application (AppHost)
    // Loads the current preset's picture into the engine's picture slots.
    void LoadPicForStamps() override;
    void MakePresetCurrent(qint64 presetId) override;
    // Without the application object (a test's program), every document
    // opens without a password and nothing is asked.
    PdfPasswordCheck Mac_IsPdfEncrypted(const QString& path) override;
    // Shows the message of a printing error code.
    void HandleGeneralError(int code) override;
    static QString GeneralErrorText(int code);

    // Installs the shipped documents-list template into the data folder;
    // `replace` puts it over an installed one. True when the template is in
    // place afterwards.
    bool CopyBordereau(bool replace);
    // Which form of the documents-list template is installed: "rtfd" or
    // "rtf"; installs the shipped one first when neither is.
    QString CheckRTFFile();
    // The version for display: "2.1.2", or "2.1" when the third number is 0.
    static QString GetAppVersion();
    static QString FormatVersion(int major, int minor, int bug);
};

// The running application's state (the App object in the program; what a test
// installed otherwise). Never null once the program or a test has started.
// For the windows and the application code only.
AppPrefs& CurrentApp();

// Makes `prefs` the current application state; tests install a local one.
// Passing nullptr removes it.
void InstallCurrentApp(AppPrefs* prefs);
