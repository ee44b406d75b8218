/*
 * Holds the pointer to the current application state and passes the windows' requests on to the
 * services and the template code. The preset and picture calls end in AppServices, which works on
 * CurrentApp() and not on the object called, so an instance must be installed before they act on
 * it. Error texts and version strings are built here from their arguments and constants alone.
 */
#include "core/AppPrefs.h"

#include "common/BordereauTemplate.h"
#include "common/Strings.h"
#include "core/AppServices.h"
#include "core/TheCommandLine.h"

namespace {

AppPrefs* gCurrent = nullptr;

} // namespace

AppPrefs::AppPrefs() = default;

AppPrefs::~AppPrefs() {
    // Destroying a state that is not the installed one leaves the current one in place.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

AppPrefs& CurrentApp() {
    // The application code always finds a state: the defaults, when neither
    // the program nor a test has installed one.
    static AppPrefs fallback;
    return gCurrent ? *gCurrent : fallback;
}

void InstallCurrentApp(AppPrefs* prefs) {
    // The pointer is not owned, and the state it replaces is not restored later.
    gCurrent = prefs;
}

void AppPrefs::LoadPicForStamps() {
    AppServices::LoadPicForStamps();
}

void AppPrefs::MakePresetCurrent(qint64 presetId) {
    // An unknown ID gives index -1, which selects the default preset.
    AppServices::MakePresetCurrent(AppServices::FindPreset(presetId));
}

PdfPasswordCheck AppPrefs::Mac_IsPdfEncrypted(const QString&) {
    return {PdfPasswordCheck::Result::NotEncrypted, {}, {}};
}

QString AppPrefs::GeneralErrorText(int code) {
    switch (code) {
    case -5000:
        return QStringLiteral("Unable to save the temp file before printing ");
    case -5001:
        return QStringLiteral("Unable to get the Graphics context for this printer setting");
    case -9985:
        return QStringLiteral("Unable to save the temp file before printing");
    case -10002:
        return Strings::kPrintingError();
    default:
        return QStringLiteral("Undefined error...");
    }
}

void AppPrefs::HandleGeneralError(int code) {
    ShowMessage(GeneralErrorText(code));
}

bool AppPrefs::CopyBordereau(bool replace) {
    return BordereauTemplate::Install(replace, messages());
}

QString AppPrefs::CheckRTFFile() {
    return BordereauTemplate::InstalledForm(messages());
}

QString AppPrefs::GetAppVersion() {
    const QStringList parts = QStringLiteral(MQ_VERSION).split(QLatin1Char('.'));
    // A missing part reads as 0: "2.1" gives 2, 1, 0 and shows as "2.1".
    return FormatVersion(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

QString AppPrefs::FormatVersion(int major, int minor, int bug) {
    QString version = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (bug != 0) {
        version += QLatin1Char('.') + QString::number(bug);
    }
    return version;
}
