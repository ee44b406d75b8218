#pragma once

// The program-wide state that every subsystem reads and writes: the user's
// preferences (the Pref_ members, declared once in PrefsTable.h), the date that
// stamps print, the open database, the working folders, the stamping-position
// names and the run log. It holds no widget, so headless code and tests use it
// directly; the application object App derives from it and installs itself as
// the current one.

#include "core/PrefsTable.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class SqlDatabase;
}
class TheCommandLine;

struct AppPrefs {
    AppPrefs();
    virtual ~AppPrefs();
    AppPrefs(const AppPrefs&) = delete;
    AppPrefs& operator=(const AppPrefs&) = delete;

    // ---- Stored preferences (one member per row of PrefsTable.h) ----
#define MQ_DECLARE_PREF(name, type, initial, position, column, kind, group) type name = initial;
    MQ_STORED_PREFS(MQ_DECLARE_PREF)
#undef MQ_DECLARE_PREF

    // ---- Preferences that live only in memory ----
    bool Pref_Interface_WithAlternate = false;
    QColor Pref_Interface_List_Alternate_Color = QColor(Qt::black);
    bool Pref_Interface_WithBackGround = false;
    QColor Pref_Interface_Window_Background_Color = QColor(Qt::black);
    QString Pref_FTPPortStr; // the FTP port as typed in the preferences window

    // ---- Other application state ----
    // The date and time that stamps print: the moment of start-up, renewed
    // only by the stamp editor's timer while that window is open.
    QDateTime d;
    // The open application database; null until start-up opens or creates it.
    std::unique_ptr<platform::SqlDatabase> ZRDB;
    QString BkFolder;   // <data folder>/Bk
    QString TempFolder; // <data folder>/Bk/Temp, emptied at start-up and at close
    // One path per document opened since launch, in opening order.
    QStringList TheSourceFile;
    qint64 CurrentSourceFileIndice = 0;
    QString PrinterSettings; // printer set-up kept from one print job to the next
    // The document handed over while the program was still launching.
    QString LaunchingItem;
    bool AppIsLaunching = true;
    // The five localized stamping-position names, in the order top left, top
    // right, bottom left, bottom right, centre; Pref_DocListPositionInd and
    // every preset's DocListPositionInd index it.
    QStringList TabPosition;
    // The parsed launch command line; null until start-up creates it.
    std::unique_ptr<TheCommandLine> AppCommandLine;
    // The run log: every line written through WriteCommandLineDebugLog, each
    // preceded by CR LF.
    QString AppCommandLineResult;

    // ---- Operations that headless code calls ----
    // Writes one log line to stderr and appends CR LF and the line to the run
    // log.
    void WriteCommandLineDebugLog(const QString& text);
    // Fills TabPosition with the five stamping-position names.
    void TabPositionInit();
    // Deletes the contents of TempFolder (never the folder itself, never
    // anything outside it).
    void CleanTempFolder();
    // Loads the current preset's picture into the engine's picture slots.
    virtual void LoadPicForStamps();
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

    // Shows a message to the user. The base writes it to stderr and the run
    // log; the application object shows a message box unless it runs silently.
    virtual void ShowMessage(const QString& text);
};

// The running application's state (the App object in the program; what a test
// installed otherwise). Never null once the program or a test has started.
AppPrefs& CurrentApp();

// Makes `prefs` the current application state; tests install a local one.
// Passing nullptr removes it.
void InstallCurrentApp(AppPrefs* prefs);
