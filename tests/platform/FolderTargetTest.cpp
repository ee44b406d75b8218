// The gate before a folder written whole, where the file system cannot
// exchange two folders in one step (a FUSE mount, or the stand-in that
// refuses the exchange): the folder at the name is taken aside, and what
// happens meanwhile never costs the user that folder.

#include "FuseView.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include "platform/FolderTarget.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::EntriesIn;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Where the test writes: its folder itself under the stand-in, or a FUSE
// view of it; none when the view cannot be made.
class WithoutExchange {
public:
    WithoutExchange(const QString& folder, bool onView) : folder_(folder) {
        if (!onView) {
            refused_.emplace("MARQUILLO_TEST_NO_EXCHANGE", QStringLiteral("1"));
            return;
        }
        fuse_ = std::make_unique<testsupport::FuseView>(folder, view_.path());
        if (!fuse_->mounted())
            std::cerr << "no FUSE view here: the row on a FUSE mount is left out\n";
    }
    QString folder() const {
        return !fuse_ ? folder_ : fuse_->mounted() ? view_.path() : QString();
    }

private:
    QString folder_;
    QTemporaryDir view_;
    std::optional<testsupport::ScopedEnv> refused_;
    std::unique_ptr<testsupport::FuseView> fuse_;
};

// A folder built for `target`, holding "f": "new".
std::unique_ptr<platform::FolderTarget> Built(const QString& target) {
    auto gate = std::make_unique<platform::FolderTarget>(target);
    EXPECT_TRUE(gate->open()) << gate->errorString().toStdString();
    WriteFile(QDir(gate->building()).filePath(QStringLiteral("f")), "new");
    return gate;
}

} // namespace

// A folder that comes at the free name while the old one is aside is never
// replaced, neither by the new folder nor by the old one going back: the
// old one keeps its hidden name, which the error names.
TEST(FolderTarget, WhatComesWhileTheOldFolderIsAsideStaysAndTheOldOneIsNamed) {
    for (const bool onView : {false, true}) {
        SCOPED_TRACE(onView ? "on a FUSE mount" : "the exchange refused");
        QTemporaryDir dir;
        const WithoutExchange without(dir.path(), onView);
        if (without.folder().isEmpty())
            continue;
        const QString target = QDir(without.folder()).filePath(QStringLiteral("list.rtfd"));
        WriteFile(QDir(target).filePath(QStringLiteral("f")), "old");
        const auto gate = Built(target);
        // On the mount, the exchange is tried first: the folder comes once
        // the old one is aside, its name free.
        gate->setBeforeNamingForTests([&] { QDir().mkdir(target); });
        EXPECT_FALSE(gate->commit(gate->found().folder));
        const QString error = gate->errorString();
        EXPECT_TRUE(error.startsWith(
            platform::StandingText(platform::EntryKind::Folder, platform::NodeAtName::Folder)))
            << error.toStdString();
        EXPECT_EQ(EntriesIn(target), QStringList{}); // the folder that came, as it came
        QStringList entries = EntriesIn(without.folder());
        entries.removeOne(QStringLiteral("list.rtfd"));
        ASSERT_EQ(entries.size(), 1) << entries.join(' ').toStdString();
        EXPECT_TRUE(entries[0].startsWith(QStringLiteral(".marquillo-")));
        EXPECT_EQ(ReadFile(QDir(without.folder()).filePath(entries[0] + QStringLiteral("/f"))),
                  "old");
        EXPECT_TRUE(error.contains(QStringLiteral("“%1”").arg(entries[0]))) << error.toStdString();
    }
}

// A silent run stopped by SIGTERM while the old folder is aside ends as the
// signal says, and the old folder is back at its name, whole.
TEST(FolderTarget, AQuitSignalWhileTheOldFolderIsAsidePutsItBack) {
    for (const bool onView : {false, true}) {
        SCOPED_TRACE(onView ? "on a FUSE mount" : "the exchange refused");
        QTemporaryDir dir;
        const WithoutExchange without(dir.path(), onView);
        if (without.folder().isEmpty())
            continue;
        const QString target = QDir(without.folder()).filePath(QStringLiteral("list.rtfd"));
        WriteFile(QDir(target).filePath(QStringLiteral("f")), "old");
        const pid_t child = ::fork();
        if (child == 0) {
            platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
            const auto gate = Built(target);
            gate->setBeforeNamingForTests([&] {
                if (!QFileInfo::exists(target)) // the old folder aside
                    ::raise(SIGTERM);
            });
            ::_exit(gate->commit(gate->found().folder) ? 3 : 4); // the signal never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_EQ(EntriesIn(target), QStringList{QStringLiteral("f")});
        EXPECT_EQ(ReadFile(QDir(target).filePath(QStringLiteral("f"))), "old");
        // Only the hidden folder it was building stays beside it.
        for (const QString& name : EntriesIn(without.folder()))
            EXPECT_TRUE(name == QStringLiteral("list.rtfd") || name.endsWith(".part"))
                << name.toStdString();
    }
}
