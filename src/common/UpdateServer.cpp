/*
 * Works out where updates come from, where their files lie and whether an installation may replace
 * itself. Version text passes through RemoveLineEndings and ParseVersionFile as separate steps,
 * neither of which calls the other. RunningInstallRoot hands the running program's folder to
 * CheckedInstallRoot, which relies on ReadInstallMark for the final test. Refusals are answered
 * with an empty string or optional.
 */
#include "common/UpdateServer.h"

#include "platform/Folders.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

namespace UpdateServer {

namespace {
constexpr qint64 kMarkMaxBytes = 64 * 1024;
}

QString BaseUrl() {
    // A variable that is set but empty still overrides the build's address, which turns the update
    // check off.
    if (qEnvironmentVariableIsSet("MARQUILLO_UPDATE_BASE_URL"))
        return qEnvironmentVariable("MARQUILLO_UPDATE_BASE_URL");
    return QStringLiteral(MQ_UPDATE_BASE_URL);
}

QString CaFile() {
    return qEnvironmentVariable("MARQUILLO_UPDATE_CA_FILE");
}

QString RemoveLineEndings(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

std::optional<VersionFile> ParseVersionFile(const QString& text) {
    const QStringList fields = text.trimmed().split(QLatin1Char('%'));
    // Exactly two "%" signs are needed. Empty fields pass: "%%" gives three empty strings, so a
    // caller has to check the contents.
    if (fields.size() != 3)
        return std::nullopt;
    return VersionFile{fields[0], fields[1], fields[2]};
}

// "2.1.3" gives "213", from which NotesFileName makes "MQversion213.rtf".
QString VersionDigits(const QString& version) {
    QString digits = version;
    return digits.remove(QLatin1Char('.'));
}

bool IsPlainFileName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._+-]+$"));
    // The dot is an allowed character, so the pattern alone would accept both of these folder
    // names.
    return name != QLatin1String(".") && name != QLatin1String("..") &&
           plain.match(name).hasMatch();
}

QString NotesFileName(const QString& versionDigits) {
    return QStringLiteral("MQversion") + versionDigits + QStringLiteral(".rtf");
}

QString CacheFolder() {
    // The generic location has no application name in it, so programs with different names arrive
    // at the same folder.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(base).filePath(QStringLiteral("marquillo"));
}

QString UpdaterCopyFolder() {
    return QDir(CacheFolder()).filePath(QStringLiteral("CorvelleUpdater"));
}

QString UpdaterWorkFolder() {
    return QDir(CacheFolder()).filePath(QStringLiteral("CorvelleUpdate"));
}

QString TaskDatabasePath() {
    const QString folder = platform::DataFolderLocation();
    // Without this test an empty folder would make a path relative to the current directory.
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QStringLiteral("CorvelleUpdater.db"));
}

QString InstallMarkPath(const QString& root) {
    return QDir(root).filePath(QStringLiteral("share/marquillo/install.json"));
}

std::optional<InstallMark> ReadInstallMark(const QString& root) {
    QFile file(InstallMarkPath(root));
    // The type is tested before opening, because opening a pipe could block.
    if (!QFileInfo(file.fileName()).isFile() || file.size() > kMarkMaxBytes ||
        !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(file.read(kMarkMaxBytes));
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    // A missing key or a value that is not a string reads as empty. Only product and version are
    // required; platform may stay empty.
    InstallMark mark{object.value(QStringLiteral("product")).toString(),
                     object.value(QStringLiteral("version")).toString(),
                     object.value(QStringLiteral("platform")).toString()};
    if (mark.product != QLatin1String("marquillo") || mark.version.isEmpty())
        return std::nullopt;
    return mark;
}

QString DefaultInstallRoot() {
    return QDir::home().filePath(QStringLiteral(".local/opt/Marquillo"));
}

QString CheckedInstallRoot(const QString& root) {
    if (root.isEmpty())
        return {};
    // cleanPath resolves ".." in the text, so the "<root>/bin/.." from RunningInstallRoot becomes
    // "<root>". Left in, it would never equal the canonical path below.
    const QString absolute = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    // Reached through a link, the root would not be the folder it names.
    if (canonical.isEmpty() || canonical != absolute)
        return {};
    static const QStringList shared = {QStringLiteral("/"), QStringLiteral("/usr"),
                                       QStringLiteral("/usr/local"), QStringLiteral("/opt")};
    // The home folder is compared in both forms because it may itself be reached through a link.
    if (shared.contains(canonical) || canonical == QDir::homePath() ||
        canonical == QFileInfo(QDir::homePath()).canonicalFilePath())
        return {};
    if (!QFileInfo(canonical).isDir() || !platform::OwnedByUser(canonical) ||
        !ReadInstallMark(canonical))
        return {};
    return canonical;
}

QString RunningInstallRoot() {
    // applicationDirPath needs the QCoreApplication object to exist already.
    return CheckedInstallRoot(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")));
}

} // namespace UpdateServer
