// The documents list in package form: the template's text filled, its other
// files carried over byte for byte, the package written whole or not at all.

#include "FileSizeLimit.h"
#include "RecordingSink.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include "common/RtfdPackage.h"
#include "common/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    for (int round = 0; round < 40; ++round)
        for (int value = 0; value < 256; ++value)
            bytes.append(static_cast<char>((value * 7 + round) & 0xFF));
    return bytes;
}

// Replaces the case placeholder as the RTF template's filler would.
QByteArray FillCase(const QByteArray& rtf) {
    QByteArray filled = rtf;
    return filled.replace("_NomDossier", "Dupont v. Durand");
}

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
             WriteFile(QDir(data.path()).filePath("elsewhere.rtf"), "{\\rtf1 secret}");
             QDir().mkpath(templatePath());
             ASSERT_TRUE(QFile::link(QDir(data.path()).filePath("elsewhere.rtf"),
                                     QDir(templatePath()).filePath("TXT.rtf")));
         }},
    };
    for (const Case& c : cases) {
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
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(templatePath()).filePath("linkedFolder")));
    ASSERT_TRUE(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages));
    EXPECT_EQ(EntriesIn(outputPath()), (QStringList{"TXT.rtf", "inner", "seal.png"}));
}

TEST_F(RtfdPackageTest, AReadOnlyDestinationIsToldAndGetsNoHalfPackage) {
    writeTemplate();
    // An earlier list in the folder must come through whole.
    WriteFile(QDir(outputPath()).filePath("TXT.rtf"), "earlier list");
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(out.path(), readOnly));
    bool written = true;
    bool probeWritten = true;
    {
        const fixtures::WithoutPermissionOverride obeyPermissions;
        QFile probe(QDir(out.path()).filePath("probe"));
        probeWritten = probe.open(QIODevice::WriteOnly);
        written = RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages);
    }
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
        written = RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(EntriesIn(out.path()), QStringList{kOutput});
    EXPECT_EQ(ReadFile(QDir(outputPath()).filePath("TXT.rtf")), QByteArray("earlier list"));
}

TEST_F(RtfdPackageTest, APackageReplacesALinkOfItsNameWithoutTouchingWhereTheLinkLed) {
    writeTemplate();
    QTemporaryDir elsewhere;
    WriteFile(QDir(elsewhere.path()).filePath("keep.txt"), "kept");
    ASSERT_TRUE(QFile::link(elsewhere.path(), outputPath()));
    ASSERT_TRUE(RTFD::WriteDocumentsList(data.path(), out.path(), FillCase, messages));
    EXPECT_FALSE(QFileInfo(outputPath()).isSymLink());
    EXPECT_TRUE(QFileInfo(QDir(outputPath()).filePath("TXT.rtf")).isFile());
    EXPECT_EQ(ReadFile(QDir(elsewhere.path()).filePath("keep.txt")), QByteArray("kept"));
    EXPECT_EQ(EntriesIn(elsewhere.path()), QStringList{"keep.txt"});
}
