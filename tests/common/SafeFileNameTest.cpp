// Outside text made into file names and paths: cleaned, cut, kept inside the
// chosen folder, never a second output over a first one in one run.

#include "common/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SafeFileNameTest, NamesAreCleanedAndCutWithTheirExtensionKept) {
    const struct {
        QString stem;
        QString expected;
    } cases[] = {
        {"Document No 12 - Contract", "Document No 12 - Contract.pdf"},
        {"../../etc/passwd", "etcpasswd.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j%k", "abcdefghijk.pdf"},
        {".hidden", "hidden.pdf"},
        {QString("tab\there\nnew") + QChar(0x7F), "tabherenew.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName::Name(c.stem, ".pdf"), c.expected) << c.stem.toStdString();
    EXPECT_EQ(SafeFileName::Name("", ".pdf", "Merged document"), "Merged document.pdf");
    const QString longName = SafeFileName::Name(QString(300, QChar(0x00E9)), ".pdf");
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".pdf"));
}

TEST(SafeFileNameTest, OnlyPlainPartsAreSafeSuffixes) {
    EXPECT_TRUE(SafeFileName::IsSafePart("_"));
    EXPECT_TRUE(SafeFileName::IsSafePart(" v2"));
    for (const QString& bad :
         {QString(), QString("/x"), QString("..\\x"), QString("a:b"), QString("x\ny")})
        EXPECT_FALSE(SafeFileName::IsSafePart(bad)) << bad.toStdString();
}

TEST(SafeFileNameTest, ARunNeverWritesTwiceToOneNameNorThroughALinkOrAFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RunTargets run;
    EXPECT_EQ(run.Claim(dir.path(), "Report_.pdf"), dir.filePath("Report_.pdf"));
    EXPECT_EQ(run.Claim(dir.path(), "Report_.pdf"), dir.filePath("Report_ (2).pdf"));
    // A file of an earlier run is replaced (the user asked for that name)...
    QFile earlier(dir.filePath("Old.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    EXPECT_EQ(run.Claim(dir.path(), "Old.pdf"), dir.filePath("Old.pdf"));
    // ...but a link or a folder in the way never is.
    ASSERT_TRUE(QFile::link(dir.filePath("Old.pdf"), dir.filePath("Link.pdf")));
    EXPECT_EQ(run.Claim(dir.path(), "Link.pdf"), dir.filePath("Link (2).pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.pdf"));
    EXPECT_EQ(run.Claim(dir.path(), "Folder.pdf"), dir.filePath("Folder (2).pdf"));
    // A name never leaves the folder; no folder, no path.
    EXPECT_EQ(run.Claim(dir.path(), "../x.pdf"), dir.filePath("x.pdf"));
    EXPECT_EQ(run.Claim(dir.filePath("missing"), "x.pdf"), QString());
}

TEST(SafeFileNameTest, ANumberedNameAtTheLimitGivesUpTheEndOfItsStem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString accented = QString(125, QChar(0x00E9)) + "a"; // 251 bytes of UTF-8
    for (const QString& stem : {QString(251, 'a'), accented, QString(260, 'b')}) {
        const QString name = SafeFileName::Name(stem, ".pdf");
        ASSERT_LE(name.toUtf8().size(), 255);
        RunTargets run;
        const QString first = run.Claim(dir.path(), name);
        const QString second = QFileInfo(run.Claim(dir.path(), name)).fileName();
        EXPECT_EQ(QFileInfo(first).fileName(), name);
        EXPECT_LE(second.toUtf8().size(), 255) << second.toStdString();
        EXPECT_TRUE(second.endsWith(" (2).pdf")) << second.toStdString();
        EXPECT_TRUE(name.startsWith(second.chopped(8))) << second.toStdString();
        // The file system takes the name.
        QFile file(dir.filePath(second));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    }
}

// A folder named through a linked folder and ".." is the one the system
// names (the parent of the folder the link leads to): the run's paths and
// what they may replace are those of that folder.
TEST(SafeFileNameTest, AFolderThroughALinkAndDotDotIsTheOneTheSystemNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(QFileInfo(dir.path()).canonicalFilePath());
    ASSERT_TRUE(root.mkpath("lk/real/deep"));
    ASSERT_TRUE(QFile::link("real/deep", root.filePath("lk/sublink")));
    for (const char* name : {"lk/x.pdf", "lk/real/x.pdf"}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RunTargets run;
    const QString folder = root.filePath("lk/sublink/..");
    run.Begin(folder);
    const QString claimed = run.Claim(folder, "x.pdf");
    EXPECT_EQ(claimed, root.filePath("lk/real/x.pdf"));
    const platform::Replaceable replaceable = run.Replaceable(claimed);
    ASSERT_TRUE(replaceable.file.has_value());
    const auto files = platform::FolderFiles(root.filePath("lk/real"));
    EXPECT_EQ(*replaceable.file, files.value("x.pdf"));
}
