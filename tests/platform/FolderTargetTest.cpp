// The gate before a folder written whole, where the file system cannot
// exchange two folders in one step (a FUSE mount, or the stand-in that
// refuses the exchange): the folder at the name is taken aside, and what
// happens meanwhile never costs the user that folder.

#include "FuseView.h"
#include "QuitAndWait.h"
#include "RefusedStep.h"
#include "TestFiles.h"

#include "platform/FolderTarget.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::EntriesIn;
using testsupport::ReadFile;
using testsupport::TreeIn;
using testsupport::WriteFile;

// Where the test writes: its folder itself under the stand-in, or a FUSE
// view of it; none when the view cannot be made.
class WithoutExchange {
public:
    WithoutExchange(const QString& folder, bool onView) : folder_(folder) {
        if (!onView) {
            refused_.emplace(&platform::RefusedSteps::exchange);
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
    std::optional<testsupport::RefusedStep> refused_;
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

// A silent run stopped by a quit signal at any named step of a package
// replace ends as the signal says, and leaves the old package or the new one
// whole at its name and no hidden entry beside it: the folder being built
// goes with everything in it, the old package taken aside (where the file
// system cannot exchange) goes back, or goes once the new one took the name.
TEST(FolderTarget, AQuitSignalAtEachStepOfAReplaceLeavesOnePackageAtItsNameAndNothingBeside) {
    enum class Step { Building, BeforeNaming, AfterNaming };
    const struct {
        const char* what;
        Step step;
        bool withoutExchange; // the stand-in, or a FUSE view (onView)
        bool onView;
        int signal;
        bool keptNew; // the new package at the name, else the old one
    } rows[] = {
        {"building the new package", Step::Building, false, false, SIGTERM, false},
        {"before the exchange", Step::BeforeNaming, false, false, SIGINT, false},
        {"exchanged, the old package not yet removed", Step::AfterNaming, false, false, SIGHUP,
         true},
        {"the old package aside", Step::BeforeNaming, true, false, SIGTERM, false},
        {"the new package at the name, the old one still aside", Step::AfterNaming, true, false,
         SIGTERM, true},
        {"the old package aside on a FUSE mount", Step::BeforeNaming, true, true, SIGTERM, false},
        {"the new package at the name on a FUSE mount", Step::AfterNaming, true, true, SIGTERM,
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        std::optional<WithoutExchange> without;
        if (row.withoutExchange)
            without.emplace(dir.path(), row.onView);
        const QString folder = without ? without->folder() : dir.path();
        if (folder.isEmpty())
            continue;
        const QString target = QDir(folder).filePath(QStringLiteral("list.rtfd"));
        WriteFile(QDir(target).filePath(QStringLiteral("f")), "old");
        WriteFile(QDir(target).filePath(QStringLiteral("inner/g")), "old");
        const pid_t child = ::fork();
        if (child == 0) {
            platform::QuitOnTerminationSignals(platform::OnQuitSignal::EndAtOnce);
            const auto gate = Built(target);
            WriteFile(QDir(gate->building()).filePath(QStringLiteral("inner/deep/h")), "new");
            if (row.step == Step::Building)
                testsupport::QuitAndWait(row.signal);
            // On the mount, the exchange is tried first: the stop comes once
            // the old package is aside, its name free.
            const auto stop = [&] {
                if (row.step == Step::AfterNaming || !row.onView || !QFileInfo::exists(target))
                    testsupport::QuitAndWait(row.signal);
            };
            if (row.step == Step::AfterNaming)
                gate->setAfterNamingForTests(stop);
            else
                gate->setBeforeNamingForTests(stop);
            ::_exit(gate->commit(gate->found().folder) ? 3 : 4); // the signal never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << status;
        EXPECT_EQ(EntriesIn(folder), QStringList{QStringLiteral("list.rtfd")});
        const std::map<QString, QByteArray> oldPackage{
            {"f", "old"}, {"inner", "folder"}, {"inner/g", "old"}};
        const std::map<QString, QByteArray> newPackage{
            {"f", "new"}, {"inner", "folder"}, {"inner/deep", "folder"}, {"inner/deep/h", "new"}};
        EXPECT_EQ(TreeIn(target), row.keptNew ? newPackage : oldPackage);
    }
}
