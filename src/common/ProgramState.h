#pragma once

// The program-wide state that code below the windows works with, as honest
// parts: the preferences (a Prefs value, its base), the date that stamps
// print, the open database, the working folders, the stamping-position names,
// the run log and the message sink. The application object owns one (it
// derives from it) and hands it down by reference; a test makes its own. No
// code below the windows reaches the application object.

#include "common/MessageSink.h"
#include "common/Prefs.h"
#include "common/RunLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class SqlDatabase;
}

struct ProgramState : Prefs {
    ProgramState();
    virtual ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // The preferences alone, as a value.
    Prefs& prefs() { return *this; }
    const Prefs& prefs() const { return *this; }

    // The date and time that stamps print: the moment of start-up, renewed
    // only by the stamp editor's timer while that window is open.
    QDateTime d;
    // The open application database; null until start-up opens or creates it.
    std::unique_ptr<platform::SqlDatabase> ZRDB;
    // How long a statement on ZRDB waits for a database that another start
    // or run holds before it reports it busy: longer while the program
    // starts (see App::AppInit). Given to every connection made as ZRDB.
    int DatabaseWaitMs;
    // The connection to the update task database, opened by the update
    // window's Download and Install; null until then.
    std::unique_ptr<platform::SqlDatabase> UpdaterDB;
    // The working folders: <data folder>/Bk and <data folder>/Bk/Temp, the
    // latter emptied at start-up and at close.
    QString BkFolder;
    QString TempFolder;
    // The five localized stamping-position names, in the order top left, top
    // right, bottom left, bottom right, centre; Pref_DocListPositionInd and
    // every preset's DocListPositionInd index it.
    QStringList TabPosition;
    // The printer set-up kept from one print job to the next.
    QString PrinterSettings;
    // Set once the settings were imported: from then until the program ends,
    // nothing writes the state in memory (presets, sizes, preferences) over
    // the imported files, neither a window that closes or loses activation
    // nor the close at quit.
    bool RestartPending = false;
    // The run log, stored in the CommandLine row at the end of a command-line
    // run.
    RunLog AppCommandLineResult;

    // Writes one log line to stderr and to the run log.
    void WriteCommandLineDebugLog(const QString& text) { AppCommandLineResult.Write(text); }
    // Hands a message for the user to the message sink. Reporting changes
    // nothing of the state, so a read-only state may report too.
    void ShowMessage(const QString& text) const { messages().ShowMessage(text); }
    // The message sink: the one installed, else the run log's.
    MessageSink& messages() const { return sink_ ? *sink_ : logSink_; }
    // Installs the sink that messages go to (not owned; it must outlive its
    // use); nullptr restores the run log's.
    void SetMessageSink(MessageSink* sink) { sink_ = sink; }

    // Fills TabPosition with the five stamping-position names.
    void TabPositionInit();
    // Deletes the contents of TempFolder (never the folder itself, never
    // anything outside the data folder).
    void CleanTempFolder() const;

private:
    // Writing to the run log through the default sink is reporting, not a
    // change of the state that holds it.
    mutable LogMessageSink logSink_{AppCommandLineResult};
    MessageSink* sink_ = nullptr;
};
