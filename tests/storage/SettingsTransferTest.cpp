// The settings export file: what it carries of the data folder, what it
// leaves out, and how an import replaces the folder or leaves it untouched.

#include "storage/SettingsTransfer.h"
#include "KilledChild.h"
#include "SpecialNodes.h"
#include "StorageFixture.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"
#include "common/CounterRange.h"
#include "common/RecordFile.h"
#include "platform/FolderSwap.h"
#include "platform/SwapStage.h"
#include "storage/DB_Prefs.h"

#include <QDirIterator>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

int Mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray Record(const QList<QByteArray>& pieces) {
    QByteArray out;
    for (const QByteArray& piece : pieces)
        out += piece + "%%%";
    return out;
}

// The settings file of `folder` as the export makes it: its database as a
// rebuilt copy that a record can carry, whatever bytes the database has.
SettingsTransfer::Export CarriedExport(const QString& folder) {
    QTemporaryDir work;
    const QString copy = SettingsTransfer::CopyThatCanBeCarried([&] {
        return SettingsTransfer::RebuiltCopy(QDir(folder).filePath("Marquillo.db"), work.path(),
                                             DB_Shared::DatabaseKey(), false);
    });
    EXPECT_TRUE(SettingsTransfer::CanBeCarried(copy));
    SettingsTransfer::Export exported = SettingsTransfer::Build(folder, "Marquillo.db", copy);
    EXPECT_TRUE(exported.exported.contains("Marquillo.db"));
    return exported;
}

std::vector<SettingsTransfer::Entry> ExportOf(const QString& folder) {
    const auto entries = SettingsTransfer::Check(CarriedExport(folder).bytes);
    EXPECT_TRUE(entries);
    return entries.value_or(std::vector<SettingsTransfer::Entry>{});
}

class SettingsTransferTest : public StorageFixture {
protected:
    // The folder the scenario starts from: a fresh database with an
    // FTP password, a port and a resolution, a picture file, and the
    // awkward neighbours of the export's rules.
    void MakeFolder() {
        StartNew();
        app.Pref_FTPPass = QStringLiteral("s3cr$t");
        app.Pref_FTPPort = 2121;
        app.Pref_DocDPI = 150;
        ASSERT_TRUE(DB::Pref_AppToDB(app));
        app.ZRDB->Close();
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QDir(DataFolder()).filePath("Stampy_1.png")));
        WriteFile(QDir(DataFolder()).filePath("empty"), {});
        WriteFile(QDir(DataFolder()).filePath(".hidden"), "hidden");
        WriteFile(QDir(DataFolder()).filePath(".DS_Store"), "finder");
        QDir(DataFolder()).mkpath("Bk");
        WriteFile(QDir(DataFolder()).filePath("Bk/x"), "x");
        ASSERT_TRUE(QFile::link("/etc/passwd", QDir(DataFolder()).filePath("link")));
    }

    // Whether any page of the database, decrypted, holds `text`.
    bool DecryptedHolds(const QString& database, const QByteArray& text) {
        platform::SqlDatabase copy;
        EXPECT_TRUE(copy.Connect(database, DB_Shared::DatabaseKey()));
        EXPECT_EQ(copy.SQLSelect("PRAGMA freelist_count")->IntegerValue(1), 0);
        const QString plain = QDir(home.path()).filePath("plain.db");
        QFile::remove(plain);
        WriteFile(plain, {}); // the connection attaches, never creates
        EXPECT_TRUE(copy.SQLExecute("ATTACH DATABASE ? AS plain KEY ''", {plain}))
            << copy.ErrorMessage().toStdString();
        copy.SQLSelect("SELECT sqlcipher_export('plain')");
        copy.SQLExecute("DETACH DATABASE plain");
        copy.Close();
        const QByteArray bytes = ReadFile(plain);
        EXPECT_TRUE(bytes.startsWith("SQLite format 3"));
        return bytes.contains(text);
    }

    // Every table of the database at `path` with its rows, the sequences
    // included.
    static QString ContentsOf(const QString& path) {
        platform::SqlDatabase copy;
        EXPECT_TRUE(copy.Connect(path, DB_Shared::DatabaseKey()));
        QString text;
        auto tables = copy.SQLSelect("select name, sql from sqlite_master order by name");
        for (; !tables->AfterLastRow(); tables->MoveNext()) {
            text += tables->StringValue(1) + ": " + tables->StringValue(2) + '\n';
            if (tables->StringValue(2).startsWith("CREATE TABLE", Qt::CaseInsensitive)) {
                auto rows = copy.SQLSelect(
                    QStringLiteral("select * from %1 order by rowid")
                        .arg(platform::SqlDatabase::QuoteIdentifier(tables->StringValue(1))));
                for (; !rows->AfterLastRow(); rows->MoveNext()) {
                    for (int i = 1; i <= rows->FieldCount(); ++i)
                        text += rows->StringValue(i) + '|';
                    text += '\n';
                }
            }
        }
        EXPECT_FALSE(copy.Error()) << copy.ErrorMessage().toStdString();
        return text;
    }

    QString StoredPassword(const QString& database) {
        platform::SqlDatabase copy;
        EXPECT_TRUE(copy.Connect(database, DB_Shared::DatabaseKey()));
        return copy.SQLSelect("select FTPPass from Prefs where Id = 1")->StringValue(1);
    }
};

TEST_F(SettingsTransferTest, ExportCarriesThePlainFilesOnlyAndTheDatabaseWithoutThePassword) {
    MakeFolder();
    QTemporaryDir work;
    // Made as the export makes it: a copy's encrypted bytes hold the record
    // separator now and then, and such a copy is made again.
    const QString copy = SettingsTransfer::CopyThatCanBeCarried([&] {
        return SettingsTransfer::CopyWithoutPassword(DatabaseFile(), work.path(),
                                                     DB_Shared::DatabaseKey());
    });
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_TRUE(SettingsTransfer::CanBeCarried(copy));
    const auto result = SettingsTransfer::Build(DataFolder(), "Marquillo.db", copy);
    EXPECT_TRUE(result.bytes.startsWith("Marquillo%%%Version 2.1%%%"));
    EXPECT_TRUE(result.leftOut.isEmpty());
    EXPECT_TRUE(result.unreadable.isEmpty());

    const QList<QByteArray> pieces = RecordFile::split(result.bytes);
    ASSERT_EQ(pieces.size() % 2, 1);
    EXPECT_TRUE(pieces.last().isEmpty());
    QMap<QByteArray, QByteArray> entries;
    for (qsizetype i = 2; i + 1 < pieces.size(); i += 2)
        entries[pieces.at(i)] = pieces.at(i + 1);
    // Every plain file, start-up's own included; no folder, no link, no
    // ".DS_Store".
    QList<QByteArray> expected;
    for (const QString& name :
         QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (name != ".DS_Store")
            expected << name.toUtf8();
    }
    EXPECT_EQ(entries.keys(), expected);
    for (const char* name : {".hidden", "Marquillo.db", "Stampy_1.png", "empty"})
        EXPECT_TRUE(entries.contains(name)) << name;
    for (const char* name : {".DS_Store", "Bk", "x", "link"})
        EXPECT_FALSE(entries.contains(name)) << name;
    for (const char* name : {".hidden", "Stampy_1.png", "empty"})
        EXPECT_EQ(entries[name], ReadFile(QDir(DataFolder()).filePath(name))) << name;
    EXPECT_NE(entries["Marquillo.db"], ReadFile(DatabaseFile()));
    EXPECT_EQ(entries["Marquillo.db"], ReadFile(copy));

    EXPECT_EQ(StoredPassword(copy), QString());
    EXPECT_FALSE(DecryptedHolds(copy, "s3cr$t"));
    // The running database still holds it, and says so decrypted: the check
    // above is able to see it.
    EXPECT_EQ(StoredPassword(DatabaseFile()), QStringLiteral("s3cr$t"));
}

// A copy whose bytes no record can carry is made again: the export then
// carries the database instead of leaving it out, now and then, by chance.
TEST_F(SettingsTransferTest, ACopyThatCannotBeCarriedIsMadeAgain) {
    QTemporaryDir work;
    const QString path = QDir(work.path()).filePath("Marquillo.db");
    const struct {
        const char* name;
        QList<QByteArray> made; // the bytes of each copy, in turn; empty: a failure
        int attempts;
        QByteArray carried; // the copy given back; empty: none
        int calls;
    } cases[] = {
        {"the first", {"plain"}, 8, "plain", 1},
        {"the third", {"a%%%b", "ends%", "plain"}, 8, "plain", 3},
        {"none of them", {"a%%%b", "b%%%c"}, 2, "b%%%c", 2},
        {"a failure", {"a%%%b", {}}, 8, {}, 2},
    };
    for (const auto& c : cases) {
        int calls = 0;
        const QString copy = SettingsTransfer::CopyThatCanBeCarried(
            [&]() -> QString {
                const QByteArray bytes = c.made.value(calls++);
                if (bytes.isEmpty())
                    return {};
                WriteFile(path, bytes);
                return path;
            },
            c.attempts);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(copy.isEmpty(), c.carried.isEmpty()) << c.name;
        if (!copy.isEmpty()) {
            EXPECT_EQ(ReadFile(copy), c.carried) << c.name;
        }
    }
}

TEST_F(SettingsTransferTest, ARebuiltCopyKeepsThePasswordWhenAsked) {
    MakeFolder();
    QTemporaryDir work;
    const QString copy =
        SettingsTransfer::RebuiltCopy(DatabaseFile(), work.path(), DB_Shared::DatabaseKey(), false);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(StoredPassword(copy), QStringLiteral("s3cr$t"));
    // Every page written afresh: not the database's own bytes.
    EXPECT_NE(ReadFile(copy), ReadFile(DatabaseFile()));
}

// Every rebuild writes the database anew under a salt of its own (its
// first 16 bytes), with every row and sequence as they were: a database
// whose salt no record can carry goes out as a copy that can be carried.
TEST_F(SettingsTransferTest, EveryRebuiltCopyHasASaltOfItsOwnAndTheSameRows) {
    MakeFolder();
    const QByteArray database = ReadFile(DatabaseFile());
    const QString contents = ContentsOf(DatabaseFile());
    ASSERT_TRUE(contents.contains("sqlite_sequence"));
    QSet<QByteArray> salts{database.left(16)};
    for (const bool withoutPassword : {false, true, false}) {
        QTemporaryDir work;
        const QString copy = SettingsTransfer::RebuiltCopy(
            DatabaseFile(), work.path(), DB_Shared::DatabaseKey(), withoutPassword);
        ASSERT_FALSE(copy.isEmpty());
        salts.insert(ReadFile(copy).left(16));
        EXPECT_EQ(Mode(copy), 0600);
        EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Marquillo.db"});
        if (!withoutPassword) {
            EXPECT_EQ(ContentsOf(copy), contents);
        } else {
            EXPECT_EQ(StoredPassword(copy), QString());
        }
    }
    EXPECT_EQ(salts.size(), 4);
    EXPECT_EQ(ReadFile(DatabaseFile()), database);
}

TEST_F(SettingsTransferTest, ExportWithThePasswordKeepsTheDatabaseBytes) {
    MakeFolder();
    // A database whose bytes no record could carry is exported as a rebuilt
    // copy instead (above): this one is one that can be carried.
    for (int attempt = 0; attempt < 8 && !SettingsTransfer::CanBeCarried(DatabaseFile());
         ++attempt) {
        QTemporaryDir work;
        const QString copy = SettingsTransfer::RebuiltCopy(DatabaseFile(), work.path(),
                                                           DB_Shared::DatabaseKey(), false);
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_TRUE(QFile::remove(DatabaseFile()) && QFile::copy(copy, DatabaseFile()));
    }
    const auto result = SettingsTransfer::Build(DataFolder());
    const QList<QByteArray> pieces = RecordFile::split(result.bytes);
    const auto at = std::find(pieces.begin(), pieces.end(), QByteArray("Marquillo.db"));
    ASSERT_NE(at, pieces.end());
    EXPECT_EQ(*(at + 1), ReadFile(DatabaseFile()));
}

TEST_F(SettingsTransferTest, AnEntryThatWouldNotReadBackIsLeftOutAndNamed) {
    QDir().mkpath(DataFolder());
    WriteFile(QDir(DataFolder()).filePath("holds"), "a%%%b");
    WriteFile(QDir(DataFolder()).filePath("ends"), "50%");
    WriteFile(QDir(DataFolder()).filePath("name%"), "fine");
    WriteFile(QDir(DataFolder()).filePath("ok"), "%fine");
    const auto result = SettingsTransfer::Build(DataFolder());
    QStringList leftOut = result.leftOut;
    leftOut.sort();
    EXPECT_EQ(leftOut, (QStringList{"ends", "holds", "name%"}));
    EXPECT_EQ(result.exported, QStringList{"ok"});
    EXPECT_EQ(result.bytes, "Marquillo%%%Version 2.1%%%ok%%%%fine%%%");
}

TEST_F(SettingsTransferTest, TheExportFileIsPrivateAndReplacesTheTargetWhole) {
    const QString target = QDir(home.path()).filePath("ExportCorvelle.txt");
    WriteFile(target, QByteArray(1000, 'o'));
    EXPECT_EQ(SettingsTransfer::Write(target, "Marquillo%%%Version 2.1%%%"), std::nullopt);
    EXPECT_EQ(ReadFile(target), "Marquillo%%%Version 2.1%%%");
    EXPECT_EQ(Mode(target), 0600);
}

// The export never replaces the database it was made from, nor another file
// of the program's data folder, also when named through a link.
TEST_F(SettingsTransferTest, AnExportIntoTheProgramsFolderIsRefusedAndChangesNothing) {
    const QString database = QDir(DataFolder()).filePath("Marquillo.db");
    WriteFile(database, "the database");
    const QString link = QDir(home.path()).filePath("settings.txt");
    ASSERT_TRUE(QFile::link(database, link));
    for (const QString& target : {database, link, QDir(DataFolder()).filePath("new.txt")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(SettingsTransfer::Write(target, "Marquillo%%%Version 2.1%%%", DataFolder()),
                  QStringLiteral("it is one of the program's own files"));
    }
    EXPECT_EQ(ReadFile(database), "the database");
    EXPECT_FALSE(QFileInfo::exists(QDir(DataFolder()).filePath("new.txt")));
}

// An export target that is no regular file, directly or through a link, is
// refused and stays as it was.
TEST_F(SettingsTransferTest, AnExportTargetThatIsNoRegularFileIsRefusedAndStays) {
    int number = 0;
    for (const NodeTarget& row : kNodeTargets) {
        SCOPED_TRACE(std::string(NodeKindName(row.kind)) + (row.throughLink ? " by a link" : ""));
        const QString name = QStringLiteral("node%1").arg(++number);
        const std::optional<PlacedNode> placed =
            PlaceNode(row, home.path(), name, name + QStringLiteral(".txt"));
        if (!placed)
            GTEST_SKIP() << "a device needs root"; // the last rows
        const QString& node = placed->node;
        const QString& target = placed->target;
        EXPECT_EQ(SettingsTransfer::Write(target, "Marquillo%%%Version 2.1%%%"),
                  QStringLiteral("it is not a regular file"));
        EXPECT_EQ(NodeAt(node), QString::fromLatin1(NodeKindName(row.kind)));
    }
}

TEST_F(SettingsTransferTest, CheckAcceptsOnlyWellFormedFiles) {
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<size_t> entries;
    } cases[] = {
        {"header only", "Marquillo%%%Version 2.1%%%", 0},
        {"capitals", "MARQUILLO%%%VERSION 2.1%%%a%%%b%%%", 1},
        {"empty content", "Marquillo%%%Version 2.1%%%a%%%%%%", 1},
        {"no closing separator", "Marquillo%%%Version 2.1%%%a%%%b", std::nullopt},
        {"other version", "Marquillo%%%Version 2.2%%%a%%%b%%%", std::nullopt},
        {"other product", "Stamper%%%Version 2.1%%%", std::nullopt},
        {"too short", "Marquillo%%%Version 2.1", std::nullopt},
        {"odd pieces", "Marquillo%%%Version 2.1%%%a%%%b%%%c%%%", std::nullopt},
        {"parent", Record({"Marquillo", "Version 2.1", "..", "x"}), std::nullopt},
        {"path", Record({"Marquillo", "Version 2.1", "../x", "x"}), std::nullopt},
        {"folder", Record({"Marquillo", "Version 2.1", "a/b", "x"}), std::nullopt},
        {"empty name", Record({"Marquillo", "Version 2.1", "", "x"}), std::nullopt},
        {"nul", Record({"Marquillo", "Version 2.1", QByteArray("a\0b", 3), "x"}), std::nullopt},
        {"long", Record({"Marquillo", "Version 2.1", QByteArray(256, 'n'), "x"}), std::nullopt},
        {"255", Record({"Marquillo", "Version 2.1", QByteArray(255, 'n'), "x"}), 1},
        {"working folder", Record({"Marquillo", "Version 2.1", "Bk", "x"}), std::nullopt},
        {"not utf-8", Record({"Marquillo", "Version 2.1", "\xff\xfe", "x"}), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto entries = SettingsTransfer::Check(c.bytes);
        ASSERT_EQ(entries.has_value(), c.entries.has_value()) << c.what;
        if (entries) {
            EXPECT_EQ(entries->size(), *c.entries) << c.what;
        }
    }
}

TEST_F(SettingsTransferTest, AnImportFileAboveTheCapIsNotRead) {
    const QString path = QDir(home.path()).filePath("big.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(SettingsTransfer::kMaxImportBytes + 1));
    }
    EXPECT_EQ(SettingsTransfer::ReadImportFile(path), std::nullopt);
    EXPECT_EQ(SettingsTransfer::ReadImportFile(QDir(home.path()).filePath("missing")),
              std::nullopt);
}

TEST_F(SettingsTransferTest, ReplaceLeavesExactlyTheEntriesPrivately) {
    MakeFolder();
    const auto exported = CarriedExport(DataFolder());
    // A name twice: the later content is what remains.
    const auto entries = SettingsTransfer::Check(exported.bytes + "empty%%%later%%%");
    ASSERT_TRUE(entries);
    const auto result =
        SettingsTransfer::Replace(DataFolder(), *entries, "Marquillo.db", DB_Shared::DatabaseKey());
    ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced) << result.detail.toStdString();

    const auto state = FolderState(DataFolder());
    QStringList expected = exported.exported;
    expected.sort();
    EXPECT_EQ(state.keys(), expected);
    EXPECT_FALSE(state.contains("Bk"));
    EXPECT_FALSE(state.contains("link"));
    EXPECT_EQ(ReadFile(QDir(DataFolder()).filePath("empty")), "later");
    EXPECT_EQ(Mode(DataFolder()), 0700);
    for (const QString& name : state.keys())
        EXPECT_EQ(Mode(QDir(DataFolder()).filePath(name)), 0600) << name.toStdString();
    // Nothing is left beside the data folder: no staging, no old folder.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{platform::BundleIdentifier()});
    EXPECT_EQ(StoredPassword(DatabaseFile()), QStringLiteral("s3cr$t"));
}

TEST_F(SettingsTransferTest, ADatabaseOfAnotherKeyIsRefusedAndNothingChanges) {
    MakeFolder();
    const auto entries = SettingsTransfer::Check(CarriedExport(DataFolder()).bytes);
    ASSERT_TRUE(entries);
    const auto before = FolderState(DataFolder());
    const auto result = SettingsTransfer::Replace(DataFolder(), *entries, "Marquillo.db", "k2");
    EXPECT_EQ(result.outcome, SettingsTransfer::Outcome::Refused);
    EXPECT_EQ(FolderState(DataFolder()), before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{platform::BundleIdentifier()});
}

TEST_F(SettingsTransferTest, AFailedSwapLeavesTheFolderAsItWas) {
    MakeFolder();
    const auto entries = SettingsTransfer::Check(CarriedExport(DataFolder()).bytes);
    ASSERT_TRUE(entries);
    const auto before = FolderState(DataFolder());
    const fixtures::WithoutPermissionOverride obeyPermissions;
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto result =
        SettingsTransfer::Replace(DataFolder(), *entries, "Marquillo.db", DB_Shared::DatabaseKey());
    QFile::setPermissions(home.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.outcome, SettingsTransfer::Outcome::Failed);
    EXPECT_EQ(FolderState(DataFolder()), before);
}

// The file's database goes through what the next start does with it before
// anything is swapped: one that start-up could not go on with, or none at
// all, is refused and the data folder stays as it was; a good one is taken
// and the next start goes on with it.
TEST_F(SettingsTransferTest, ADatabaseTheNextStartCouldNotUseIsRefused) {
    MakeFolder();
    QTemporaryDir work;
    const QString copy = SettingsTransfer::CopyThatCanBeCarried([&] {
        return SettingsTransfer::RebuiltCopy(DatabaseFile(), work.path(), DB_Shared::DatabaseKey(),
                                             false);
    });
    ASSERT_TRUE(SettingsTransfer::CanBeCarried(copy));
    const auto exported =
        SettingsTransfer::Check(SettingsTransfer::Build(DataFolder(), "Marquillo.db", copy).bytes);
    ASSERT_TRUE(exported);
    const QByteArray database = ReadFile(copy);
    const auto changedAt = [&](qsizetype at) {
        QByteArray bytes = database;
        for (qsizetype i = at; i < at + 8; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        return bytes;
    };
    const QByteArray key = DB_Shared::DatabaseKey();
    const struct {
        const char* what;
        std::optional<QByteArray> content; // nullopt: no database entry
        QByteArray key;
        bool taken;
    } cases[] = {
        {"no database entry", std::nullopt, key, false},
        {"an empty database", QByteArray(), key, false},
        {"bytes changed in the header", changedAt(20), key, false},
        {"bytes changed in a page", changedAt(database.size() / 2), key, false},
        {"another key", database, "k2", false},
        {"a good database", database, key, true},
    };
    for (const auto& c : cases) {
        std::vector<SettingsTransfer::Entry> entries;
        for (const SettingsTransfer::Entry& entry : *exported) {
            if (entry.name != "Marquillo.db")
                entries.push_back(entry);
            else if (c.content)
                entries.push_back({entry.name, *c.content});
        }
        app.ZRDB.reset();
        const auto before = FolderState(DataFolder());
        const auto result = SettingsTransfer::Replace(DataFolder(), entries, "Marquillo.db", c.key);
        EXPECT_EQ(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{platform::BundleIdentifier()})
            << c.what;
        if (!c.taken) {
            EXPECT_EQ(result.outcome, SettingsTransfer::Outcome::Refused) << c.what;
            EXPECT_FALSE(result.detail.isEmpty()) << c.what;
            EXPECT_EQ(FolderState(DataFolder()), before) << c.what;
            continue;
        }
        ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced)
            << c.what << ": " << result.detail.toStdString();
        EXPECT_EQ(ReadFile(DatabaseFile()), database);
        // The next start.
        ResetModel();
        StartNew();
        EXPECT_TRUE(DB::Pref_DBToApp(app));
        EXPECT_EQ(app.Pref_DocDPI, 150);
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
        EXPECT_FALSE(StampyModule::TheStampies.empty());
        EXPECT_TRUE(StampySizesModule::LoadCustomSize(app));
    }
}

// Each preset that both databases hold, by ID, goes on from the higher
// counter, the presets in memory counting too; nothing else changes.
TEST_F(SettingsTransferTest, AnImportNeverTakesACounterBack) {
    StartNew();
    const auto setCounter = [&](qint64 id, qint64 counter) {
        ASSERT_TRUE(db().SQLExecute("update Stamps set Counter = ? where Id = ?", {counter, id}));
    };
    const struct {
        const char* what;
        qint64 inFile;
        std::optional<qint64> here; // after the export; nullopt: deleted here
        std::optional<qint64> inMemory;
        qint64 next;
    } cases[] = {
        {"printed here since the export", 10, 110, std::nullopt, 110},
        {"the file's is higher", 50, 20, std::nullopt, 50},
        {"taken in memory, not yet stored", 5, 5, 70, 70},
        {"the same", 7, 7, 7, 7},
        {"only in the file", 3, std::nullopt, std::nullopt, 3},
    };
    std::vector<qint64> ids;
    for (const auto& c : cases) {
        ASSERT_TRUE(db().SQLExecute("insert into Stamps (StampyName) values (?)", {c.what}));
        ids.push_back(db().LastRowID());
        setCounter(ids.back(), c.inFile);
    }
    app.ZRDB->Close();
    QTemporaryDir work;
    const QString copy = SettingsTransfer::CopyThatCanBeCarried([&] {
        return SettingsTransfer::RebuiltCopy(DatabaseFile(), work.path(), DB_Shared::DatabaseKey(),
                                             false);
    });
    const auto entries =
        SettingsTransfer::Check(SettingsTransfer::Build(DataFolder(), "Marquillo.db", copy).bytes);
    ASSERT_TRUE(entries);
    ASSERT_EQ(DB_Shared::OpenZRDataBase(app), DB_Shared::OpenResult::Opened);
    SettingsTransfer::Counters inMemory;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!cases[i].here)
            ASSERT_TRUE(db().SQLExecute("delete from Stamps where Id = ?", {ids[i]}));
        else
            setCounter(ids[i], *cases[i].here);
        if (cases[i].inMemory)
            inMemory[ids[i]] = *cases[i].inMemory;
    }
    app.ZRDB->Close();

    const auto result = SettingsTransfer::Replace(DataFolder(), *entries, "Marquillo.db",
                                                  DB_Shared::DatabaseKey(), inMemory);
    ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced) << result.detail.toStdString();
    EXPECT_EQ(result.countersKept, 2);
    ASSERT_EQ(DB_Shared::OpenZRDataBase(app), DB_Shared::OpenResult::Opened);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(
            db().SQLSelect("select Counter from Stamps where Id = ?", {ids[i]})->IntegerValue(1),
            cases[i].next)
            << cases[i].what;
    }
}

// A counter beyond the bound in the file's database is refused, never
// taken to wrap later; the counter that follows the last number is one the
// program itself stores.
TEST_F(SettingsTransferTest, ACounterBeyondTheBoundInTheFileIsRefused) {
    constexpr qint64 kBound = CounterRange::kHighest;
    const struct {
        qint64 counter;
        bool taken;
    } cases[] = {
        {kBound, true},      {kBound + 1, true},
        {kBound + 2, false}, {std::numeric_limits<qint64>::max(), false},
        {-1, false},
    };
    StartNew();
    for (const auto& c : cases) {
        ASSERT_TRUE(db().SQLExecute("update Stamps set Counter = ?", {c.counter}));
        app.ZRDB->Close();
        const auto entries = ExportOf(DataFolder());
        ASSERT_TRUE(db().Connect(DatabaseFile(), DB_Shared::DatabaseKey()));
        ASSERT_TRUE(db().SQLExecute("update Stamps set Counter = 5"));
        app.ZRDB->Close();
        const auto before = FolderState(DataFolder());
        const auto result = SettingsTransfer::Replace(DataFolder(), entries, "Marquillo.db",
                                                      DB_Shared::DatabaseKey());
        EXPECT_EQ(result.outcome, c.taken ? SettingsTransfer::Outcome::Replaced
                                          : SettingsTransfer::Outcome::Refused)
            << c.counter;
        if (!c.taken) {
            EXPECT_TRUE(result.counterRefused) << c.counter;
            EXPECT_TRUE(result.detail.contains(QString::number(c.counter))) << c.counter;
            EXPECT_EQ(FolderState(DataFolder()), before) << c.counter;
        }
        ASSERT_TRUE(db().Connect(DatabaseFile(), DB_Shared::DatabaseKey()));
    }
}

// A file whose database predates the presets' table, or whose library is
// empty: the next start makes its own presets, and none of them gives a
// number that the data folder had given.
TEST_F(SettingsTransferTest, ThePresetsTheNextStartMakesGoOnAfterTheNumbersPrinted) {
    // An old database, made before the presets' table existed.
    ASSERT_TRUE(DB::DefineDatabase(app));
    app.ZRDB->Close();
    const QByteArray old = ReadFile(DatabaseFile());
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    // Today's database with an empty library.
    StartNew();
    ASSERT_TRUE(db().SQLExecute("delete from Stamps"));
    app.ZRDB->Close();
    const QByteArray empty = ReadFile(DatabaseFile());
    ASSERT_TRUE(QFile::remove(DatabaseFile()));

    const struct {
        const char* what;
        QByteArray database;
    } cases[] = {{"a database older than the presets", old}, {"an empty library", empty}};
    for (const auto& c : cases) {
        CloseRun();
        QFile::remove(DatabaseFile());
        StartNew();
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app));
        ASSERT_TRUE(StampyModule::ReselectCurrentStampy(app));
        qint64 highest = 0;
        for (const auto& preset : StampyModule::TheStampies) {
            QString why;
            const std::optional<qint64> first = preset->TakeNumbers(app, 57, why);
            ASSERT_TRUE(first) << why.toStdString();
            highest = std::max(highest, *first + 57);
        }
        app.ZRDB->Close();
        const auto result = SettingsTransfer::Replace(DataFolder(), {{"Marquillo.db", c.database}},
                                                      "Marquillo.db", DB_Shared::DatabaseKey());
        ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced)
            << c.what << ": " << result.detail.toStdString();
        EXPECT_GE(result.countersKept, 1) << c.what;

        // The next start, as start-up runs it.
        CloseRun();
        StartNew();
        ASSERT_TRUE(StampyModule_Shared::LoadAllStampiesFromTable(app)) << c.what;
        ASSERT_TRUE(StampyModule::ReselectCurrentStampy(app)) << c.what;
        ASSERT_FALSE(StampyModule::TheStampies.empty()) << c.what;
        for (const auto& preset : StampyModule::TheStampies) {
            QString why;
            EXPECT_GE(preset->TakeNumbers(app, 1, why).value_or(0), highest)
                << c.what << ": " << preset->StampyName.toStdString();
            // The picture the preset was made with is where its row says.
            if (!preset->PicturePath.isEmpty()) {
                EXPECT_TRUE(QFile::exists(preset->PicturePath))
                    << preset->PicturePath.toStdString();
            }
        }
        EXPECT_EQ(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{platform::BundleIdentifier()})
            << c.what;
    }
}

// Killed between the swap's two renames (where the folders cannot be
// exchanged in one step): the data folder is missing, and the next start
// puts it back whole, every preference and counter as it was.
TEST_F(SettingsTransferTest, AnImportKilledHalfWayLosesNothingAtTheNextStart) {
    struct Killed {};
    StartNew();
    app.Pref_DocDPI = 150;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    ASSERT_TRUE(db().SQLExecute("update Stamps set Counter = Id * 100"));
    const QString before = Dump();
    app.ZRDB->Close();
    const auto entries = ExportOf(DataFolder());

    int renames = 0;
    platform::FolderMoves moves;
    moves.Exchange = [](const QString&, const QString&) { return EINVAL; };
    moves.Rename = [&renames](const QString& from, const QString& to) {
        if (++renames == 2)
            throw Killed{}; // the data folder aside, the staged one not yet in
        return QDir().rename(from, to) ? 0 : EIO;
    };
    try {
        const SettingsTransfer::ImportResult ended = SettingsTransfer::Replace(
            DataFolder(), entries, "Marquillo.db", DB_Shared::DatabaseKey(), {}, moves);
        ADD_FAILURE() << "the import ended before its second rename: "
                      << ended.detail.toStdString();
    } catch (const Killed&) {
    }
    ASSERT_FALSE(QFileInfo::exists(DataFolder()));

    CloseRun();
    StartNew();
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(DB::Pref_DBToApp(app));
    EXPECT_EQ(app.Pref_DocDPI, 150);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{platform::BundleIdentifier()});
}

// A data folder that the user moved elsewhere and linked back: the import
// swaps inside the link's target, the user's own file there stays, and the
// link leads to the imported settings.
TEST_F(SettingsTransferTest, AnImportIntoALinkedDataFolderKeepsTheLinkAndTheUsersFiles) {
    StartNew();
    app.Pref_DocDPI = 150;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    app.ZRDB->Close();
    const QString elsewhere = QDir(home.path()).filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = QDir(elsewhere).filePath("settings");
    ASSERT_TRUE(QDir().rename(DataFolder(), target));
    ASSERT_TRUE(QFile::link(target, DataFolder()));
    const auto entries = ExportOf(DataFolder());
    ASSERT_TRUE(db().Connect(DatabaseFile(), DB_Shared::DatabaseKey()));
    app.Pref_DocDPI = 300;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    app.ZRDB->Close();
    WriteFile(QDir(target).filePath("mine.txt"), "the user's own");

    const auto result =
        SettingsTransfer::Replace(DataFolder(), entries, "Marquillo.db", DB_Shared::DatabaseKey());
    ASSERT_EQ(result.outcome, SettingsTransfer::Outcome::Replaced) << result.detail.toStdString();

    EXPECT_EQ(QFileInfo(DataFolder()).symLinkTarget(), target);
    EXPECT_EQ(ReadFile(QDir(target).filePath("mine.txt")), "the user's own");
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"settings"});
    CloseRun();
    StartNew();
    EXPECT_TRUE(DB::Pref_DBToApp(app));
    EXPECT_EQ(app.Pref_DocDPI, 150);
    EXPECT_TRUE(QFileInfo(DataFolder()).isSymLink());
}

// How a kill interrupts the import: at its `step`-th move (the exchange, a
// rename, a carry-back), before the move or right after it.
struct KillPoint {
    int step;
    bool afterTheMove;
};

// Runs the import in a process of its own, killed at `point`; true when the
// kill came (the import had that many moves), false when it ran to its end.
bool ImportKilledAt(const KillPoint& point, const QString& dataFolder,
                    const std::vector<SettingsTransfer::Entry>& entries, bool exchange,
                    const QString& temporary) {
    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("TMPDIR", QFile::encodeName(temporary));
        int moves = 0;
        const platform::FolderMoves system = platform::WithSystemMoves({});
        const auto killed = [&](const std::function<int()>& move) {
            const bool here = ++moves == point.step;
            if (here && !point.afterTheMove)
                ::raise(SIGKILL);
            const int error = move();
            if (here)
                ::raise(SIGKILL);
            return error;
        };
        platform::FolderMoves hooked;
        hooked.Rename = [&](const QString& from, const QString& to) {
            return killed([&] { return system.Rename(from, to); });
        };
        hooked.Exchange = [&](const QString& a, const QString& b) {
            if (!exchange)
                return EINVAL; // no move: the two renames follow
            return killed([&] { return system.Exchange(a, b); });
        };
        const auto result = SettingsTransfer::Replace(dataFolder, entries, "Marquillo.db",
                                                      DB_Shared::DatabaseKey(), {}, hooked);
        if (result.outcome != SettingsTransfer::Outcome::Replaced)
            std::fprintf(stderr, "the import ended: %s\n", qPrintable(result.detail));
        ::_exit(result.outcome == SettingsTransfer::Outcome::Replaced ? 0 : 1);
    }
    return fixtures::EndedByKill(child);
}

// The names in `folder`, one text to read in a failure.
std::string Entries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        .join(' ')
        .toStdString();
}

// Killed at every move of the exchange and of the carry-back, a plain and a
// linked data folder, exchanged in one step or by two renames: the next
// start finds the settings whole (the old ones or the imported ones), the
// user's files of a linked folder where they were, and nothing left beside
// the folder or in the temporary folder.
TEST_F(SettingsTransferTest, AKilledImportIsFinishedAtTheNextStart) {
    StartNew();
    app.Pref_DocDPI = 150;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    app.ZRDB->Close();
    const auto entries = ExportOf(DataFolder());
    ASSERT_TRUE(db().Connect(DatabaseFile(), DB_Shared::DatabaseKey()));
    app.Pref_DocDPI = 300;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    CloseRun();
    const QByteArray old = ReadFile(DatabaseFile());
    const QString elsewhere = QDir(home.path()).filePath("elsewhere");
    const QString temporary = QDir(home.path()).filePath("tmp");

    const struct {
        const char* what;
        bool linked;
        bool exchange;
    } folders[] = {
        {"plain, exchanged", false, true},
        {"plain, two renames", false, false},
        {"linked, exchanged", true, true},
        {"linked, two renames", true, false},
    };
    for (const auto& f : folders) {
        int kills = 0;
        for (int k = 0;; ++k) {
            const KillPoint point{k / 2 + 1, k % 2 == 1};
            const std::string what = std::string(f.what) + ", move " + std::to_string(point.step) +
                                     (point.afterTheMove ? " done" : " not done");
            CloseRun();
            ASSERT_TRUE(platform::RemoveTree(DataFolder()) && platform::RemoveTree(elsewhere) &&
                        platform::RemoveTree(temporary));
            const QString folder = f.linked ? QDir(elsewhere).filePath("settings") : DataFolder();
            ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("sub")) && QDir().mkpath(temporary));
            WriteFile(QDir(folder).filePath("Marquillo.db"), old);
            WriteFile(QDir(folder).filePath("my-notes.txt"), "the user's own");
            WriteFile(QDir(folder).filePath("sub/inner"), "inner");
            if (f.linked) {
                ASSERT_TRUE(QFile::link(folder, DataFolder()));
            }

            const bool killed = ImportKilledAt(point, DataFolder(), entries, f.exchange, temporary);
            kills += killed ? 1 : 0;

            StartNew(); // the next start
            ASSERT_TRUE(DB::Pref_DBToApp(app)) << what;
            const bool imported = app.Pref_DocDPI == 150;
            EXPECT_TRUE(imported || app.Pref_DocDPI == 300) << what;
            EXPECT_TRUE(imported || killed) << what;
            // A plain folder is the old one or exactly the imported one; a
            // linked one keeps the user's files whatever happened.
            const bool usersFiles = f.linked || !imported;
            EXPECT_EQ(ReadFile(QDir(folder).filePath("my-notes.txt")),
                      usersFiles ? QByteArray("the user's own") : QByteArray())
                << what;
            EXPECT_EQ(ReadFile(QDir(folder).filePath("sub/inner")),
                      usersFiles ? QByteArray("inner") : QByteArray())
                << what;
            EXPECT_EQ(Entries(home.path()), platform::BundleIdentifier().toStdString() +
                                                (f.linked ? " elsewhere tmp" : " tmp"))
                << what;
            if (f.linked) {
                EXPECT_EQ(Entries(elsewhere), "settings") << what;
                EXPECT_EQ(QFileInfo(DataFolder()).symLinkTarget(), folder) << what;
            }
            EXPECT_EQ(Entries(temporary), "") << what;
            if (!killed)
                break;
        }
        // Every move was a kill point: the exchange (or two renames), and
        // for a linked folder the two entries carried back.
        EXPECT_EQ(kills, 2 * ((f.exchange ? 1 : 2) + (f.linked ? 2 : 0))) << f.what;
    }
}

// The identity of a path on a disk mounted again: another device number,
// the same inode.
QByteArray RemountedIdentity(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(static_cast<quint64>(info.st_dev) + 1) + ' ' +
           QByteArray::number(static_cast<quint64>(info.st_ino));
}

// Killed after its exchange, into a linked data folder whose target holds
// the user's own files, then started on the same disk mounted again under
// another device number: where the stage's marker says where the old folder
// went, its files go back; where it cannot (killed in the exchange's step),
// the stage stays whole and is named. A later start on the first device
// puts everything back. The user's files are never lost.
TEST_F(SettingsTransferTest, AKilledImportLosesNoFileOnADiskMountedAgain) {
    StartNew();
    app.Pref_DocDPI = 150;
    ASSERT_TRUE(DB::Pref_AppToDB(app));
    CloseRun();
    const auto entries = ExportOf(DataFolder());
    const QByteArray old = ReadFile(DatabaseFile());
    const QString elsewhere = QDir(home.path()).filePath("elsewhere");
    const QString folder = QDir(elsewhere).filePath("settings");
    const QString temporary = QDir(home.path()).filePath("tmp");
    const struct {
        const char* what;
        bool exchange;
        KillPoint point;
        bool putBack; // by the start on the other device number
    } cases[] = {
        {"killed right after the exchange", true, {1, true}, false},
        {"killed before the first entry went back", true, {2, false}, true},
        {"killed after the first entry went back", true, {2, true}, true},
        {"two renames, killed before the first entry went back", false, {3, false}, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::RemoveTree(DataFolder()) && platform::RemoveTree(elsewhere) &&
                    platform::RemoveTree(temporary));
        ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("mine")) && QDir().mkpath(temporary));
        WriteFile(QDir(folder).filePath("Marquillo.db"), old);
        WriteFile(QDir(folder).filePath("notes.txt"), "the user's own");
        WriteFile(QDir(folder).filePath("mine/inner"), "inner");
        ASSERT_TRUE(QFile::link(folder, DataFolder()));
        ASSERT_TRUE(ImportKilledAt(c.point, DataFolder(), entries, c.exchange, temporary))
            << c.what;

        const platform::KilledStages remounted =
            platform::FinishKilledStages(folder, RemountedIdentity);
        const QStringList stages =
            QDir(elsewhere).entryList({"settings.import-*"}, QDir::Dirs | QDir::Hidden);
        if (c.putBack) {
            EXPECT_EQ(remounted.removed, 1) << c.what;
            EXPECT_EQ(remounted.kept, QStringList()) << c.what;
            EXPECT_EQ(stages, QStringList()) << c.what;
            EXPECT_EQ(ReadFile(QDir(folder).filePath("notes.txt")), "the user's own") << c.what;
            EXPECT_EQ(ReadFile(QDir(folder).filePath("mine/inner")), "inner") << c.what;
        } else {
            ASSERT_EQ(stages.size(), 1) << c.what;
            const QString stage = QDir(elsewhere).filePath(stages.first());
            EXPECT_EQ(remounted.removed, 0) << c.what;
            EXPECT_EQ(remounted.kept, QStringList{stage}) << c.what;
            EXPECT_EQ(ReadFile(QDir(stage).filePath("staged/notes.txt")), "the user's own")
                << c.what;
            EXPECT_EQ(ReadFile(QDir(stage).filePath("staged/mine/inner")), "inner") << c.what;
        }

        // The next start on the disk's first number.
        StartNew();
        ASSERT_TRUE(DB::Pref_DBToApp(app)) << c.what;
        EXPECT_EQ(app.Pref_DocDPI, 150) << c.what;
        CloseRun();
        EXPECT_EQ(ReadFile(QDir(folder).filePath("notes.txt")), "the user's own") << c.what;
        EXPECT_EQ(ReadFile(QDir(folder).filePath("mine/inner")), "inner") << c.what;
        EXPECT_EQ(Entries(elsewhere), "settings") << c.what;
    }
}

} // namespace
