#pragma once

// The update check: asks the update server for the current version on a
// thread of its own, compares it with the running version, fetches the
// release notes of a newer one and hands over to the main loop, which opens
// the update window (or, when the user asked, says that the version in use
// is the latest, or why the check could not be made). The thread only
// fetches and computes; everything the program keeps (the module state, the
// last-check date, the log lines, the timers) is written on the main loop
// from the one result it posts.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace ZRUpdateModule {

QString kLatestVersion(const QString& language = {});
QString kUpdate(const QString& language = {});

// The module state: what the last check received (empty at start).
inline QString TextForTask;            // the version file's reply, line ends removed
inline QString VersionNumberForW;      // the newer version's digits
inline QString MacAppNameForW;         // field 2: the release archive's file name
inline QString WinAppNameForW;         // field 3, kept as received
inline QByteArray VersionFieldRtfForW; // the release notes (RTF)
inline QString FileName;               // never set: the window's own download is not built

// The latest hand-over timers (App.TheTimerUpdateMsg/TheTimerUpdateWindow).
inline QPointer<QTimer> TheTimerUpdateMsg;
inline QPointer<QTimer> TheTimerUpdateWindow;
// The checks started whose result the main loop has not taken yet.
inline int ChecksRunning = 0;

// What a check found, posted from its thread to the main loop.
struct CheckResult {
    bool reachedRequest = false; // the version file was asked for
    QString textForTask;
    QStringList log;         // lines to write, in order
    bool gotVersion = false; // three fields and a version: the check date is set
    bool newer = false;
    QString versionDigits;
    QString macAppName;
    QString winAppName;
    QByteArray notes;
    // Why no version file could be compared (a sentence), or empty: the
    // request refused, failed or answered with no version file.
    QString failure;
};

// What a check is given, read on the main loop when it starts.
struct CheckInput {
    QString baseUrl; // https, or http to this computer; anything else: no request
    QString runningVersion;
    bool networkUp = false;
};

// Starts one check in the background and returns at once.
void TestForUpdate(bool withMessage);

// Whether a check started is still to hand its result to the main loop, or
// the window or message its result arms is still to come.
bool CheckUnderWay();

// The check itself, on the check's thread (tests call it directly).
CheckResult UpdateVersion(const CheckInput& input, bool withMessage);

// Takes a check's result on the main loop: the state, the date, the log
// lines, and the timer that opens the window or shows the message.
void ApplyResult(const CheckResult& result, bool withMessage);

class T_Update : public QThread {
    Q_OBJECT

public:
    bool WithMessage = false;
    CheckInput Input;
    void Event_Run();

protected:
    void run() override { Event_Run(); }
};

} // namespace ZRUpdateModule
