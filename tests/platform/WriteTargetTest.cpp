// The gate before a file is written: its target, followed through its links,
// is a regular file or nothing; whatever else stands there, or comes there
// while the file is written, stays as it was.

#include "FuseView.h"
#include "QuitAndWait.h"
#include "RefusedStep.h"
#include "SpecialNodes.h"
#include "TestFiles.h"

#include "platform/FolderTarget.h"
#include "platform/QuitSignals.h"
#include "platform/WriteTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using testsupport::EntriesIn;

bool WriteThrough(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                  const std::function<void()>& beforeCommit = {}) {
    platform::TargetFile file(target);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                    (beforeCommit ? (beforeCommit(), true) : true) && file.commit();
    if (error)
        *error = file.errorString();
    return ok;
}

} // namespace

TEST(WriteTarget, ANodeThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    for (const NodeTarget& row : kNodeTargets) {
        SCOPED_TRACE(std::string(NodeKindName(row.kind)) + (row.throughLink ? " by a link" : ""));
        QTemporaryDir dir;
        const std::optional<PlacedNode> placed = PlaceNode(row, dir.path(), "node.pdf", "link.pdf");
        if (!placed)
            GTEST_SKIP() << "a device needs root"; // the last rows
        const QString& node = placed->node;
        const QString& target = placed->target;
        QStringList after = EntriesIn(dir.path()) << QStringLiteral("made.pdf");
        after.sort();
        QString error;
        EXPECT_FALSE(WriteThrough(target, "%PDF-1.4\n", &error));
        EXPECT_EQ(error, platform::FileRefusalText(platform::FileRefusal::NotRegular));
        const QString made = dir.filePath(QStringLiteral("made.pdf"));
        WriteAll(made, "new");
        EXPECT_EQ(platform::PlaceFile(made, target), error);
        EXPECT_EQ(NodeAt(node), QString::fromLatin1(NodeKindName(row.kind)));
        EXPECT_EQ(NodeAt(target), row.throughLink ? QStringLiteral("link") : NodeAt(node));
        EXPECT_EQ(EntriesIn(dir.path()), after);
    }
}

TEST(WriteTarget, AFolderAtTheTargetIsRefused) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QString error;
    EXPECT_FALSE(WriteThrough(folder, "x", &error));
    EXPECT_EQ(error, platform::FileRefusalText(platform::FileRefusal::Folder));
    EXPECT_EQ(platform::WriteTargetRefusal(folder), platform::FileRefusal::Folder);
    EXPECT_EQ(NodeAt(folder), QStringLiteral("folder"));
}

// A link to a regular file is written through: the file it leads to (in
// another folder) is replaced and keeps its permissions, the link stays.
TEST(WriteTarget, ALinkToARegularFileIsWrittenThrough) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString file = dir.filePath(QStringLiteral("elsewhere/real.pdf"));
    WriteAll(file, "old");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(WriteThrough(link, "new"));
    EXPECT_EQ(NodeAt(link), QStringLiteral("link"));
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(QFile::permissions(file),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(EntriesIn(QFileInfo(file).path()), QStringList{QStringLiteral("real.pdf")});
    EXPECT_EQ(platform::WriteTargetPath(link), file);
}

// What comes at the target while the file is written is never replaced: the
// commit fails, the newcomer stays, no temporary file is left.
TEST(WriteTarget, ANodeSwappedInWhileWritingStays) {
    const struct {
        const char* what;
        bool targetExisted;
        std::function<void(const QString& target, const QString& folder)> swapIn;
        QString kept; // what the target is after
        bool refusedAsNode;
    } rows[] = {
        {"a pipe where nothing was", false,
         [](const QString& target, const QString&) { MakeNode(NodeKind::Pipe, target); },
         QStringLiteral("pipe"), true},
        {"a pipe renamed over the file", true,
         [](const QString& target, const QString& folder) {
             const QString pipe = QDir(folder).filePath(QStringLiteral("pipe"));
             MakeNode(NodeKind::Pipe, pipe);
             QFile::remove(target);
             ::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(target).constData());
         },
         QStringLiteral("pipe"), true},
        {"a newer file renamed over the file", true,
         [](const QString& target, const QString& folder) {
             const QString newer = QDir(folder).filePath(QStringLiteral("newer"));
             WriteAll(newer, "newer");
             ::rename(QFile::encodeName(newer).constData(), QFile::encodeName(target).constData());
         },
         QStringLiteral("newer"), false},
        {"a file where nothing was", false,
         [](const QString& target, const QString&) { WriteAll(target, "newer"); },
         QStringLiteral("newer"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        if (row.targetExisted)
            WriteAll(target, "old");
        QString error;
        EXPECT_FALSE(
            WriteThrough(target, "written", &error, [&] { row.swapIn(target, dir.path()); }));
        EXPECT_EQ(error, row.refusedAsNode
                             ? platform::FileRefusalText(platform::FileRefusal::NotRegular)
                             : platform::TargetSwappedText());
        if (row.refusedAsNode)
            EXPECT_EQ(NodeAt(target), row.kept);
        else
            EXPECT_EQ(ReadAll(target), row.kept.toUtf8());
        EXPECT_EQ(EntriesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    }
}

// A run that fixed what may be replaced: nothing, or the file it found.
TEST(WriteTarget, AFixedReplaceableIsHeldToAtTheCommit) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.pdf"));
    WriteAll(target, "found");
    const auto files = platform::FolderFiles(dir.path());
    ASSERT_TRUE(files.contains(QStringLiteral("out.pdf")));
    const auto commitWith = [&](const std::optional<platform::FileIdentity>& file) {
        platform::TargetFile written(target);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("new");
        written.replaceOnly({true, file});
        return written.commit();
    };
    EXPECT_FALSE(commitWith(std::nullopt));
    EXPECT_EQ(ReadAll(target), "found");
    EXPECT_TRUE(commitWith(files.value(QStringLiteral("out.pdf"))));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(EntriesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
}

namespace {

// A link at `link` whose text is `text`.
void MakeLink(const QString& text, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData()),
              0)
        << link.toStdString();
}

// The path the system gives for `path`, followed through its links.
QString SystemPath(const QString& path) {
    char resolved[PATH_MAX] = {};
    return ::realpath(QFile::encodeName(path).constData(), resolved)
               ? QFile::decodeName(resolved)
               : QFileInfo(path).absoluteFilePath();
}

// The bytes of every regular file under `folder` by path, links left out.
std::map<QString, QByteArray> FilesUnder(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = ReadAll(path);
    }
    return files;
}

} // namespace

// A name is followed as the system follows it: a ".." after a linked folder
// leads to the parent of the folder the link leads to, not back over the
// link's name. The file written is the one realpath names; every other file
// keeps its bytes.
TEST(WriteTarget, ANameThroughALinkedFolderAndDotDotLeadsWhereTheSystemSays) {
    const struct {
        const char* what;
        const char* target;                                     // in lk/
        const char* written;                                    // in lk/
        std::vector<std::pair<const char*, const char*>> links; // name in lk/, text
    } rows[] = {
        {"a link whose text holds .. behind a linked folder",
         "out.pdf",
         "real/x.pdf",
         {{"out.pdf", "sublink/../x.pdf"}}},
        {"a typed path of that shape", "sublink/../y.pdf", "real/y.pdf", {}},
        {"a chain of both",
         "sublink/../hop.pdf",
         "real/x.pdf",
         {{"real/hop.pdf", "../sublink/../x.pdf"}}},
        {"a link of that shape to a missing file",
         "new.pdf",
         "real/z.pdf",
         {{"new.pdf", "sublink/../z.pdf"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString root = SystemPath(dir.path());
        const QString lk = root + QStringLiteral("/lk/");
        ASSERT_TRUE(QDir().mkpath(lk + QStringLiteral("real/deep")));
        MakeLink(QStringLiteral("real/deep"), lk + QStringLiteral("sublink"));
        for (const char* name :
             {"x.pdf", "y.pdf", "z.pdf", "hop.pdf", "real/x.pdf", "real/y.pdf", "real/hop.pdf"})
            WriteAll(lk + QLatin1String(name), name);
        for (const auto& [name, text] : row.links) {
            QFile::remove(lk + QLatin1String(name));
            MakeLink(QLatin1String(text), lk + QLatin1String(name));
        }
        const QString target = lk + QLatin1String(row.target);
        const QString written = lk + QLatin1String(row.written);
        std::map<QString, QByteArray> expected = FilesUnder(root);
        expected[written] = "written";
        EXPECT_EQ(platform::WriteTargetPath(target), written);
        ASSERT_TRUE(WriteThrough(target, "written"));
        EXPECT_EQ(FilesUnder(root), expected);
        EXPECT_EQ(SystemPath(target), written); // where the system itself leads
    }
}

// A target the user chose never leads into the program's own folder, the
// database first, by whatever name: refused, and everything stays as it was.
TEST(WriteTarget, ATargetInsideTheProgramFolderIsRefused) {
    const struct {
        const char* what;
        const char* target;     // in the test's folder
        bool programFolderLink; // the program folder named through a link to it
    } rows[] = {
        {"the database by its name", "data/Marquillo.db", false},
        {"a link to the database", "db-link.pdf", false},
        {"a name through a linked folder and ..", "sublink/../Marquillo.db", false},
        {"a new file in a folder inside it", "data/Bk/new.pdf", false},
        {"the database, the folder named through a link", "data/Marquillo.db", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Bk/deep")));
        WriteAll(data + QStringLiteral("/Marquillo.db"), "database");
        MakeLink(QStringLiteral("data/Marquillo.db"), dir.filePath(QStringLiteral("db-link.pdf")));
        MakeLink(QStringLiteral("data/Bk"), dir.filePath(QStringLiteral("sublink")));
        MakeLink(QStringLiteral("data"), dir.filePath(QStringLiteral("data-link")));
        platform::Replaceable usersTarget;
        usersTarget.programFolder =
            row.programFolderLink ? dir.filePath(QStringLiteral("data-link")) : data;
        const QString target = dir.filePath(QLatin1String(row.target));
        const std::map<QString, QByteArray> before = FilesUnder(dir.path());
        const QStringList entries = EntriesIn(data);
        EXPECT_EQ(platform::WriteTargetRefusal(target, usersTarget),
                  platform::FileRefusal::ProgramFile);
        platform::TargetFile file(target);
        file.replaceOnly(usersTarget);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.errorString(),
                  platform::FileRefusalText(platform::FileRefusal::ProgramFile));
        const QString made = dir.filePath(QStringLiteral("made.pdf"));
        WriteAll(made, "new");
        EXPECT_EQ(platform::PlaceFile(made, target, usersTarget), file.errorString());
        QFile::remove(made);
        EXPECT_EQ(FilesUnder(dir.path()), before);
        EXPECT_EQ(EntriesIn(data), entries);
    }
}

// Told only after it was opened (as a PDF writer tells it), the commit
// refuses it all the same.
TEST(WriteTarget, AProgramFolderToldBeforeTheCommitIsHeldTo) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Marquillo.db"));
    WriteAll(database, "database");
    platform::TargetFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    platform::Replaceable usersTarget;
    usersTarget.programFolder = dir.path();
    file.replaceOnly(usersTarget);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(ReadAll(database), "database");
    EXPECT_EQ(EntriesIn(dir.path()), QStringList{QStringLiteral("Marquillo.db")});
}

// A file marked read-only is refused (also for the superuser, whom the
// system lets write it), directly or through a link; a writable one is
// replaced as before.
TEST(WriteTarget, AReadOnlyFileIsRefusedAndAWritableOneReplaced) {
    const struct {
        const char* what;
        QFile::Permissions permissions;
        bool throughLink;
        bool replaced;
    } rows[] = {
        {"read-only", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false, false},
        {"read-only, by a link", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, true,
         false},
        {"writable by its owner", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther, false,
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("exhibit.pdf"));
        WriteAll(file, "finished");
        ASSERT_TRUE(QFile::setPermissions(file, row.permissions));
        QString target = file;
        if (row.throughLink) {
            target = dir.filePath(QStringLiteral("link.pdf"));
            MakeLink(QStringLiteral("exhibit.pdf"), target);
        }
        const QStringList entries = EntriesIn(dir.path());
        EXPECT_EQ(platform::WriteTargetRefusal(target),
                  row.replaced ? platform::FileRefusal::None : platform::FileRefusal::ReadOnly);
        QString error;
        EXPECT_EQ(WriteThrough(target, "new", &error), row.replaced);
        const QString made = dir.filePath(QStringLiteral("made.pdf"));
        WriteAll(made, "made");
        EXPECT_EQ(platform::PlaceFile(made, target).isEmpty(), row.replaced);
        QFile::remove(made);
        if (!row.replaced) {
            EXPECT_EQ(error, platform::FileRefusalText(platform::FileRefusal::ReadOnly));
            EXPECT_EQ(QFile::permissions(file) & 0xf0ff, row.permissions);
        }
        EXPECT_EQ(ReadAll(file), row.replaced ? "made" : "finished");
        EXPECT_EQ(EntriesIn(dir.path()), entries);
    }
}

namespace {

// The one-step exchange refused, as some file systems refuse it.
struct WithoutExchange {
    const testsupport::RefusedStep refused{&platform::RefusedSteps::exchange};
};

} // namespace

// Without the exchange, the file at the target is taken aside and judged
// there before the new file takes the free name: what came in its place,
// before the commit or while it was aside, stays, and the file taken aside
// is never lost.
TEST(WriteTarget, WithoutTheExchangeNothingSwappedInIsReplaced) {
    const struct {
        const char* what;
        std::function<void(const QString& target, const QString& folder)> beforeCommit;
        std::function<void(const QString& target)> beforeNaming;
        QString refusal;     // empty: written
        QByteArray kept;     // the target's bytes after
        QByteArray asideOld; // the bytes of a hidden file of ours left, when one is
    } rows[] = {
        {"nothing came", {}, {}, {}, "written", {}},
        {"a newer file renamed over it before the commit",
         [](const QString& target, const QString& folder) {
             const QString newer = QDir(folder).filePath(QStringLiteral("newer"));
             WriteAll(newer, "newer");
             ::rename(QFile::encodeName(newer).constData(), QFile::encodeName(target).constData());
         },
         {},
         platform::TargetSwappedText(),
         "newer",
         {}},
        {"a file put at the free name while the old one is aside",
         {},
         [](const QString& target) { WriteAll(target, "newer"); },
         platform::TargetSwappedText(),
         "newer",
         "old"},
    };
    const WithoutExchange withoutExchange;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        WriteAll(target, "old");
        platform::TargetFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("written");
        if (row.beforeCommit)
            row.beforeCommit(target, dir.path());
        if (row.beforeNaming)
            file.setBeforeNamingForTests([&] { row.beforeNaming(target); });
        EXPECT_EQ(file.commit(), row.refusal.isEmpty());
        if (!row.refusal.isEmpty()) {
            EXPECT_TRUE(file.errorString().startsWith(row.refusal))
                << file.errorString().toStdString();
        }
        EXPECT_EQ(ReadAll(target), row.kept);
        QStringList entries = EntriesIn(dir.path());
        entries.removeOne(QStringLiteral("out.pdf"));
        if (row.asideOld.isEmpty()) {
            EXPECT_EQ(entries, QStringList{});
            if (!row.refusal.isEmpty()) {
                EXPECT_EQ(file.errorString(), row.refusal);
            }
        } else {
            ASSERT_EQ(entries.size(), 1);
            EXPECT_TRUE(entries[0].startsWith(QStringLiteral(".marquillo-")));
            EXPECT_EQ(ReadAll(dir.filePath(entries[0])), row.asideOld);
            // The message says where the file it was to replace now is.
            EXPECT_TRUE(file.errorString().contains(QStringLiteral("“%1”").arg(entries[0])))
                << file.errorString().toStdString();
        }
    }
}

namespace {

// Files written under a hidden name, as where unnamed files are refused.
struct WithoutUnnamedFiles {
    const testsupport::RefusedStep refused{&platform::RefusedSteps::unnamedFiles};
};

} // namespace

// A silent run stopped by SIGTERM or SIGINT while it writes under a hidden
// name ends as the signal says, and that name goes with it: the target keeps
// its bytes and nothing is left beside it.
TEST(WriteTarget, AQuitSignalDuringAWriteRemovesTheNamedTemporaryFile) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        WriteAll(target, "old");
        int ready[2] = {-1, -1};
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const WithoutUnnamedFiles withoutUnnamed;
            platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
            platform::TargetFile file(target);
            const QByteArray part(1 << 20, 'x');
            const char opened =
                file.open(QIODevice::WriteOnly) && file.write(part) == part.size() ? 1 : 0;
            [[maybe_unused]] const auto told = ::write(ready[1], &opened, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char opened = 0;
        EXPECT_EQ(::read(ready[0], &opened, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(EntriesIn(dir.path()).size(), 2); // the target and the hidden file
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(EntriesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
        EXPECT_EQ(ReadAll(target), "old");
    }
}

namespace {

// A database as SQLCipher writes one: its first 16 bytes a salt drawn at
// random, then pages that look alike from one database to the next.
QByteArray DatabaseBytes(const QByteArray& salt) {
    return salt + QByteArray(4080, '\x5a');
}

QByteArray RandomSalt() {
    return QUuid::createUuid().toRfc4122();
}

} // namespace

// The program's database is known by what it holds, not only by the identity
// of its name: reached through another mount of its folder (a FUSE view,
// which gives it another device), or as a file that holds its first bytes
// anywhere, it is refused as the database itself, when the write begins and
// again at its commit, and nothing changes; a file whose first bytes differ
// is written. (Any other file of the folder through the view is refused too:
// TheDataFolderIsKnownByItsDatabaseThroughAFuseView.)
TEST(WriteTarget, TheDatabaseIsKnownByItsFirstBytesWhateverRoadLeadsToIt) {
    const struct {
        const char* what;
        const char* target; // in the test's folder
        bool throughView;   // needs the FUSE view of the data folder
        bool refused;
    } rows[] = {
        {"the database through another mount of its folder", "view/Marquillo.db", true, true},
        {"a file that holds the database's first bytes", "other/copy.db", false, true},
        {"a file whose first bytes differ", "other/else.db", false, false},
    };
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString view = dir.filePath(QStringLiteral("view"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(view) &&
                QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    const QByteArray salt = RandomSalt();
    const QString database = data + QStringLiteral("/Marquillo.db");
    WriteAll(database, DatabaseBytes(salt));
    const testsupport::FuseView fuse(data, view);
    if (!fuse.mounted())
        std::cerr << "no FUSE view here: the rows through another mount are left out\n";
    platform::Replaceable usersTarget;
    usersTarget.programFolder = data;
    for (const auto& row : rows) {
        if (row.throughView && !fuse.mounted())
            continue;
        for (const bool toldAtCommit : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (toldAtCommit ? ", told at the commit" : ""));
            const QString target = dir.filePath(QLatin1String(row.target));
            const QByteArray before = QByteArray(row.target).endsWith(".pdf")
                                          ? QByteArray("notes")
                                          : DatabaseBytes(row.refused ? salt : RandomSalt());
            if (!QByteArray(row.target).startsWith("view/Marquillo.db"))
                WriteAll(target, before);
            const QStringList entries = EntriesIn(data);
            EXPECT_EQ(platform::WriteTargetRefusal(target, usersTarget),
                      row.refused ? platform::FileRefusal::ProgramFile
                                  : platform::FileRefusal::None);
            platform::TargetFile file(target);
            if (!toldAtCommit)
                file.replaceOnly(usersTarget);
            const bool opened = file.open(QIODevice::WriteOnly);
            EXPECT_EQ(opened, !row.refused || toldAtCommit);
            file.write("%PDF-1.4\n");
            file.replaceOnly(usersTarget);
            EXPECT_EQ(opened && file.commit(), !row.refused);
            if (row.refused) {
                EXPECT_EQ(file.errorString(),
                          platform::FileRefusalText(platform::FileRefusal::ProgramFile));
                const QString made = dir.filePath(QStringLiteral("made.pdf"));
                WriteAll(made, "new");
                EXPECT_EQ(platform::PlaceFile(made, target, usersTarget), file.errorString());
                QFile::remove(made);
                EXPECT_EQ(ReadAll(target), DatabaseBytes(salt));
            } else {
                EXPECT_EQ(ReadAll(target), "%PDF-1.4\n");
            }
            EXPECT_EQ(ReadAll(database), DatabaseBytes(salt));
            EXPECT_EQ(EntriesIn(data), entries);
        }
    }
}

namespace {

// A data folder as a run leaves it: the database, the documents-list
// template, the lock files, a preset's picture, the working folders.
void MakeDataFolder(const QString& data, const QByteArray& salt) {
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Bk/Temp")));
    WriteAll(data + QStringLiteral("/Marquillo.db"), DatabaseBytes(salt));
    WriteAll(data + QStringLiteral("/Documents List.rtf"), "{\\rtf1 template}");
    WriteAll(data + QStringLiteral("/marquillo.lock"), "");
    WriteAll(data + QStringLiteral("/Marquillo.db.lock"), "");
    WriteAll(data + QStringLiteral("/Stampy_7.png"), "\x89PNG picture");
}

// Each road a writer takes through the gate: whether it wrote `target`, and
// why not in `why`. A file made aside is made at `aside`.
struct GateWriter {
    const char* what;
    std::function<bool(const QString& target, const QString& aside, const platform::Replaceable&,
                       QString* why)>
        write;
};

const GateWriter kGateWriters[] = {
    {"a file told where it may not go as it opens",
     [](const QString& target, const QString&, const platform::Replaceable& usersTarget,
        QString* why) {
         platform::TargetFile file(target);
         file.replaceOnly(usersTarget);
         const bool ok =
             file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") == 9 && file.commit();
         *why = file.errorString();
         return ok;
     }},
    {"a file told at its commit, as the PDF writers tell it",
     [](const QString& target, const QString&, const platform::Replaceable& usersTarget,
        QString* why) {
         platform::TargetFile file(target);
         bool ok = file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") == 9;
         file.replaceOnly(usersTarget);
         ok = ok && file.commit();
         *why = file.errorString();
         return ok;
     }},
    {"a file made aside and placed",
     [](const QString& target, const QString& aside, const platform::Replaceable& usersTarget,
        QString* why) {
         WriteAll(aside, "%PDF-1.4\n");
         *why = platform::PlaceFile(aside, target, usersTarget);
         QFile::remove(aside);
         return why->isEmpty();
     }},
    {"a folder written whole",
     [](const QString& target, const QString&, const platform::Replaceable& usersTarget,
        QString* why) {
         platform::FolderTarget package(target + QStringLiteral(".rtfd"));
         const bool ok = package.open(usersTarget) && package.commit(std::nullopt);
         *why = package.errorString();
         return ok;
     }},
    {"a run's file, its folder judged once for the run",
     [](const QString& target, const QString&, const platform::Replaceable& usersTarget,
        QString* why) {
         platform::Replaceable run = usersTarget;
         run.runFolder = std::make_shared<const platform::RunFolder>(QFileInfo(target).path(),
                                                                     usersTarget.programFolder);
         platform::TargetFile file(target);
         file.replaceOnly(run);
         const bool ok =
             file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") == 9 && file.commit();
         *why = file.errorString();
         return ok;
     }},
};

struct FolderRow {
    const char* target; // in the test's folder
    bool refused;
};

// Every writer of the gate on each row's target: refused with "one of the
// program's own files" where the row says so, and then nothing changes under
// `root`; written where not.
void ExpectEachWriter(const QString& root, const QString& data, const FolderRow* rows,
                      size_t count) {
    platform::Replaceable usersTarget;
    usersTarget.programFolder = data;
    for (size_t i = 0; i < count; ++i) {
        const FolderRow& row = rows[i];
        const QString target = QDir(root).filePath(QLatin1String(row.target));
        EXPECT_EQ(platform::WriteTargetRefusal(target, usersTarget),
                  row.refused ? platform::FileRefusal::ProgramFile : platform::FileRefusal::None)
            << row.target;
        for (const GateWriter& writer : kGateWriters) {
            SCOPED_TRACE(std::string(row.target) + ", " + writer.what);
            const std::map<std::string, std::string> before = testsupport::TreeText(root);
            QString why;
            const bool wrote = writer.write(
                target, QDir(root).filePath(QStringLiteral("made-aside.pdf")), usersTarget, &why);
            EXPECT_EQ(wrote, !row.refused) << why.toStdString();
            if (row.refused) {
                EXPECT_EQ(
                    why.toStdString(),
                    platform::FileRefusalText(platform::FileRefusal::ProgramFile).toStdString());
                EXPECT_EQ(testsupport::TreeText(root), before);
            }
        }
    }
}

} // namespace

// Through a FUSE view of the data folder (bindfs: every file there shows
// another device), every file of the folder and every new name in it or
// below it is refused by every writer, known by the database the folder
// holds; the data folder keeps every entry and every byte.
TEST(WriteTarget, TheDataFolderIsKnownByItsDatabaseThroughAFuseView) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString view = dir.filePath(QStringLiteral("view"));
    const QByteArray salt = RandomSalt();
    MakeDataFolder(data, salt);
    ASSERT_TRUE(QDir().mkpath(view));
    const testsupport::FuseView fuse(data, view);
    if (!fuse.mounted())
        GTEST_SKIP() << testsupport::FuseView::kNotMounted;
    ASSERT_TRUE(QFile::exists(view + QStringLiteral("/Documents List.rtf")));
    const FolderRow rows[] = {
        {"view/Documents List.rtf", true},
        {"view/marquillo.lock", true},
        {"view/Marquillo.db.lock", true},
        {"view/Stampy_7.png", true},
        {"view/new.pdf", true},
        {"view/Bk/new.pdf", true},
        {"view/Bk/Temp/new.pdf", true},
    };
    const std::map<std::string, std::string> before = testsupport::TreeText(data);
    ExpectEachWriter(dir.path(), data, rows, std::size(rows));
    EXPECT_EQ(testsupport::TreeText(data), before);
}

// The rule is by content, not identity: a folder that holds a copy of the
// program's database under its name (a copy of the data folder) is judged as
// the data folder, and nothing in it or below it is written; a folder whose
// database of that name has other first bytes (another data folder) is
// written as any folder.
TEST(WriteTarget, AFolderThatHoldsTheProgramsDatabaseIsTheDataFolder) {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QByteArray salt = RandomSalt();
    MakeDataFolder(data, salt);
    MakeDataFolder(dir.filePath(QStringLiteral("copy")), salt);
    MakeDataFolder(dir.filePath(QStringLiteral("other")), RandomSalt());
    const FolderRow rows[] = {
        {"copy/Documents List.rtf", true}, {"copy/new.pdf", true},   {"copy/Bk/new.pdf", true},
        {"copy/Bk/Temp/new.pdf", true},    {"other/new.pdf", false}, {"other/Bk/new.pdf", false},
    };
    const std::map<std::string, std::string> before = testsupport::TreeText(data);
    ExpectEachWriter(dir.path(), data, rows, std::size(rows));
    EXPECT_EQ(testsupport::TreeText(data), before);
}

// A silent run stopped by SIGTERM, SIGINT or SIGHUP in the step that puts its
// file in place leaves a whole file at the target's name, the old one before
// the new took the name and the new one after, and nothing beside it: the
// file taken aside (where the file system cannot exchange) goes back, the
// new file's hidden name (given to an unnamed file for the exchange, or made
// where unnamed files are refused) goes.
TEST(WriteTarget, AQuitSignalInTheReplaceStepLeavesAWholeFileAtItsNameAndNothingBeside) {
    const struct {
        const char* what;
        bool platform::RefusedSteps::*refused; // the stand-in for a file system without a step
        bool onView;                           // on a FUSE view instead, which has neither
        bool afterNaming;
        int signal;
        QByteArray kept;
    } rows[] = {
        {"the old file aside", &platform::RefusedSteps::exchange, false, false, SIGTERM, "old"},
        {"the new file at the name, the old one still aside", &platform::RefusedSteps::exchange,
         false, true, SIGINT, "new"},
        {"an unnamed file named for the exchange", nullptr, false, false, SIGTERM, "old"},
        {"exchanged, the old file not yet removed", nullptr, false, true, SIGHUP, "new"},
        {"a named temporary file before the exchange", &platform::RefusedSteps::unnamedFiles, false,
         false, SIGTERM, "old"},
        {"the old file aside on a FUSE mount", nullptr, true, false, SIGTERM, "old"},
        {"the new file at the name on a FUSE mount", nullptr, true, true, SIGTERM, "new"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        QTemporaryDir viewDir;
        std::unique_ptr<testsupport::FuseView> fuse;
        if (row.onView) {
            fuse = std::make_unique<testsupport::FuseView>(dir.path(), viewDir.path());
            if (!fuse->mounted()) {
                std::cerr << "no FUSE view here: \"" << row.what << "\" is left out\n";
                continue;
            }
        }
        const QString folder = row.onView ? viewDir.path() : dir.path();
        const QString target = QDir(folder).filePath(QStringLiteral("out.pdf"));
        WriteAll(target, "old");
        const pid_t child = ::fork();
        if (child == 0) {
            if (row.refused)
                platform::RefusedForTests().*row.refused = true;
            platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
            platform::TargetFile file(target);
            // On the mount, the exchange is tried first: the stop comes once
            // the old file is aside, its name free.
            const bool onceFree = row.onView && !row.afterNaming;
            const auto stop = [&] {
                if (!onceFree || !QFileInfo::exists(target))
                    testsupport::QuitAndWait(row.signal);
            };
            if (row.afterNaming)
                file.setAfterNamingForTests(stop);
            else
                file.setBeforeNamingForTests(stop);
            const bool written = file.open(QIODevice::WriteOnly) && file.write("new") == 3;
            ::_exit(written && file.commit() ? 3 : 4); // the signal never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << status;
        EXPECT_EQ(ReadAll(target), row.kept);
        EXPECT_EQ(EntriesIn(folder), QStringList{QStringLiteral("out.pdf")});
    }
}

namespace {

// Whether `thread` of this process sleeps holding `signal` pending, as a
// thread that blocks it does; one that takes it is woken at once.
bool HoldsPendingAsleep(pid_t thread, int signal) {
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(thread));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    bool asleep = false;
    quint64 pending = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("State:"))
            asleep = line.contains("(sleeping)");
        else if (line.startsWith("SigPnd:"))
            pending = line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return asleep && (pending & (quint64{1} << (signal - 1))) != 0;
}

} // namespace

// A quit signal sent to another thread of a silent run alone (as tgkill
// sends one) in the step that puts its file in place is never handled there,
// beside that step: that thread holds it pending, the step goes to its end,
// and the new file stands whole at the name with nothing beside it.
TEST(WriteTarget, AQuitSignalSentToAnotherThreadIsNeverHandledBesideTheReplaceStep) {
    const struct {
        const char* what;
        bool withoutExchange;
    } rows[] = {{"before the exchange", false}, {"the old file aside", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        WriteAll(target, "old");
        const pid_t child = ::fork();
        if (child == 0) {
            platform::RefusedForTests().exchange = row.withoutExchange;
            platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
            std::atomic<pid_t> worker{0};
            std::thread([&worker] {
                worker.store(static_cast<pid_t>(::syscall(SYS_gettid)));
                for (;;)
                    ::pause();
            }).detach();
            while (worker.load() == 0)
                std::this_thread::yield();
            platform::TargetFile file(target);
            file.setBeforeNamingForTests([&] {
                ::syscall(SYS_tgkill, ::getpid(), worker.load(), SIGTERM);
                while (!HoldsPendingAsleep(worker.load(), SIGTERM))
                    std::this_thread::yield();
            });
            const bool written = file.open(QIODevice::WriteOnly) && file.write("new") == 3;
            ::_exit(written && file.commit() ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
        EXPECT_EQ(ReadAll(target), "new");
        EXPECT_EQ(EntriesIn(dir.path()), QStringList{QStringLiteral("out.pdf")});
    }
}

// Where the exchange took out a file that came meanwhile and cannot be put
// back, the commit fails saying what now stands at the name: the new file,
// and where the other one is kept when it is.
TEST(WriteTarget, AnExchangeThatCannotBeUndoneSaysWhatStandsAtTheName) {
    const struct {
        const char* what;
        const char* movedAway; // renamed to "moved" once the two are exchanged
        QByteArray atName;     // what the target holds after
        const char* words;     // in the message after the swap's own
        bool othersKept;       // what came meanwhile is kept under a hidden name
    } rows[] = {
        {"what came out moved away", nullptr, "written", "the new one stands at its name", false},
        {"the new file moved away", "out.pdf", "", "is now", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        const QString moved = dir.filePath(QStringLiteral("moved"));
        WriteAll(target, "old");
        platform::TargetFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("written");
        file.setBeforeNamingForTests([&] {
            const QString newer = dir.filePath(QStringLiteral("newer"));
            WriteAll(newer, "newer");
            ::rename(QFile::encodeName(newer).constData(), QFile::encodeName(target).constData());
        });
        file.setAfterNamingForTests([&] {
            QString away = row.movedAway ? dir.filePath(QLatin1String(row.movedAway)) : QString();
            for (const QString& name : EntriesIn(dir.path()))
                if (away.isEmpty() && name.startsWith(QStringLiteral(".marquillo-")))
                    away = dir.filePath(name);
            ::rename(QFile::encodeName(away).constData(), QFile::encodeName(moved).constData());
        });
        EXPECT_FALSE(file.commit());
        const QString error = file.errorString();
        EXPECT_TRUE(error.startsWith(platform::TargetSwappedText())) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(row.words))) << error.toStdString();
        EXPECT_EQ(ReadAll(target), row.atName.isEmpty() ? QByteArray("(unreadable)") : row.atName);
        QStringList kept = EntriesIn(dir.path());
        kept.removeOne(QStringLiteral("out.pdf"));
        kept.removeOne(QStringLiteral("moved"));
        if (row.othersKept) {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(ReadAll(dir.filePath(kept[0])), "newer");
            EXPECT_TRUE(error.contains(QStringLiteral("“%1”").arg(kept[0]))) << error.toStdString();
            EXPECT_EQ(ReadAll(moved), "written");
        } else {
            EXPECT_EQ(kept, QStringList{});
            EXPECT_EQ(ReadAll(moved), "newer");
        }
    }
}
