// Colours as text, unique names, recursive copy and the system name.

#include "common/General_Utilities.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace GU = General_Utilities;

namespace {

using testsupport::WriteFile;

TEST(ColorText, ReadsEveryStoredForm) {
    // The two prefixes place transparency differently. After &h come eight digits, transparency
    // first: 00 FF 00 00 is opaque red. After &c come the colour digits, with transparency last if
    // given: FF 00 00 00 is the same red, and six digits alone mean opaque.
    const struct {
        const char* text;
        QColor color;
    } cases[] = {
        {"&h00FF0000", QColor(255, 0, 0)},        {"&cFF0000", QColor(255, 0, 0)},
        {"&cFF000000", QColor(255, 0, 0)},        {"&c0000FF", QColor(0, 0, 255)},
        {"&cFFFFFF", QColor(255, 255, 255)},      {"&c4C4C4C00", QColor(0x4C, 0x4C, 0x4C)},
        {"&h00000000", QColor(0, 0, 0)},          {"&h00ffffff", QColor(255, 255, 255)},
        {"&H0012AB34", QColor(0x12, 0xAB, 0x34)},
    };
    for (const auto& c : cases) {
        const QColor read = GU::StringToColor(c.text);
        EXPECT_EQ(read, c.color) << c.text;
        // Transparency 00 in the text is alpha 255 in QColor; the two scales run in opposite
        // directions.
        EXPECT_EQ(read.alpha(), 255) << c.text;
    }
}

TEST(ColorText, RefusesOtherTexts) {
    // A refused text gives an invalid QColor, not black. &h needs all eight digits, so "&hFF0000"
    // fails although &c takes the same six; five digits, non-hex letters and a missing prefix fail
    // too.
    for (const char* text : {"", "&h", "&hFF0000", "#FF0000", "&cGG0000", "&c12345", "FF0000"}) {
        EXPECT_FALSE(GU::StringToColor(text).isValid()) << text;
    }
}

TEST(ColorText, WritesTheHForm) {
    EXPECT_EQ(GU::ColorToString(QColor(255, 0, 0)), "&h00FF0000");
    EXPECT_EQ(GU::ColorToString(QColor(0, 0, 0)), "&h00000000");
    // Two characters of prefix and eight digits: leading zeros are kept, even for black.
    EXPECT_EQ(GU::ColorToString(QColor(0, 0, 0)).size(), 10);
    EXPECT_EQ(GU::ColorToString(QColor(255, 255, 255)), "&h00FFFFFF");
    EXPECT_EQ(GU::ColorToString(GU::StringToColor("&c0000FF")), "&h000000FF");
    // Writing uses the &h form whatever form was read, so the transparency pair moves from the end
    // to the front.
    EXPECT_EQ(GU::ColorToString(GU::StringToColor("&c4C4C4C00")), "&h004C4C4C");
}

TEST(ColorText, RoundTripsTransparency) {
    const QColor halfSeen(10, 20, 30, 55);
    // Alpha 55 is written as transparency 255 - 55 = 200, which is C8; 10, 20 and 30 follow as 0A,
    // 14 and 1E.
    EXPECT_EQ(GU::ColorToString(halfSeen), "&hC80A141E");
    EXPECT_EQ(GU::StringToColor(GU::ColorToString(halfSeen)), halfSeen);
}

TEST(UniqueName, HasTheDocumentedShape) {
    const QString name =
        GU::UniqueNameFromFolderItemName("/some/where/Contract.pdf", "Numbered", {});
    // The stem, the date, a six-digit time and a number, then the given suffix directly before the
    // extension. The pattern is anchored at both ends, so the folder of the source path must not
    // appear.
    const QRegularExpression shape(R"(^Contract-\d{4}-\d{2}-\d{2} \d{6}-\d+Numbered\.pdf$)");
    EXPECT_TRUE(shape.match(name).hasMatch()) << name.toStdString();
    // Only the last dot separates the extension; "Report.final" stays whole as the stem.
    const QString plain = GU::UniqueNameFromFolderItemName("/x/Report.final.pdf", {}, {});
    EXPECT_TRUE(QRegularExpression(R"(^Report\.final-.*-\d+\.pdf$)").match(plain).hasMatch());
    // Without an extension the dot is still written, so the name ends with it.
    EXPECT_TRUE(GU::UniqueNameFromFolderItemName("/x/README", {}, {}).endsWith("."));
}

TEST(UniqueName, NeverNamesAnExistingFile) {
    QTemporaryDir folder;
    QSet<QString> names;
    for (int i = 0; i < 5; ++i) {
        const QString name = GU::UniqueNameFromFolderItemName("/x/Doc.pdf", "", folder.path());
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        // The file is created under the name just given, so the next call, probably within the
        // same second, has to find another.
        WriteFile(folder.filePath(name));
    }
}

class CopyTest : public ::testing::Test {
protected:
    // A new fixture is built for each test, so each starts with an empty folder that is removed
    // afterwards.
    QTemporaryDir temp;
    QString Path(const QString& rel) const { return temp.filePath(rel); }
    void SetUp() override {
        // The folder "deeper" stays empty, which lets the tree test see that folders without files
        // are copied as well.
        ASSERT_TRUE(QDir().mkpath(Path("src/sub/deeper")));
        ASSERT_TRUE(QDir().mkpath(Path("dest")));
        WriteFile(Path("src/a.txt"), "alpha");
        WriteFile(Path("src/sub/b.txt"), "beta");
    }
};

TEST_F(CopyTest, CopiesAFile) {
    // The second argument is the folder to copy into; the item keeps its own name there.
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("src/a.txt"), Path("dest")));
    QFile copy(Path("dest/a.txt"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "alpha");
    // An existing file is never overwritten.
    WriteFile(Path("src/a.txt"), "changed");
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src/a.txt"), Path("dest")));
}

TEST_F(CopyTest, CopiesAFolderTree) {
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("src"), Path("dest")));
    EXPECT_TRUE(QFileInfo::exists(Path("dest/src/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(Path("dest/src/sub/b.txt")));
    EXPECT_TRUE(QFileInfo(Path("dest/src/sub/deeper")).isDir());
}

TEST_F(CopyTest, MergesIntoAnExistingFolder) {
    // A folder already at the target is no conflict, unlike a file: the copy adds to it and leaves
    // other files alone.
    ASSERT_TRUE(QDir().mkpath(Path("dest/src")));
    WriteFile(Path("dest/src/kept.txt"));
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("src"), Path("dest")));
    EXPECT_TRUE(QFileInfo::exists(Path("dest/src/kept.txt")));
    EXPECT_TRUE(QFileInfo::exists(Path("dest/src/sub/b.txt")));
}

TEST_F(CopyTest, EmptyFolderIsCreated) {
    ASSERT_TRUE(QDir().mkpath(Path("empty")));
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("empty"), Path("dest")));
    EXPECT_TRUE(QFileInfo(Path("dest/empty")).isDir());
}

TEST_F(CopyTest, AFileInTheWayMakesItFail) {
    // A plain file stands where the folder "src" would have to be made.
    WriteFile(Path("dest/src"));
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src"), Path("dest")));
}

TEST_F(CopyTest, AFailedItemStopsTheCopyAndKeepsWhatWasCopied) {
    ASSERT_TRUE(QDir().mkpath(Path("dest/src/sub")));
    // The collision lies two levels down, yet the call as a whole reports failure, and the older
    // content survives.
    WriteFile(Path("dest/src/sub/b.txt"), "already there");
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src"), Path("dest")));
    QFile kept(Path("dest/src/sub/b.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "already there");
}

TEST_F(CopyTest, RefusesToCopyAFolderIntoItself) {
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src"), Path("src")));
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src"), Path("src/sub")));
    // The trailing slash must not hide that the target lies inside the source.
    EXPECT_FALSE(GU::CopyFileOrFolder(Path("src"), Path("src/sub/deeper/")));
    // The refusal comes before anything is created.
    EXPECT_FALSE(QFileInfo::exists(Path("src/sub/src")));
    // A sibling whose name merely begins the same is fine.
    ASSERT_TRUE(QDir().mkpath(Path("src2")));
    // "src2" starts with the text "src", so comparing paths as bare prefixes would refuse this
    // copy.
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("src"), Path("src2")));
}

TEST_F(CopyTest, CopiesLinksAsLinks) {
    namespace fs = std::filesystem;
    fs::create_symlink(Path("src/a.txt").toStdString(), Path("src/link").toStdString());
    // This link points at the folder that holds both the source and the destination. A copy that
    // followed it would meet its own output and go on without end.
    fs::create_directory_symlink(temp.path().toStdString(), Path("src/loop").toStdString());
    EXPECT_TRUE(GU::CopyFileOrFolder(Path("src"), Path("dest")));
    EXPECT_TRUE(fs::is_symlink(Path("dest/src/link").toStdString()));
    EXPECT_TRUE(fs::is_symlink(Path("dest/src/loop").toStdString()));
}

TEST(SystemName, NamesTheKnownMacReleases) {
    // The third part of the version does not matter: 10.6.8 is named as 10.6. Versions outside the
    // known releases share one fallback text, and a system other than a Mac gives back the third
    // argument.
    EXPECT_EQ(GU::SystemName("macos", "10.6.8", "x"), "Mac OS SnowLeopard");
    EXPECT_EQ(GU::SystemName("osx", "10.9", "x"), "Mac OS Mavericks");
    EXPECT_EQ(GU::SystemName("macos", "10.4.11", "x"), "Mac Unknow");
    EXPECT_EQ(GU::SystemName("macos", "14.1", "x"), "Mac Unknow");
    EXPECT_EQ(GU::SystemName("debian", "12", "Debian GNU/Linux 12"), "Debian GNU/Linux 12");
    // The answer depends on the machine that runs the test, so only its presence is checked.
    EXPECT_FALSE(GU::SystemName().isEmpty());
}

} // namespace
