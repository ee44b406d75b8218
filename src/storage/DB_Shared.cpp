/*
 * Opens the application database and turns a failure into a result code and a message. Both ways
 * of opening end in Connect, which works on the connection object in state.ZRDB and so needs one
 * to be there. A first opening puts a fresh object in that place, while a reopening closes the
 * existing object and connects it again.
 */
#include "storage/DB_Shared.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <array>

namespace DB_Shared {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "marquillo.database")

// The built-in key is assembled when it is needed, from a scrambled table,
// so that it never stands in the program as one piece of text. Changing it
// makes every existing database unreadable.
QByteArray DefaultKey() {
    constexpr std::array<unsigned char, 28> scrambled = {
        0x39, 0x0e, 0x1a, 0x19, 0x13, 0x11, 0xe8, 0xee, 0xbc, 0xf4, 0xc1, 0xd5, 0xdf, 0xc0,
        0xd5, 0xaf, 0xa6, 0xbe, 0xe2, 0xac, 0x92, 0x8c, 0x99, 0x8b, 0x71, 0x2a, 0x27, 0x46};
    QByteArray key;
    key.reserve(static_cast<qsizetype>(scrambled.size()));
    // The mask for byte i is 0x5a + 7 * i cut to eight bits: 90 at i = 0, 97 at i = 1, and at i =
    // 24 the sum 258 wraps to 2.
    for (size_t i = 0; i < scrambled.size(); ++i)
        key.append(static_cast<char>(scrambled[i] ^ ((0x5a + 7 * i) & 0xff)));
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
    return QDir(platform::DataFolderLocation()).filePath(platform::DatabaseFileName());
}

namespace {

// Connects the state's connection object to the database file.
OpenResult Connect(ProgramState& state, const QString& path, const QByteArray& key) {
    // Tested first, so that an absent file, or a folder of that name, gives Missing without an
    // error message.
    if (!QFileInfo(path).isFile())
        return OpenResult::Missing;
    if (state.ZRDB->Connect(path, key))
        return OpenResult::Opened;
    DisplayDatabaseError(*state.ZRDB, state.messages(), false);
    return OpenResult::Failed;
}

} // namespace

OpenResult OpenZRDataBase(ProgramState& state) {
    return OpenDatabaseFile(state, DBPath(), DatabaseKey());
}

OpenResult OpenDatabaseFile(ProgramState& state, const QString& path, const QByteArray& key) {
    // Replacing the object destroys the former connection, so pointers to it taken earlier no
    // longer hold.
    state.ZRDB = std::make_unique<platform::SqlDatabase>();
    state.ZRDB->SetBusyWait(state.DatabaseWaitMs);
    return Connect(state, path, key);
}

OpenResult ReopenZRDataBase(ProgramState& state) {
    if (!state.ZRDB)
        return OpenZRDataBase(state);
    state.ZRDB->Close();
    return Connect(state, DBPath(), DatabaseKey());
}

void DisplayDatabaseError(platform::SqlDatabase& db, MessageSink& messages, bool rollback) {
    // Code and text are read before the rollback, so the message tells of the failure itself.
    messages.ShowMessage(Strings::kDatabaseError() + QString::number(db.ErrorCode()) +
                         QStringLiteral("\n\n") + db.ErrorMessage());
    if (rollback)
        db.Rollback();
}

void WriteLog(const QString& text) {
    qCInfo(lcDatabase).noquote() << text;
}

QString SQLGetStringFieldValue(const QString& text) {
    // The comparison is with the null character U+0000, not the digit: "0" comes back unchanged.
    return text == QString(QChar(0)) ? QString() : text;
}

bool SQLBooleanToBoolean(const QString& text) {
    // An empty text and "0" therefore count as true.
    return text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

} // namespace DB_Shared
