// A folder replaced by another: in one step, or by two renames whose
// interruption the next start mends; a tree removed without following links.

#include "platform/FolderSwap.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Hidden and system entries are listed too, so that a leftover under a dotted name, or a link
// whose target is gone, still shows up in the comparisons.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                  QDir::System);
}

// The caller sees the same outcome on each path: no error, the new content at the name, and
// result.previous naming where the old folder now lies, or empty if there was none.
TEST(FolderSwap, TheStagedFolderTakesThePlaceInOneStepOrInTwo) {
    const struct {
        const char* what;
        bool exchange;
        bool hadFolder;
    } cases[] = {
        {"exchanged", true, true},
        {"two renames", false, true},
        {"no folder before", true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath("data");
        const QString staged = QDir(home.path()).filePath("data.import-1");
        ASSERT_TRUE(QDir().mkpath(staged));
        WriteFile(QDir(staged).filePath("f"), "new");
        if (c.hadFolder) {
            ASSERT_TRUE(QDir().mkpath(folder));
            WriteFile(QDir(folder).filePath("f"), "old");
        }
        platform::FolderMoves moves;
        // EINVAL stands for a file system that cannot exchange two folders. It must lead to the
        // two renames and not come back as the swap's error.
        if (!c.exchange)
            moves.Exchange = [](const QString&, const QString&) { return EINVAL; };
        const platform::SwapResult result = platform::SwapFolders(folder, staged, moves);
        ASSERT_EQ(result.error, 0) << c.what;
        EXPECT_EQ(ReadFile(QDir(folder).filePath("f")), "new") << c.what;
        if (c.hadFolder) {
            EXPECT_EQ(ReadFile(QDir(result.previous).filePath("f")), "old") << c.what;
        } else {
            EXPECT_TRUE(result.previous.isEmpty()) << c.what;
        }
    }
}

// The first rename takes the old folder aside, the second, which should bring in the staged one,
// fails, and a third has to put the old one back.
TEST(FolderSwap, AFailedSecondRenamePutsTheFolderBack) {
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath("data");
    const QString staged = QDir(home.path()).filePath("data.import-1");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(staged));
    WriteFile(QDir(folder).filePath("f"), "old");
    int renames = 0;
    platform::FolderMoves moves;
    moves.Exchange = [](const QString&, const QString&) { return EINVAL; };
    moves.Rename = [&renames](const QString& from, const QString& to) {
        // Only the second call fails; the others really rename, so the way back is carried out on
        // disk.
        return ++renames == 2 ? ENOSPC : (QDir().rename(from, to) ? 0 : EIO);
    };
    // The error is the one that stopped the swap, not the EINVAL of the refused exchange.
    EXPECT_EQ(platform::SwapFolders(folder, staged, moves).error, ENOSPC);
    EXPECT_EQ(ReadFile(QDir(folder).filePath("f")), "old");
    // The staged folder is still there for the caller to deal with, and no third name is left from
    // the move aside.
    EXPECT_EQ(Entries(home.path()), (QStringList{"data", "data.import-1"}));
}

// What an interrupted swap left: the folder missing, the marked copy beside
// it. Only then, and only a real folder, goes back.
TEST(FolderSwap, AMarkedPreviousFolderGoesBackOnlyWhenTheFolderIsMissing) {
    const struct {
        const char* what;
        bool folderThere;
        bool markedIsLink;
        bool putBack;
    } cases[] = {
        {"folder missing", false, false, true},
        {"folder there", true, false, false},
        {"the marked entry is a link", false, true, false},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        QTemporaryDir other;
        const QString folder = QDir(home.path()).filePath("data");
        // PutBackPrevious is given only the folder's name, so it has to find this entry by the
        // marker that follows that name.
        const QString marked = folder + ".previous-1a2b3c4d";
        if (c.markedIsLink) {
            WriteFile(QDir(other.path()).filePath("f"), "elsewhere");
            // The link leads to a real folder with a file in it, so a check that followed links
            // would take it for the kept copy.
            ASSERT_TRUE(QFile::link(other.path(), marked));
        } else {
            ASSERT_TRUE(QDir().mkpath(marked));
            WriteFile(QDir(marked).filePath("f"), "kept");
        }
        if (c.folderThere) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        EXPECT_EQ(platform::PutBackPrevious(folder), c.putBack) << c.what;
        if (c.putBack) {
            EXPECT_EQ(ReadFile(QDir(folder).filePath("f")), "kept") << c.what;
            // The copy is moved, not duplicated: its marked name is gone afterwards.
            EXPECT_EQ(Entries(home.path()), QStringList{"data"}) << c.what;
        } else {
            EXPECT_EQ(QFileInfo::exists(folder), c.folderThere) << c.what;
        }
    }
}

// Covers a link in both places: deep inside the tree, and as the very path handed to RemoveTree.
// In each case the link goes and the folder it leads to keeps its file.
TEST(FolderSwap, RemovingATreeNeverFollowsALink) {
    QTemporaryDir home;
    QTemporaryDir users;
    WriteFile(QDir(users.path()).filePath("mine"), "the user's");
    const QString tree = QDir(home.path()).filePath("tree");
    ASSERT_TRUE(QDir().mkpath(QDir(tree).filePath("sub")));
    ASSERT_TRUE(QFile::link(users.path(), QDir(tree).filePath("sub/inside")));
    const QString top = QDir(home.path()).filePath("top");
    ASSERT_TRUE(QFile::link(users.path(), top));

    // Compared with the canonical path, because the temporary folder may itself be reached through
    // a link.
    EXPECT_EQ(platform::LinkTarget(top), QDir(users.path()).canonicalPath());
    EXPECT_TRUE(platform::RemoveTree(top));
    EXPECT_TRUE(platform::RemoveTree(tree));
    EXPECT_TRUE(Entries(home.path()).isEmpty());
    EXPECT_EQ(ReadFile(QDir(users.path()).filePath("mine")), "the user's");
}

} // namespace
