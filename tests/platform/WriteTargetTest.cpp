// The gate before a file is written: its target, followed through its links,
// is a regular file or nothing; whatever else stands there, or comes there
// while the file is written, stays as it was.

#include "SpecialNodes.h"
#include "TestFiles.h"

#include "platform/QuitSignals.h"
#include "platform/WriteTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <climits>
#include <csignal>
#include <cstdlib>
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
    WithoutExchange() { qputenv("MARQUILLO_TEST_NO_EXCHANGE", "1"); }
    ~WithoutExchange() { qunsetenv("MARQUILLO_TEST_NO_EXCHANGE"); }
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
            EXPECT_EQ(file.errorString(), row.refusal);
        }
        EXPECT_EQ(ReadAll(target), row.kept);
        QStringList entries = EntriesIn(dir.path());
        entries.removeOne(QStringLiteral("out.pdf"));
        if (row.asideOld.isEmpty()) {
            EXPECT_EQ(entries, QStringList{});
        } else {
            ASSERT_EQ(entries.size(), 1);
            EXPECT_TRUE(entries[0].startsWith(QStringLiteral(".marquillo-")));
            EXPECT_EQ(ReadAll(dir.filePath(entries[0])), row.asideOld);
        }
    }
}

namespace {

// Files written under a hidden name, as where unnamed files are refused.
struct WithoutUnnamedFiles {
    WithoutUnnamedFiles() { qputenv("MARQUILLO_TEST_NO_UNNAMED_FILES", "1"); }
    ~WithoutUnnamedFiles() { qunsetenv("MARQUILLO_TEST_NO_UNNAMED_FILES"); }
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
