// The stage of a folder's replacement: what a start finishes and removes of
// the stages that killed programs left, and what it leaves alone.

#include "platform/SwapStage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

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
        EXPECT_EQ(platform::FinishKilledStages(folder), c.removed ? 1 : 0) << c.what;
        EXPECT_EQ(QFileInfo::exists(named), !c.removed) << c.what;
        EXPECT_TRUE(QFileInfo(folder).isDir()) << c.what;
        EXPECT_EQ(QFileInfo::exists(QDir(target).filePath(".swap-stage")),
                  what == "a link of that name")
            << c.what;
    }
}

} // namespace
