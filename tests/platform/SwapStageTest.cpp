// The stage of a folder's replacement: what a start finishes and removes of
// the stages that killed programs left, and what it leaves alone.

#include "platform/SwapStage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The stage beside `folder` that a program killed right after making it
// left; empty when none was left.
QString KilledStage(const QString& folder) {
    const QStringList before = QDir(QFileInfo(folder).absolutePath()).entryList(QDir::Dirs);
    const pid_t child = ::fork();
    if (child == 0) {
        const platform::SwapStage stage(folder, false);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const QString& name : QDir(QFileInfo(folder).absolutePath()).entryList(QDir::Dirs)) {
        if (!before.contains(name))
            return QDir(QFileInfo(folder).absolutePath()).filePath(name);
    }
    return {};
}

TEST(SwapStage, AStartRemovesOnlyTheStagesOfKilledSwaps) {
    const struct {
        const char* what;
        bool removed;
    } cases[] = {
        {"a stage its program left", true},
        {"a stage its program still holds", false},
        {"a stage made for another folder", false},
        {"a folder of that name without a marker", false},
        {"a link of that name", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath("data");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString named = folder + ".import-abc123";
        const QString target = QDir(home.path()).filePath("target");
        std::unique_ptr<platform::SwapStage> live;
        const QString what = QString::fromLatin1(c.what);
        if (what == "a stage its program left") {
            ASSERT_TRUE(QDir().rename(KilledStage(folder), named));
        } else if (what == "a stage its program still holds") {
            live = std::make_unique<platform::SwapStage>(folder, false);
            ASSERT_TRUE(live->IsValid());
            ASSERT_TRUE(QDir().rename(QFileInfo(live->Staged()).absolutePath(), named));
        } else if (what == "a stage made for another folder") {
            const QString other = QDir(home.path()).filePath("other");
            ASSERT_TRUE(QDir().mkpath(other));
            ASSERT_TRUE(QDir().rename(KilledStage(other), named));
        } else if (what == "a folder of that name without a marker") {
            ASSERT_TRUE(QDir().mkpath(named));
            WriteFile(QDir(named).filePath("someone's"), "kept");
        } else {
            // A link to a stage left for this folder: neither the link nor
            // what it leads to goes.
            ASSERT_TRUE(QDir().rename(KilledStage(folder), target));
            ASSERT_TRUE(QFile::link(target, named));
        }
        EXPECT_EQ(platform::FinishKilledStages(folder).removed, c.removed ? 1 : 0) << c.what;
        EXPECT_EQ(QFileInfo::exists(named), !c.removed) << c.what;
        EXPECT_TRUE(QFileInfo(folder).isDir()) << c.what;
        EXPECT_EQ(QFileInfo::exists(QDir(target).filePath(".swap-stage")),
                  what == "a link of that name")
            << c.what;
    }
}

// A file or folder's identity as the stage's marker writes it.
QByteArray IdentityOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(static_cast<quint64>(info.st_dev)) + ' ' +
           QByteArray::number(static_cast<quint64>(info.st_ino));
}

// What a program killed while it made its stage leaves (before its marker
// was made, while the marker was empty or cut short), and what earlier
// versions left: a start removes a stage that holds nothing staged, and
// keeps and names one whose staged folder may hold the user's old entries
// while its marker does not say where they belong.
TEST(SwapStage, AStageKilledBeforeAnythingWasStagedGoesAndOneThatMayHoldTheOldFolderStays) {
    const struct {
        const char* what;
        QByteArray marker; // "-": no marker file
        bool stagedFile;   // a file in staged/
        bool removed;
    } cases[] = {
        {"killed right after the stage was made", "-", false, true},
        {"killed while its marker was empty", "", false, true},
        {"killed while its marker was written", "Marquillo swap st", false, true},
        {"a marker cut short, a file staged", "Marquillo swap st", true, false},
        {"an earlier version's marker, not yet exchanged", "v1 folder", true, true},
        {"an earlier version's marker, the folder unknown", "v1 other", true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath("data");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString stage = folder + ".import-Ab12Cd";
        ASSERT_TRUE(QDir().mkdir(stage));
        QByteArray marker = c.marker;
        if (marker.startsWith("v1 ")) {
            const QByteArray identity =
                marker == "v1 folder" ? IdentityOf(folder) : QByteArray("1 2");
            marker = "Marquillo swap stage 1\n" + QFile::encodeName(folder) + '\n' + identity +
                     "\nreplace\n";
        }
        if (marker != "-")
            WriteFile(QDir(stage).filePath(".swap-stage"), marker);
        if (c.stagedFile) {
            ASSERT_TRUE(QDir().mkpath(QDir(stage).filePath("staged")));
            WriteFile(QDir(stage).filePath("staged/notes.txt"), "the user's own");
        } else if (marker != "-") {
            ASSERT_TRUE(QDir().mkpath(QDir(stage).filePath("staged")));
        }

        const platform::KilledStages done = platform::FinishKilledStages(folder);
        EXPECT_EQ(done.removed, c.removed ? 1 : 0) << c.what;
        EXPECT_EQ(done.kept, c.removed ? QStringList() : QStringList{stage}) << c.what;
        EXPECT_EQ(QFileInfo::exists(stage), !c.removed) << c.what;
        if (c.stagedFile && !c.removed) {
            QFile notes(QDir(stage).filePath("staged/notes.txt"));
            ASSERT_TRUE(notes.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(notes.readAll(), "the user's own") << c.what;
        }
    }
}

} // namespace
