#include "core/AppPrefs.h"

#include "common/Strings.h"
#include "common/UT.h"
#include "core/AppServices.h"
#include "core/TheCommandLine.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

#if __has_include("platform/sql/SqlDatabase.h")
#include "platform/sql/SqlDatabase.h"
#else
// Until the database layer is built, nothing can create a connection; the
// empty definition only lets the owner be destroyed.
namespace platform {
class SqlDatabase {};
} // namespace platform
#endif

namespace {

AppPrefs* gCurrent = nullptr;

// Lines of the system log go to stderr, one per line, as they are written.
void SystemLog(const QString& text) {
    const QByteArray line = text.toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

// The documents-list template's file name, reduced to a plain file name so
// that a translated name can never point outside the folder.
QString TemplateName() {
    const QString name = QFileInfo(Strings::kBordereauDocumentRTFName()).fileName();
    return (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
               ? QStringLiteral("Documents List.rtf")
               : name;
}

// Copies `source` over `destination` through a temporary file in the
// destination's folder, so that an installed template is replaced only by a
// complete copy.
bool CopyComplete(const QString& source, const QString& destination, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    if (out.write(in.readAll()) < 0 || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

AppPrefs::AppPrefs() = default;

AppPrefs::~AppPrefs() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

AppPrefs& CurrentApp() {
    // Headless code always finds a state: the defaults, when neither the
    // program nor a test has installed one.
    static AppPrefs fallback;
    return gCurrent ? *gCurrent : fallback;
}

void InstallCurrentApp(AppPrefs* prefs) {
    gCurrent = prefs;
}

void AppPrefs::WriteCommandLineDebugLog(const QString& text) {
    SystemLog(text);
    AppCommandLineResult += QStringLiteral("\r\n") + text;
}

void AppPrefs::TabPositionInit() {
    TabPosition << Strings::kTopLeft() << Strings::kTopRight() << Strings::kBottomLeft()
                << Strings::kBottomRight() << Strings::kCenter();
}

void AppPrefs::CleanTempFolder() {
    // Only a folder inside the data folder is ever emptied: an empty or
    // stray path (the working directory, a link) is refused.
    UT::EmptyTemporaryFolder(TempFolder, platform::DataFolder());
}

void AppPrefs::LoadPicForStamps() {
    AppServices::LoadPicForStamps();
}

bool AppPrefs::CopyBordereau(bool replace) {
    const QString folder = platform::DataFolder();
    if (folder.isEmpty()) {
        ShowMessage(Strings::kNoBordereau());
        return false;
    }
    const QString name = TemplateName();
    const QString destination = QDir(folder).filePath(name);
    if (!replace && QFileInfo::exists(destination)) {
        return true;
    }
    const QString source = QDir(platform::ResourcesFolder()).filePath(name);
    QString error;
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("the shipped template is missing");
    } else if (CopyComplete(source, destination, &error)) {
        return true;
    }
    ShowMessage(Strings::kNoBordereau() + QStringLiteral("\n") + name + QStringLiteral(": ") +
                error);
    return false;
}

QString AppPrefs::CheckRTFFile() {
    const QString folder = platform::DataFolder();
    const QString name = TemplateName();
    if (!folder.isEmpty()) {
        if (QFileInfo::exists(QDir(folder).filePath(name + QLatin1Char('d')))) {
            return QStringLiteral("rtfd");
        }
        if (QFileInfo::exists(QDir(folder).filePath(name))) {
            return QStringLiteral("rtf");
        }
    }
    CopyBordereau(true);
    return QStringLiteral("rtf");
}

QString AppPrefs::GetAppVersion() {
    const QStringList parts = QStringLiteral(MQ_VERSION).split(QLatin1Char('.'));
    return FormatVersion(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

QString AppPrefs::FormatVersion(int major, int minor, int bug) {
    QString version = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (bug != 0) {
        version += QLatin1Char('.') + QString::number(bug);
    }
    return version;
}

void AppPrefs::ShowMessage(const QString& text) {
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : ") + text);
}
