// The installer without a window: a signed release put where the download
// leaves it, and the install steps run on it, with the file operations
// replaced where a failure or a kill must be provoked (tests may run as
// root, where permissions do not stop a write).

#include "updater/UpdateInstaller.h"
#include "ScopedEnv.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"
#include "UpdaterFixture.h"
#include "WithoutPermissionOverride.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

using testsupport::ScopedEnv;
using updater::ExitCode;
using updater::FileOps;
using updater::UpdateInstaller;

namespace {

// Returns 0 or the errno of the failed call, the same form the replaced Exchange answers in. The
// tests count calls or throw first and then hand over to this, so the files really move.
int RealRename(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

// Every path under `folder` with its contents, to show that nothing went.
QStringList Contents(const QString& folder) {
    QStringList entries;
    // Hidden is needed because names that begin with a dot are skipped otherwise, and System
    // because a link that leads nowhere is listed under it.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + QLatin1Char('=') +
                       QString::fromUtf8(testsupport::ReadFile(path));
    }
    // The iterator gives no fixed order. Without sorting, two snapshots of the same folder could
    // differ.
    entries.sort();
    return entries;
}

// The process works in `folder` while the object lives.
struct InFolder {
    explicit InFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(before); }
    // Set by its initialiser before the constructor's body runs, so it holds the old folder
    // although it is declared last.
    const QString before = QDir::currentPath();
};

// A world with its release published and downloaded, and the installer's
// report kept.
struct Staged {
    // Declared first because the members below read its paths in their initialisers, and members
    // are built in the order they are declared.
    updatertest::World world;
    ScopedEnv data{"XDG_DATA_HOME", world.data};
    ScopedEnv cache{"XDG_CACHE_HOME", world.cache};
    QString download = world.scratch.filePath(QStringLiteral("download/Marquillo-2.1.3.tar.gz"));
    QByteArray signature;
    // Handed to each installer made from here on. A test that installs another release must change
    // it before it calls Run.
    QString version = QStringLiteral("2.1.3"); // the task's
    QStringList log;

    // shape gets the release's folder before it is packed, so a test can add links, folders or big
    // files to an archive that is still properly signed.
    explicit Staged(const std::function<void(const QString&)>& shape = {}) {
        Download(world.PublishRelease(QStringLiteral("2.1.3"), {}, true, shape));
    }

    // Puts `bytes`, signed with the test key, where the download leaves them.
    void Download(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(download).absolutePath());
        QFile file(download);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        // Whatever the bytes are, the signature fits them. Even a text that is no archive gets
        // past the signature check and fails in a later step, which is what the tests want to
        // reach.
        signature = testsupport::SignEd25519(bytes, testsupport::TestPrivateKeyPath());
    }

    // All three report channels end in log, tool errors as the code, a space and the output. The
    // lambdas hold this, so the Staged object must outlive the installer.
    std::unique_ptr<UpdateInstaller> Installer(const FileOps& ops = {}) {
        UpdateInstaller::Report report;
        report.Log = [this](const QString& text) { log << text; };
        report.SystemLog = report.Log;
        report.ToolError = [this](int code, const QString& output) {
            log << QString::number(code) + QLatin1Char(' ') + output;
        };
        auto installer = std::make_unique<UpdateInstaller>(world.root, version, ops, report);
        installer->LockWaitMs = 2000;
        return installer;
    }

    // One run as the window makes it: the steps, then the clean-up.
    ExitCode Run(const FileOps& ops = {}, const UpdateInstaller::Limits& bounds = {}) {
        // The staging folder is removed after a failure as well. The previous copy goes after Done
        // alone, because until then it may be the one complete installation there is.
        const auto installer = Installer(ops);
        installer->Bounds = bounds;
        const ExitCode code = installer->Install(download, signature);
        installer->RemoveStaging();
        if (code == ExitCode::Done)
            installer->RemovePreviousCopy();
        return code;
    }

    // World's first installation has no NEW file; PublishRelease writes it with the version. This
    // is therefore false for 2.1.2 and also for a later release such as 2.1.4.
    bool NewInstalled() const {
        return testsupport::ReadFile(world.root + QStringLiteral("/NEW")) == "new in 2.1.3";
    }
    // With nothing beside the root the joined text is empty and equals QString(), so one
    // comparison proves the clean-up, and a failure prints the names that were left.
    QString Beside() const { return world.BesideRoot().join(QLatin1Char(' ')); }
};

// The text is stored in the link as given and is read from the folder the link lies in, not from
// the top of the tree. A failed assertion leaves this helper but not the calling test.
void Link(const QString& tree, const char* path, const char* text) {
    const QString at = QDir(tree).filePath(QString::fromUtf8(path));
    QDir().mkpath(QFileInfo(at).absolutePath());
    ASSERT_TRUE(QFile::link(QString::fromUtf8(text), at)) << path;
}

} // namespace

// Each case has to end with Extract, whatever stopped the unpacking, and must leave the user's
// files and the installation as they were.
TEST(UpdateInstaller, AnUnpackFailureRemovesOnlyWhatTheRunMade) {
    struct Case {
        const char* name;
        std::function<void(Staged&)> prepare;
        FileOps ops;
        bool readOnlyParent;
    };
    FileOps noSpace;
    // Fails as a full disk would, with an empty folder name. The operations left unset still do
    // the real work.
    noSpace.MakeTempFolder = [](const QString&, int* error) {
        *error = ENOSPC;
        return QString();
    };
    const Case cases[] = {
        {"no room for the staging folder", {}, noSpace, false},
        {"a parent folder the user cannot write", {}, {}, true},
        {"a member tar refuses",
         [](Staged& s) {
             const QString build = s.world.scratch.filePath(QStringLiteral("dotdot"));
             QDir().mkpath(build);
             // cp puts the tree under build as Marquillo, since that is the root folder's own
             // name, so the members start as they do in a real release.
             QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), s.world.root, build});
             const QString archive = s.world.scratch.filePath(QStringLiteral("dotdot.tar.gz"));
             // Without --absolute-names tar cuts the part up to the .. from the member's name
             // while packing, and the archive would hold nothing to refuse. On unpacking, tar
             // rejects a name with .. in it.
             QProcess::execute(QStringLiteral("tar"),
                               {QStringLiteral("--create"), QStringLiteral("--gzip"),
                                QStringLiteral("--absolute-names"),
                                QStringLiteral("--file=") + archive,
                                QStringLiteral("--directory=") + build, QStringLiteral("Marquillo"),
                                QStringLiteral("Marquillo/../Marquillo/bin/marquillo")});
             s.Download(testsupport::ReadFile(archive));
         },
         {},
         false},
        {"no gzip archive", [](Staged& s) { s.Download("signed, but no archive"); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staged s;
        if (c.prepare)
            c.prepare(s);
        // The updater started from a home folder that holds the user's files.
        const QString home = s.world.scratch.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/Documents"));
        // A second archive, outside the download folder. The installer deletes the download
        // itself, and this copy shows that the deletion goes no further.
        QFile::copy(s.download, home + QStringLiteral("/Documents/kept.tar.gz"));
        QFile note(home + QStringLiteral("/note.txt"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("the user's note");
        note.close();
        const QStringList before = Contents(home);
        const QByteArray rootBefore = s.world.RootHash();
        const QString parent = QFileInfo(s.world.root).absolutePath();
        ExitCode code = ExitCode::Done;
        {
            // Qt reads an empty folder name as the current folder. A clean-up that ran on the
            // empty name from the failed MakeTempFolder would therefore empty this home folder,
            // and the comparison below would show it.
            const InFolder started(home);
            if (c.readOnlyParent)
                QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
            // Root may write whatever the mode bits say, so the read-only parent would stop
            // nothing in a test run as root. The guard ends with the block, before the permissions
            // are put back.
            const fixtures::WithoutPermissionOverride asAnyUser;
            code = s.Run(c.ops);
        }
        // Done for each case, as it changes nothing where the parent was writable. The scratch
        // folder could not be cleared while the parent stayed read-only.
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(code, ExitCode::Extract) << s.log.join('\n').toStdString();
        EXPECT_EQ(Contents(home), before);
        EXPECT_EQ(s.world.RootHash(), rootBefore);
        EXPECT_EQ(s.Beside(), QString());
        EXPECT_FALSE(QFileInfo::exists(s.download)); // the archive went too
    }
}

TEST(UpdateInstaller, LinksAreCheckedByWhereTheyLead) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> shape;
        ExitCode code;
    };
    // The accepted cases mark the border. From share, marquillo/../.. goes down one folder and up
    // two, which ends on the tree's top, and the top still counts as inside.
    const Case cases[] = {
        {"a link through a link to its own folder, then up twice",
         [](const QString& t) {
             Link(t, "a", ".");
             // By its text a/a/a/../.. shortens to a and seems to stay inside. On disk each a is
             // the top folder again, so the two .. end two levels above the tree.
             Link(t, "l", "a/a/a/../..");
         },
         ExitCode::Content},
        {"up out of the tree", [](const QString& t) { Link(t, "share/out", "../../x"); },
         ExitCode::Content},
        {"out and back in under the release's own name",
         [](const QString& t) {
             Link(t, "a", ".");
             // The link ends on a real file of the release, but a is the top folder and a/.. is
             // the folder above it. Passing through there is enough for a refusal.
             Link(t, "l", "a/../Marquillo/NEW");
         },
         ExitCode::Content},
        {"an absolute link", [](const QString& t) { Link(t, "etc", "/etc"); }, ExitCode::Content},
        {"a link to nothing", [](const QString& t) { Link(t, "l", "missing"); }, ExitCode::Content},
        {"a loop",
         [](const QString& t) {
             Link(t, "l1", "l2");
             Link(t, "l2", "l1");
         },
         ExitCode::Content},
        {"up to a folder of the tree",
         [](const QString& t) { Link(t, "share/marquillo/up", ".."); }, ExitCode::Done},
        {"a chain of links to a file",
         [](const QString& t) {
             Link(t, "x", "y");
             // x leads to y and y to help.txt, which PublishRelease copied from the installed
             // tree. Both steps stay inside, so a chain as such is no reason to refuse.
             Link(t, "y", "share/marquillo/help.txt");
         },
         ExitCode::Done},
        {"the tree's top itself", [](const QString& t) { Link(t, "share/top", "marquillo/../.."); },
         ExitCode::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staged s(c.shape);
        const QByteArray before = s.world.RootHash();
        EXPECT_EQ(s.Run(), c.code) << s.log.join('\n').toStdString();
        EXPECT_EQ(s.NewInstalled(), c.code == ExitCode::Done);
        if (c.code != ExitCode::Done) {
            EXPECT_EQ(s.world.RootHash(), before);
        }
        EXPECT_EQ(s.Beside(), QString());
    }
}

TEST(UpdateInstaller, TheUnpackedSizeAndTheEntriesAreBounded) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> shape;
        UpdateInstaller::Limits bounds;
        ExitCode code;
    };
    const auto big = [](const QString& t) {
        // 3 GiB of holes: a few hundred bytes of archive.
        QFile file(t + QStringLiteral("/big"));
        file.open(QIODevice::WriteOnly);
        // resize writes no data, and PublishRelease packs with --sparse, so neither the disk nor
        // the archive has to carry the 3 GiB.
        file.resize(3LL * 1024 * 1024 * 1024);
    };
    const auto many = [](const QString& t) {
        // The release has 10 entries with its top folder, and this adds many and 40 folders in it,
        // 51 in all. That is over the bound of 40 and under the bound of 100.
        for (int i = 0; i < 40; ++i)
            QDir(t).mkpath(QStringLiteral("many/%1").arg(i));
    };
    // For the bound of 100 bytes the plain release is enough: install.json has 67, NEW 12,
    // help.txt 13 and the updater 7, which makes 99 before the start script is counted.
    const Case cases[] = {
        {"3 GiB under the default bounds", big, {}, ExitCode::Content},
        {"more entries than allowed",
         many,
         {UpdateInstaller::kMaxUnpackedBytes, 40},
         ExitCode::Content},
        {"more bytes than allowed", {}, {100, UpdateInstaller::kMaxEntries}, ExitCode::Content},
        {"within the bounds", many, {1024 * 1024, 100}, ExitCode::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staged s(c.shape);
        const QByteArray before = s.world.RootHash();
        EXPECT_EQ(s.Run({}, c.bounds), c.code) << s.log.join('\n').toStdString();
        if (c.code != ExitCode::Done) {
            EXPECT_EQ(s.world.RootHash(), before);
            // Refused from the listing: tar wrote nothing.
            EXPECT_FALSE(s.log.contains(QStringLiteral("Attach .Cdr done")));
        }
        EXPECT_EQ(s.Beside(), QString());
    }
}

TEST(UpdateInstaller, TheSwapLeavesAnInstallationAtTheRootAtEveryMoment) {
    struct Case {
        const char* name;
        // Any other value is returned as the error, and the system's exchange is not called.
        int exchange; // 0: the system's own
        ExitCode code;
        int renames;
    };
    // EINVAL means the file system has no exchange, so the installer goes on with two renames. EIO
    // is a real failure: it ends the run with Swap, and no rename may be tried.
    const Case cases[] = {
        {"exchanged in one step", 0, ExitCode::Done, 0},
        {"a file system that cannot exchange", EINVAL, ExitCode::Done, 2},
        {"an exchange that fails", EIO, ExitCode::Swap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Staged s;
        const QByteArray before = s.world.RootHash();
        int renames = 0;
        bool rootMissing = false;
        // Filled with the system's operations first, so that the real exchange can be copied out
        // and called from inside its replacement.
        FileOps ops = updater::WithSystemDefaults({});
        const auto exchange = ops.Exchange;
        ops.Exchange = [&](const QString& a, const QString& b) {
            const int error = c.exchange != 0 ? c.exchange : exchange(a, b);
            // Looked at right after the exchange returns. The |= keeps a missing root on record
            // even if a later call finds it there again.
            rootMissing |= !QFileInfo::exists(s.world.root);
            return error;
        };
        ops.Rename = [&](const QString& from, const QString& to) {
            ++renames;
            return RealRename(from, to);
        };
        EXPECT_EQ(s.Run(ops), c.code) << s.log.join('\n').toStdString();
        EXPECT_FALSE(rootMissing);
        EXPECT_EQ(renames, c.renames);
        EXPECT_EQ(s.NewInstalled(), c.code == ExitCode::Done);
        if (c.code != ExitCode::Done) {
            EXPECT_EQ(s.world.RootHash(), before);
        }
        EXPECT_EQ(s.Beside(), QString());
    }
}

TEST(UpdateInstaller, ARunKilledBetweenTheSwapsStepsIsMendedByTheNextRun) {
    // Thrown in place of a kill. The exception leaves Install at once, and the clean-up calls that
    // Run makes afterwards do not happen.
    struct Killed {};
    Staged s;
    const QByteArray before = s.world.RootHash();
    FileOps ops;
    // Forces the way with two renames, the one that has a moment without an installation at the
    // root.
    ops.Exchange = [](const QString&, const QString&) { return EINVAL; };
    int renames = 0;
    ops.Rename = [&renames](const QString& from, const QString& to) {
        if (++renames == 2)
            throw Killed{}; // the installation is aside, the new one not yet in
        return RealRename(from, to);
    };
    {
        const auto installer = s.Installer(ops);
        EXPECT_THROW(installer->Install(s.download, s.signature), Killed);
    }
    ASSERT_FALSE(QFileInfo::exists(s.world.root));
    const QStringList left = s.world.BesideRoot();
    ASSERT_EQ(left.size(), 2) << s.Beside().toStdString(); // the previous copy, the staging
    // The next start puts the previous copy back and removes the staging.
    s.Installer()->RecoverAtStart();
    EXPECT_EQ(s.world.RootHash(), before);
    EXPECT_EQ(s.Beside(), QString());
    // And that run installs the update.
    EXPECT_EQ(s.Run(), ExitCode::Done) << s.log.join('\n').toStdString();
    EXPECT_TRUE(s.NewInstalled());
    EXPECT_EQ(s.Beside(), QString());
}

TEST(UpdateInstaller, TheStartPutsBackAMarkedPreviousCopyOnly) {
    Staged s;
    const QString parent = QFileInfo(s.world.root).absolutePath();
    const QByteArray before = s.world.RootHash();
    // An unmarked folder under the previous copies' name is left alone; the
    // marked copy goes back.
    QDir().mkpath(parent + QStringLiteral("/.Marquillo-previous-1/bin"));
    // Moving the root away is what gives RecoverAtStart something to mend. The call further down,
    // with the root in place, must change nothing.
    ASSERT_EQ(RealRename(s.world.root, parent + QStringLiteral("/.Marquillo-previous-2")), 0);
    s.Installer()->RecoverAtStart();
    EXPECT_EQ(s.world.RootHash(), before);
    EXPECT_EQ(s.Beside(), QStringLiteral(".Marquillo-previous-1"));
    // With the installation in place, nothing beside it moves.
    s.Installer()->RecoverAtStart();
    EXPECT_EQ(s.Beside(), QStringLiteral(".Marquillo-previous-1"));
}

TEST(UpdateInstaller, APreviousTreeWithReadOnlyFoldersIsRemovedWhole) {
    struct Case {
        const char* name;
        int exchange; // 0: the system's own
    };
    const Case cases[] = {{"exchanged in one step", 0}, {"two renames", EINVAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2.1.3 holds folders without write permission.
        Staged s([](const QString& tree) {
            QDir(tree).mkpath(QStringLiteral("share/locked/inner"));
            QFile file(tree + QStringLiteral("/share/locked/inner/data"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept by 2.1.3");
            file.close();
            // Such a folder can be listed and entered, but nothing in it can be deleted. The
            // removal has to give back the write permission first, on both levels.
            QFile::setPermissions(tree + QStringLiteral("/share/locked/inner"),
                                  QFile::ReadOwner | QFile::ExeOwner);
            QFile::setPermissions(tree + QStringLiteral("/share/locked"),
                                  QFile::ReadOwner | QFile::ExeOwner);
        });
        FileOps ops;
        if (c.exchange != 0)
            ops.Exchange = [&c](const QString&, const QString&) { return c.exchange; };
        {
            // As root the files would go in spite of the mode bits, and the test would prove
            // nothing.
            const fixtures::WithoutPermissionOverride asAnyUser;
            ASSERT_EQ(s.Run(ops), ExitCode::Done) << s.log.join('\n').toStdString();
            ASSERT_TRUE(s.NewInstalled());
            // The next update replaces it: the 2.1.3 tree goes whole.
            s.version = QStringLiteral("2.1.4");
            // PublishRelease copies the tree now installed, so 2.1.4 carries the locked folders
            // too. The bytes land at the same download path, whose name still says 2.1.3.
            s.Download(s.world.PublishRelease(s.version));
            EXPECT_EQ(s.Run(ops), ExitCode::Done) << s.log.join('\n').toStdString();
        }
        EXPECT_TRUE(
            testsupport::ReadFile(s.world.root + QStringLiteral("/share/marquillo/install.json"))
                .contains("\"2.1.4\""));
        EXPECT_EQ(s.Beside(), QString());
        // The build folders and the installed 2.1.4 still hold locked folders, which would keep
        // the scratch folder from being deleted.
        QProcess::execute(QStringLiteral("chmod"),
                          {QStringLiteral("-R"), QStringLiteral("u+rwx"), s.world.scratch.path()});
    }
}
