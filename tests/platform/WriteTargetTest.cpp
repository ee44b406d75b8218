// The gate before a file is written: its target, followed through its links,
// is a regular file or nothing; whatever else stands there, or comes there
// while the file is written, stays as it was.

#include "SpecialNodes.h"
#include "TestFiles.h"

#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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
