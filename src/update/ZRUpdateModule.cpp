/*
 * Runs an update check in two halves joined by one posted result. TestForUpdate reads what the
 * check needs on the main loop and starts a T_Update thread; the thread works from that copy and
 * queues its CheckResult back to the application object. ApplyResult then writes the module state
 * and arms a zero-delay timer that opens the window or shows a message. ChecksRunning rises before
 * the thread starts and falls when the result is taken, both on the main loop, so it needs no
 * lock.
 */
#include "update/ZRUpdateModule.h"

#include "common/L10n.h"
#include "common/UpdateServer.h"
#include "common/Version.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/NetworkState.h"
#include "update/UpdateCheckFailure.h"
#include "update/UpdateHooks.h"
#include "update/WUpdate2.h"

#include <QCoreApplication>

namespace ZRUpdateModule {

MQ_DEFINE_TEXT("ZRUpdateModule", kLatestVersion, "You are using the lastest version")
MQ_DEFINE_TEXT("ZRUpdateModule", kUpdate, "Update")

namespace {

// A small file under the base address; its body is empty when the transfer
// failed or the server did not answer 2xx.
platform::HttpResult Fetch(const QString& url, qint64 maxBytes) {
    // Both files fetched this way are small, so one limit of 30 seconds fits them.
    platform::HttpRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.timeoutSecs = 30;
    request.connectTimeoutSecs = 30;
    request.caFile = UpdateServer::CaFile();
    return platform::HttpGet(request);
}

// Without a WriteLog hook the line is dropped.
void Log(const QString& line) {
    if (UpdateHooks::Current().WriteLog)
        UpdateHooks::Current().WriteLog(line);
}

// Replaces the timer held in `slot`; the new one fires once, soon, on the
// main loop.
void Arm(QPointer<QTimer>& slot, std::function<void()> action) {
    // Deleting the old timer also drops an action that has not run yet, so each slot carries at
    // most one hand-over, the latest.
    delete slot.data();
    auto* timer = new QTimer(QCoreApplication::instance());
    // A single-shot timer is inactive once it has fired, which is what CheckUnderWay looks at; the
    // object itself stays until the slot is armed again.
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)] { action(); });
    slot = timer;
    timer->start();
}

// The early returns before the request leave reachedRequest false, which makes ApplyResult keep
// the module state of the last check. An empty base address sets no failure either, so such a
// check ends without a line or a message.
CheckResult Check(const CheckInput& input, bool withMessage) {
    CheckResult result;
    if (input.baseUrl.isEmpty())
        return result; // this build checks for no update
    const QString versionUrl = input.baseUrl + QStringLiteral("MQversion.txt");
    if (!platform::HttpUrlAllowed(versionUrl)) {
        result.log << QStringLiteral("Corvelle : Update address refused (https only): ") +
                          input.baseUrl;
        result.failure = UpdateCheckFailure::AddressRefused();
        return result;
    }
    if (!input.networkUp) {
        result.failure = UpdateCheckFailure::NoNetwork();
        return result;
    }
    // From here on ApplyResult replaces TextForTask, with an empty text if the transfer fails.
    result.reachedRequest = true;
    result.log << QStringLiteral("Corvelle : Testing file version");
    const platform::HttpResult fetched = Fetch(versionUrl, UpdateServer::kVersionFileMaxBytes);
    if (!fetched.ok()) {
        result.failure = UpdateCheckFailure::Reason(fetched);
        return result;
    }
    result.textForTask = UpdateServer::RemoveLineEndings(QString::fromUtf8(fetched.body));
    const auto fields = UpdateServer::ParseVersionFile(result.textForTask);
    // Set ahead to cover both returns below, a text without its fields and a version that does not
    // parse; cleared once the version is known to be readable.
    result.failure = UpdateCheckFailure::Unreadable();
    if (!fields)
        return result;
    result.log << QStringLiteral("Corvelle : Got last file version");
    if (fields->version.isEmpty() || !Version::Parse(fields->version))
        return result;
    result.failure.clear();
    result.gotVersion = true;
    // The notes are fetched only for a newer version, under a name built from its digits. If that
    // fetch fails the notes are empty, but newer stays true and the window still opens.
    if (Version::IsNewer(fields->version, input.runningVersion)) {
        result.newer = true;
        result.versionDigits = UpdateServer::VersionDigits(fields->version);
        result.macAppName = fields->archive;
        result.winAppName = fields->windows;
        result.notes = Fetch(input.baseUrl + UpdateServer::NotesFileName(result.versionDigits),
                             UpdateServer::kNotesMaxBytes)
                           .body;
    } else if (!withMessage) {
        result.log << QStringLiteral("Corvelle : No update needed");
    }
    return result;
}

QString RunningVersion() {
    const auto& hook = UpdateHooks::Current().ShortVersion;
    return hook ? hook() : QCoreApplication::applicationVersion();
}

bool NetworkUp(const QString& url) {
    const auto& hook = UpdateHooks::Current().NetworkUp;
    return hook ? hook(url) : platform::NetworkUpFor(url);
}

} // namespace

CheckResult UpdateVersion(const CheckInput& input, bool withMessage) {
    return Check(input, withMessage);
}

void TestForUpdate(bool withMessage) {
    Log(QStringLiteral("Corvelle : Test for Update"));
    auto* thread = new T_Update;
    thread->WithMessage = withMessage;
    // What the check needs of the program is read here, on the main loop.
    thread->Input.baseUrl = UpdateServer::BaseUrl();
    thread->Input.runningVersion = RunningVersion();
    // The test for an empty address comes first, so the network is not queried for an address that
    // does not exist.
    thread->Input.networkUp = !thread->Input.baseUrl.isEmpty() && NetworkUp(thread->Input.baseUrl);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Counted before the start, so CheckUnderWay is true as soon as TestForUpdate returns.
    ++ChecksRunning;
    thread->start(QThread::LowPriority);
}

// For the main loop only. The posted call lowers the count and arms the timer in one go, so no
// moment shows between them in which a running check looks finished.
bool CheckUnderWay() {
    const auto armed = [](const QPointer<QTimer>& timer) { return timer && timer->isActive(); };
    return ChecksRunning > 0 || armed(TheTimerUpdateMsg) || armed(TheTimerUpdateWindow);
}

void T_Update::Event_Run() {
    QThread::msleep(100); // lets the caller (start-up) finish first
    // Nothing of the program is written here: the main loop takes the result.
    const CheckResult result = Check(Input, WithMessage);
    // Copied so that the posted call holds values and not the thread object, which deletes itself
    // after it finishes.
    const bool withMessage = WithMessage;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [result, withMessage] {
            --ChecksRunning;
            ApplyResult(result, withMessage);
        },
        Qt::QueuedConnection);
}

void ApplyResult(const CheckResult& result, bool withMessage) {
    for (const QString& line : result.log)
        Log(line);
    if (!result.failure.isEmpty()) {
        Log(QStringLiteral("Corvelle : Update check not made : ") + result.failure);
        // Only the user who asked is told; a check of its own stays silent.
        if (withMessage) {
            const QString text = UpdateCheckFailure::Message(result.failure);
            Arm(TheTimerUpdateMsg, [text] { UpdateHooks::MsgBox(text); });
        }
    }
    if (!result.reachedRequest)
        return;
    // A failed transfer gets this far too, since the request was made; only the refusals before it
    // stop above.
    TextForTask = result.textForTask;
    // A check that read no version leaves the last-check date as it was.
    if (result.gotVersion && UpdateHooks::Current().SetLastDayCheck)
        UpdateHooks::Current().SetLastDayCheck(QDateTime::currentDateTime());
    if (result.newer) {
        VersionFieldRtfForW = result.notes;
        MacAppNameForW = result.macAppName;
        WinAppNameForW = result.winAppName;
        VersionNumberForW = result.versionDigits;
        // The window records the reply that filled it, whatever a later
        // check receives.
        const QString reply = result.textForTask;
        Arm(TheTimerUpdateWindow, [reply] { WUpdate2::TimerUpdateWindow_Action(reply); });
    } else if (withMessage && result.gotVersion) {
        // A version file read, and no newer version in it.
        Arm(TheTimerUpdateMsg, [] { UpdateHooks::MsgBox(kLatestVersion()); });
    }
}

} // namespace ZRUpdateModule
