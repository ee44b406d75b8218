#include "storage/DB_Shared.h"

#include "common/Strings.h"
#include "core/AppPrefs.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <array>

namespace DB_Shared {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "marquillo.database")

// The built-in key is assembled when it is needed, from a scrambled table,
// so that it never stands in the program as one piece of text. Changing it
// makes every existing database unreadable.
QByteArray DefaultKey() {
    constexpr std::array<unsigned char, 24> scrambled = {
        0x36, 0x2b, 0x30, 0x39, 0x29, 0x2c, 0x2c, 0x2d, 0x5a, 0x36, 0x3e, 0x2d,
        0x36, 0x2d, 0x2e, 0x3c, 0x5a, 0x3b, 0x4a, 0x4b, 0x3e, 0x4d, 0x4c, 0x48};
    QByteArray key;
    key.reserve(static_cast<qsizetype>(scrambled.size()));
    for (size_t i = 0; i < scrambled.size(); ++i)
        key.append(static_cast<char>(scrambled[i] ^ (0x7b - (i % 3) * 0x10 + 0x10)));
    return key;
}

} // namespace

QByteArray DatabaseKey() {
    const QByteArray fromEnvironment = qgetenv("MARQUILLO_DB_KEY");
    return fromEnvironment.isEmpty() ? DefaultKey() : fromEnvironment;
}

QString DataFolderPath() {
    return platform::DataFolder();
}

QString DBPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(QDir(base).filePath(platform::BundleIdentifier()))
        .filePath(QStringLiteral("Marquillo.db"));
}

OpenResult OpenZRDataBase() {
    AppPrefs& app = CurrentApp();
    app.ZRDB = std::make_unique<platform::SqlDatabase>();
    const QString path = DBPath();
    if (!QFileInfo(path).isFile())
        return OpenResult::Missing;
    if (app.ZRDB->Connect(path, DatabaseKey()))
        return OpenResult::Opened;
    DisplayDatabaseError(false);
    return OpenResult::Failed;
}

void DisplayDatabaseError(bool rollback) {
    platform::SqlDatabase* db = CurrentApp().ZRDB.get();
    const int code = db ? db->ErrorCode() : 0;
    const QString message = db ? db->ErrorMessage() : QString();
    CurrentApp().ShowMessage(Strings::kDatabaseError() + QString::number(code) +
                             QStringLiteral("\n\n") + message);
    if (rollback && db)
        db->Rollback();
}

void WriteLog(const QString& text) {
    qCInfo(lcDatabase).noquote() << text;
}

QString SQLGetStringFieldValue(const QString& text) {
    return text == QString(QChar(0)) ? QString() : text;
}

bool SQLBooleanToBoolean(const QString& text) {
    return text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

} // namespace DB_Shared
