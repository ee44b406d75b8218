// The documents list in package form: the template's text filled, its other
// files carried over byte for byte, the package written whole or not at all.

#include "FileSizeLimit.h"
#include "FuseView.h"
#include "RecordingSink.h"
#include "RefusedStep.h"
#include "SpecialNodes.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include "common/RtfdPackage.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

const QString kTemplate = QStringLiteral("Documents List.rtfd");
const QString kOutput = QStringLiteral("Documents List.rtfd");

using testsupport::EntriesIn;

// A picture's worth of bytes that no text conversion would keep: every byte
// value, the NUL and the line ends included.
QByteArray BinaryBytes() {
    QByteArray bytes;
    // This gives 40 * 256 = 10240 bytes. As 7 is odd, value * 7 modulo 256 reaches each byte value
    // once a round; round shifts the start, so round 0 begins 0, 7, 14 and round 1 begins 1, 8,
    // 15. The size matters too: the test of a write that fails half way needs a file larger than
    // its limit of 4096 bytes.
    for (int round = 0; round < 40; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.append(static_cast<char>((value * 7 + round) & 0xFF));
    return bytes;
}

// Replaces the case placeholder as the RTF template's filler would.
QByteArray FillCase(const QByteArray& rtf) {
    // QByteArray::replace changes the array in place, so it works on a copy; _ListePieces is left
    // in the text as it is.
    QByteArray filled = rtf;
    return filled.replace("_NomDossier", "Dupont v. Durand");
}

// GoogleTest builds a new object of this class for each test, so both folders start empty and no
// messages are held. Within one test they carry over from case to case, which is why the loops
// over tables below clean up first.
class RtfdPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(out.isValid());
    }
    QString templatePath() const { return QDir(data.path()).filePath(kTemplate); }
    QString outputPath() const { return QDir(out.path()).filePath(kOutput); }
    // A template with its text, a picture, and a file in a subfolder.
    void writeTemplate() {
        WriteFile(QDir(templatePath()).filePath("TXT.rtf"),
                  "{\\rtf1\\ansi {\\b _NomDossier}\\par{\\NeXTGraphic seal.png \\width400 "
                  "\\height400}\\par _ListePieces}");
        WriteFile(QDir(templatePath()).filePath("seal.png"), BinaryBytes());
        // The length is passed because the bytes start with a NUL, where the array would otherwise
        // end; \r\n and \x80 would show up a conversion of line ends or of characters.
        WriteFile(QDir(templatePath()).filePath("inner/notes.bin"), QByteArray("\0\r\n\x80", 4));
    }

    QTemporaryDir data;
    QTemporaryDir out;
    RecordingSink messages;
};

} // namespace

TEST_F(RtfdPackageTest, TheListIsTheFilledTextWithTheAttachmentsByteForByte) {
    writeTemplate();
    // A package of that name from an earlier run: none of its files stays.
    WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "old");
    WriteFile(QDir(outputPath()).filePath("stale.png"), "old picture");
    ASSERT_TRUE(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('\n').toStdString();
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")),
              FillCase(ReadFile(QDir(templatePath()).filePath("TXT.rtf"))));
    EXPECT_TRUE(
        ReadFile(QDir(outputPath()).filePath("TXT.rtf")).contains("{\\b Dupont v. Durand}"));
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("seal.png")),
              ReadFile(QDir(templatePath()).filePath("seal.png")));
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("inner/notes.bin")),
              QByteArray("\0\r\n\x80", 4));
    EXPECT_EQ(EntriesIn(outputPath()), (QStringList{"TXT.rtf", "inner", "seal.png"}));
    // Nothing of the building or of the earlier package is left beside it.
    EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput});
    // The template itself is untouched.
    EXPECT_TRUE(ReadFile(QDir(templatePath()).filePath("TXT.rtf")).contains("_NomDossier"));
}

TEST_F(RtfdPackageTest, WithoutAFillerTheTemplateIsWrittenUnfilled) {
    writeTemplate();
    // The empty braces are a filler that holds no function; the text must then come through as it
    // stands, placeholders included.
    ASSERT_TRUE(RTFD::WriteDocumentsList(data.path(), out.path(), {}, messages));
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")),
              ReadFile(QDir(templatePath()).filePath("TXT.rtf")));
}

TEST_F(RtfdPackageTest, ATemplateThatCannotBeReadIsToldAndNothingIsWritten) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no package", [] {}},
        {"no TXT.rtf", [&] { WriteFile(QDir(templatePath()).filePath("seal.png"), "png"); }},
        {"a file, not a package", [&] { WriteFile(templatePath(), "{\\rtf1}"); }},
        {"TXT.rtf is a link",
         [&] {
             // The file behind the link is readable RTF, so it is the link itself that makes the
             // run refuse.
             WriteFile(QDir(data.path()).filePath("elsewhere.rtf"), "{\\rtf1 secret}");
             QDir().mkpath(templatePath());
             ASSERT_TRUE(QFile::link(QDir(data.path()).filePath("elsewhere.rtf"),
                                     QDir(templatePath()).filePath("TXT.rtf")));
         }},
    };
    for (const Case& c : cases) {
        // The case before may have left a folder or a plain file at the template's path, and each
        // needs its own way of removal. The casts give both arms the type void and drop the
        // results: in the first round there is nothing to remove.
        QFileInfo(templatePath()).isDir() ? (void)QDir(templatePath()).removeRecursively()
                                          : (void)QFile::remove(templatePath());
        messages.messages.clear();
        c.make();
        EXPECT_FALSE(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages))
            << c.name;
        EXPECT_EQ(messages.messages, QStringList{"Error accessing rtfd file."}) << c.name;
        EXPECT_TRUE(EntriesIn(out.path()).isEmpty()) << c.name;
    }
}

TEST_F(RtfdPackageTest, LinksInsideATemplateAreNotFollowed) {
    writeTemplate();
    QTemporaryDir elsewhere;
    WriteFile(QDir(elsewhere.path()).filePath("private.txt"), "not for the list");
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath("private.txt"),
                            QDir(templatePath()).filePath("linked.txt")));
    // A linked folder is tried as well as a linked file, since a copy that goes down into folders
    // could enter it. Links beside the text are left out and the list still succeeds, whereas a
    // linked TXT.rtf makes the run refuse the whole template.
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(templatePath()).filePath("linkedFolder")));
    ASSERT_TRUE(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages));
    EXPECT_EQ(EntriesIn(outputPath()), (QStringList{"TXT.rtf", "inner", "seal.png"}));
}

TEST_F(RtfdPackageTest, AReadOnlyDestinationIsToldAndGetsNoHalfPackage) {
    writeTemplate();
    // An earlier list in the folder must come through whole.
    WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "earlier list");
    // Read and execute without write: the folder can still be listed and entered, but nothing can
    // be created, renamed or removed in it.
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(out.path(), readOnly));
    bool written = true;
    bool probeWritten = true;
    {
        const fixtures::WithoutPermissionOverride obeyPermissions;
        // The probe tries a plain write under the same conditions as the run, to make sure that
        // the permissions are in force here.
        QFile probe(QDir(out.path()).filePath("probe"));
        probeWritten = probe.open(QIODevice::WriteOnly);
        written = RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages);
    }
    // Write access comes back before the first ASSERT that could leave the test; without it the
    // temporary folder could not be emptied when it is removed.
    QFile::setPermissions(out.path(), readOnly | QFile::WriteOwner);
    ASSERT_FALSE(probeWritten) << "the folder could be written: the test shows nothing";
    EXPECT_FALSE(written);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages.front().startsWith(Strings::kSaveError()));
    EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput});
    EXPECT_EQ(EntriesIn(outputPath()), QStringList{"TXT.rtf"});
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")), QByteArray("earlier list"));
}

TEST_F(RtfdPackageTest, AWriteThatFailsHalfWayLeavesTheEarlierPackageWhole) {
    writeTemplate();
    WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "earlier list");
    bool written = true;
    {
        // The picture (10 KiB) does not fit: the disk is full after the text.
        const fixtures::FileSizeLimit full(4096);
        // The limit of 4096 bytes lies between the filled text, about a hundred bytes, and the
        // picture's 10240: the one fits and the other cannot.
        written = RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput});
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")), QByteArray("earlier list"));
}

// Only a package of the name is replaced; whatever else stands there is
// refused, told, and left as it was, and nothing of the building is left.
TEST_F(RtfdPackageTest, WhatStandsAtTheNameDecidesWhetherThePackageGoesThere) {
    QTemporaryDir elsewhere;
    const QString keptFile = QDir(elsewhere.path()).filePath("keep.txt");
    WriteFile(keptFile, "kept");
    struct Case {
        const char* name;
        std::function<bool()> make; // false: cannot be made here (a device without root)
        bool written;
        QString node; // what stands at the name afterwards
    };
    const Case cases[] = {
        {"nothing", [] { return true; }, true, "folder"},
        {"an earlier package",
         [&] {
             WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "earlier list");
             return true;
         },
         true, "folder"},
        {"a user's file",
         [&] {
             WriteFile(outputPath(), "the user's notes");
             return true;
         },
         false, "regular file"},
        {"a link to a folder", [&] { return QFile::link(elsewhere.path(), outputPath()); }, false,
         "link"},
        {"a link to a file", [&] { return QFile::link(keptFile, outputPath()); }, false, "link"},
        {"a link that leads nowhere",
         [&] { return QFile::link(QDir(elsewhere.path()).filePath("none"), outputPath()); }, false,
         "link"},
        {"a folder that is no package",
         [&] {
             WriteFile(QDir(outputPath()).filePath("letter.txt"), "the user's letter");
             return true;
         },
         false, "folder"},
        {"a pipe", [&] { return MakeNode(NodeKind::Pipe, outputPath()); }, false, "pipe"},
        {"a socket", [&] { return MakeNode(NodeKind::Socket, outputPath()); }, false, "socket"},
        {"a character device", [&] { return MakeNode(NodeKind::CharDevice, outputPath()); }, false,
         "character device"},
    };
    writeTemplate();
    for (const Case& c : cases) {
        // isDir follows links, so a link to a folder counts as a folder. Without the isSymLink
        // test the recursive removal would go through the link and delete keep.txt, which later
        // rows and the last checks need; QFile::remove takes away just the link.
        QFileInfo(outputPath()).isDir() && !QFileInfo(outputPath()).isSymLink()
            ? (void)QDir(outputPath()).removeRecursively()
            : (void)QFile::remove(outputPath());
        messages.messages.clear();
        if (!c.make()) {
            // For root, a node that cannot be made is a failure; for other users the row is passed
            // over, as making a device needs root.
            EXPECT_NE(::geteuid(), 0u) << c.name << ": could not be made";
            continue;
        }
        const QStringList before =
            QFileInfo(outputPath()).isDir() && !QFileInfo(outputPath()).isSymLink()
                ? EntriesIn(outputPath())
                : QStringList();
        EXPECT_EQ(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages), c.written)
            << c.name;
        EXPECT_EQ(NodeAt(outputPath()), c.node) << c.name;
        EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput}) << c.name;
        if (c.written) {
            EXPECT_TRUE(messages.messages.isEmpty()) << c.name;
            EXPECT_EQ(EntriesIn(outputPath()), (QStringList{"TXT.rtf", "inner", "seal.png"}))
                << c.name;
            EXPECT_TRUE(ReadFile(QDir(outputPath()).filePath("TXT.rtf")).contains("Dupont"))
                << c.name;
            continue;
        }
        ASSERT_EQ(messages.messages.size(), 1) << c.name;
        // A refusal says what it is about: the save error, a line break, the package's name, a
        // colon and then the reason, whose wording is not compared.
        EXPECT_TRUE(
            messages.messages.front().startsWith(Strings::kSaveError() + "\n" + kOutput + ": "))
            << c.name << ": " << messages.messages.front().toStdString();
        // Of the refused rows only the one with letter.txt gets here, since a link to a folder is
        // reported as a link and the written rows have left by continue.
        if (c.node == "folder") {
            EXPECT_EQ(EntriesIn(outputPath()), before) << c.name;
        }
        if (c.node == "regular file") {
            EXPECT_EQ(ReadFile(outputPath()), QByteArray("the user's notes")) << c.name;
        }
    }
    // Where the links led is as it was.
    EXPECT_EQ(EntriesIn(elsewhere.path()), QStringList{"keep.txt"});
    EXPECT_EQ(ReadFile(keptFile), QByteArray("kept"));
}

// A run replaces only the package that stood at the name when it began.
TEST_F(RtfdPackageTest, ARunReplacesOnlyThePackageThatWasThereWhenItBegan) {
    writeTemplate();
    // The third and fourth rows end with the same newer package in place and are refused alike:
    // what counts is not whether a package stood there at the start, but whether the present one
    // is that package.
    const struct {
        const char* name;
        bool atBegin;   // a package there as the run begins
        bool swappedIn; // another package put there after
        bool written;
    } cases[] = {
        {"nothing then nothing", false, false, true},
        {"a package kept", true, false, true},
        {"a package that came after the run began", false, true, false},
        {"a package swapped for another", true, true, false},
    };
    for (const auto& c : cases) {
        QDir(outputPath()).removeRecursively();
        messages.messages.clear();
        if (c.atBegin)
            WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "earlier list");
        RunTargets targets;
        // Begin must come before the swap, since it takes note of what stands in the folder at
        // that moment; ReplaceableFolder later hands this to the write as the one package it may
        // replace.
        targets.Begin(out.path());
        if (c.swappedIn) {
            // The newer package is built under another name and renamed into place, so that it is
            // a different folder at the same path and not the old folder with new contents.
            const QString other = QDir(out.path()).filePath("other.rtfd");
            WriteFile(QDir(other).filePath("TXT.rtf"), "a newer list");
            // The old folder must go first, as QDir::rename does not replace an existing one.
            QDir(outputPath()).removeRecursively();
            ASSERT_TRUE(QDir().rename(other, outputPath())) << c.name;
        }
        EXPECT_EQ(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages,
                                           targets.ReplaceableFolder(outputPath())),
                  c.written)
            << c.name;
        EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput}) << c.name;
        if (c.written) {
            EXPECT_TRUE(ReadFile(QDir(outputPath()).filePath("TXT.rtf")).contains("Dupont"))
                << c.name;
        } else {
            EXPECT_EQ(messages.messages.size(), 1) << c.name;
            EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")), "a newer list") << c.name;
        }
    }
}

// Where the file system cannot exchange two folders in one step (a FUSE
// mount, or the stand-in that refuses the exchange), the earlier package is
// taken aside under a short hidden name of its own, whatever the length of
// the package's name: the new package takes its place and nothing else is
// left. A name past the system's limit is refused in the system's words, and
// nothing is left either.
TEST_F(RtfdPackageTest, WithoutTheExchangeAPackageOfAnyNameReplacesTheEarlierOne) {
    writeTemplate();
    const std::optional<RtfdPackage> package = RtfdPackage::Read(templatePath());
    ASSERT_TRUE(package);
    // A name of 255 bytes is the longest that the usual Linux file systems take. At that length
    // nothing can be appended to the package's own name, so an aside name made that way would
    // fail; 256 bytes must fail outright.
    const struct {
        int bytes; // of the package's name
        bool written;
    } rows[] = {{242, true}, {255, true}, {256, false}};
    for (const bool onView : {false, true}) {
        // viewDir is declared before fuse so that it is destroyed after it: the mount must be gone
        // before its folder is removed.
        QTemporaryDir viewDir;
        std::unique_ptr<testsupport::FuseView> fuse;
        std::optional<testsupport::RefusedStep> refused;
        if (onView) {
            fuse = std::make_unique<testsupport::FuseView>(out.path(), viewDir.path());
            if (!fuse->mounted()) {
                std::cerr << "no FUSE view here: the rows on a FUSE mount are left out\n";
                continue;
            }
        } else {
            // The optional outlives this branch and lasts until the end of the pass, so the
            // refusal covers all three rows.
            refused.emplace(&platform::RefusedSteps::exchange);
        }
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(row.bytes) + (onView ? " on a FUSE mount" : ""));
            // The 5 is the length of .rtfd, and each l is one byte: 255 gives 250 letters and the
            // ending.
            const QString name = QString(row.bytes - 5, QLatin1Char('l')) + QStringLiteral(".rtfd");
            // For 256 bytes no earlier package can be made, since the system would refuse its name
            // too.
            if (row.written)
                WriteFile(QDir(out.path()).filePath(name + "/TXT.rtf"), "earlier list");
            QString error;
            // On the view the write goes through the mount, while the checks below read the folder
            // behind it directly.
            const QString target = QDir(onView ? viewDir.path() : out.path()).filePath(name);
            EXPECT_EQ(package->Write(target, &error), row.written) << error.toStdString();
            if (row.written) {
                EXPECT_EQ(EntriesIn(out.path()), QStringList{name});
                EXPECT_EQ(EntriesIn(QDir(out.path()).filePath(name)),
                          (QStringList{"TXT.rtf", "inner", "seal.png"}));
                EXPECT_EQ(ReadFile(QDir(out.path()).filePath(name + "/TXT.rtf")), package->Text);
            } else {
                EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
                EXPECT_EQ(EntriesIn(out.path()), QStringList{});
            }
            QDir(QDir(out.path()).filePath(name)).removeRecursively();
        }
    }
}
