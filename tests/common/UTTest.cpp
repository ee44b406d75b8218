// File, text and window helpers of UT and MarquilloUtil.

#include "common/UT.h"
#include "common/MarquilloUtil.h"
#include "controls/UT_Widgets.h"

#include "TestFiles.h"

#include "common/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using testsupport::WriteFile;

// Exercises small helpers for units, row colours, folder deletion, gradients, screens, file names
// and extensions, mostly by comparing results with fixed values. The deletion tests work on a real
// tree built anew for each test in a temporary folder, and some pass in their own remover to force
// a failure. Deletion reports an errno value, 0 for success, and its two flags say whether to go
// on after a failure and whether to delete the folder itself. The file name tests run in English
// because the fallback name is compared as English text.
TEST(PixelToMm, TwoDecimals) {
    // The factor is 25.4 / 72 and the result is rounded, not cut: 842 points give 297.0389 and so
    // 297.04.
    const std::pair<qint64, double> cases[] = {{0, 0.0},      {1, 0.35},    {595, 209.9},
                                               {842, 297.04}, {612, 215.9}, {-72, -25.4}};
    for (const auto& [points, mm] : cases) {
        EXPECT_DOUBLE_EQ(UT::PixelToMm(points), mm) << points;
    }
}

TEST(AlternateRows, GreyThenWhite) {
    EXPECT_EQ(UT::AlternateRowColor(0), QColor(240, 240, 240));
    EXPECT_EQ(UT::AlternateRowColor(1), QColor(255, 255, 255));
    EXPECT_EQ(UT::AlternateRowColor(7), QColor(255, 255, 255));
    QImage cell(10, 4, QImage::Format_RGB32);
    // Black is neither of the row colours, so a pixel left unpainted would show.
    cell.fill(Qt::black);
    QPainter g(&cell);
    // The grey expected below belongs to the even number, 2, so that argument decides the colour;
    // 5 would give white.
    UT::ListBoxAlternateRow_2(g, cell.rect(), 2, 5);
    // Painting has to be finished before the image is read.
    g.end();
    EXPECT_EQ(cell.pixelColor(9, 3), QColor(240, 240, 240));
}

class DeleteTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Lies one level below the temporary folder, so that it can itself be deleted while the
    // temporary folder remains for the files placed beside it.
    QString root;
    void SetUp() override {
        root = temp.filePath("tree");
        ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
        ASSERT_TRUE(QDir().mkpath(root + "/other"));
        WriteFile(root + "/a.txt");
        WriteFile(root + "/stuck.txt");
        WriteFile(root + "/sub/b.txt");
        WriteFile(root + "/sub/deeper/c.txt");
    }
    // A remover that cannot delete "stuck.txt".
    static int Remove(const fs::path& item) {
        if (item.filename() == "stuck.txt") {
            return EACCES;
        }
        std::error_code error;
        fs::remove(item, error);
        return error.value();
    }
};

TEST_F(DeleteTest, WholeTree) {
    ASSERT_TRUE(QFile::remove(root + "/stuck.txt"));
    EXPECT_EQ(UT::DeleteEntireFolder(root, false, true), 0);
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(DeleteTest, EmptyingKeepsTheFolder) {
    EXPECT_EQ(UT::DeleteEntireFolder(root, true, false), 0);
    EXPECT_TRUE(QFileInfo(root).isDir());
    // Hidden entries are included, otherwise a leftover dot file would pass as an empty folder.
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(DeleteTest, GoesOnAfterAFailureAndReportsIt) {
    // The error of the one stuck file must survive the successful deletions around it. The root
    // stays as well, since it still holds that file.
    EXPECT_EQ(UT::DeleteEntireFolder(fs::path(root.toStdString()), true, true, Remove), EACCES);
    EXPECT_TRUE(QFileInfo::exists(root + "/stuck.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/sub"));
    EXPECT_FALSE(QFileInfo::exists(root + "/other"));
}

TEST_F(DeleteTest, StopsAtTheFirstFailure) {
    EXPECT_EQ(UT::DeleteEntireFolder(fs::path(root.toStdString()), false, true, Remove), EACCES);
    // This holds because the root's own files are tried before its subfolders are entered: the
    // failure on stuck.txt ends the run while sub is still untouched.
    EXPECT_TRUE(QFileInfo::exists(root + "/sub/b.txt"));
}

TEST_F(DeleteTest, MissingAndPlainFiles) {
    // A missing path and an empty one count as success: there is nothing left to delete.
    EXPECT_EQ(UT::DeleteEntireFolder(temp.filePath("nothing"), true, true), 0);
    EXPECT_EQ(UT::DeleteEntireFolder(QString(), true, true), 0);
    // For a plain file the last flag decides alone: false leaves the file in place and still
    // returns 0, true deletes it.
    EXPECT_EQ(UT::DeleteEntireFolder(root + "/a.txt", true, false), 0);
    EXPECT_TRUE(QFileInfo::exists(root + "/a.txt"));
    EXPECT_EQ(UT::DeleteEntireFolder(root + "/a.txt", true, true), 0);
    EXPECT_FALSE(QFileInfo::exists(root + "/a.txt"));
}

TEST_F(DeleteTest, LinksAreDeletedNotFollowed) {
    const QString outside = temp.filePath("keep");
    ASSERT_TRUE(QDir().mkpath(outside));
    WriteFile(outside + "/precious.txt");
    fs::create_directory_symlink(outside.toStdString(), (root + "/link").toStdString());
    EXPECT_EQ(UT::DeleteEntireFolder(root, true, false), 0);
    // symlink_status looks at the link itself; a plain exists() would follow it and answer for the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status((root + "/link").toStdString())));
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.txt"));
}

TEST_F(DeleteTest, TemporaryFolderMustLieInsideTheDataFolder) {
    const QString data = temp.path();
    const QString tempFolder = root; // <data>/tree
    EXPECT_EQ(UT::EmptyTemporaryFolder(QString(), data), EINVAL);
    EXPECT_EQ(UT::EmptyTemporaryFolder("tree", data), EINVAL);
    EXPECT_EQ(UT::EmptyTemporaryFolder(data, data), EINVAL);
    // Begins with the data folder's path as text but leads back to the data folder itself, so
    // comparing the beginnings of the paths is not enough.
    EXPECT_EQ(UT::EmptyTemporaryFolder(tempFolder + "/..", data), EINVAL);
    EXPECT_EQ(UT::EmptyTemporaryFolder("/tmp", data), EINVAL);
    EXPECT_EQ(UT::EmptyTemporaryFolder(tempFolder, QString()), EINVAL);
    const QString link = temp.filePath("linked");
    fs::create_directory_symlink(tempFolder.toStdString(), link.toStdString());
    // The link lies inside the data folder and even points to an acceptable one, yet a link is
    // refused as such.
    EXPECT_EQ(UT::EmptyTemporaryFolder(link, data), EINVAL);
    EXPECT_TRUE(QFileInfo::exists(tempFolder + "/a.txt")); // nothing deleted so far
    EXPECT_EQ(UT::EmptyTemporaryFolder(tempFolder, data), 0);
    EXPECT_TRUE(QFileInfo(tempFolder).isDir());
    EXPECT_FALSE(QFileInfo::exists(tempFolder + "/a.txt"));
}

TEST(Gradient, RowsFallFromTopToBottom) {
    const QImage picture = UT::GradientPicture(0.2, 0.88);
    ASSERT_EQ(picture.size(), QSize(2000, 1200));
    // Brightness is scaled by 256 and cut: 0.88 gives 225.28, so 225. Halfway down it is 0.54,
    // giving 138.24, so 138; the last row gives 51. The differing columns show that a row has one
    // shade.
    EXPECT_EQ(qRed(picture.pixel(0, 0)), 225);
    EXPECT_EQ(qRed(picture.pixel(1999, 600)), 138);
    EXPECT_EQ(qRed(picture.pixel(5, 1199)), 51);
    EXPECT_EQ(qRed(UT::GradientPicture(0, 1.0).pixel(0, 0)), 255); // 256 would overflow
    QWidget window;
    UT::GradientBackgroundTailleFixe(0.2, 0.88, &window);
    EXPECT_TRUE(window.autoFillBackground());
}

TEST(Screens, FirstHalfOrLargestShare) {
    const QList<QRect> two = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    EXPECT_EQ(UT::ScreenIndex(QRect(100, 100, 200, 200), two), 0);
    EXPECT_EQ(UT::ScreenIndex(QRect(1100, 100, 200, 200), two), 1);
    // The window spans 900 to 1100, 100 pixels on either screen; at exactly half, the first screen
    // in the list wins.
    EXPECT_EQ(UT::ScreenIndex(QRect(900, 100, 200, 200), two), 0); // half and half
    // 40 % on screen 0, 35 % on screen 1, 25 % off-screen (below).
    const QList<QRect> stacked = {QRect(0, 0, 1000, 400), QRect(0, 400, 1000, 35)};
    EXPECT_EQ(UT::ScreenIndex(QRect(0, 360, 100, 100), stacked), 0);
    EXPECT_EQ(UT::ScreenIndex(QRect(5000, 5000, 10, 10), two), -1);
    // A window without area has no share on any screen, so the answer is -1 and not the screen at
    // its corner.
    EXPECT_EQ(UT::ScreenIndex(QRect(0, 0, 0, 10), two), -1);
    QWidget window;
    window.setGeometry(10, 10, 100, 100);
    // Depends on the screens of the machine running the test, so nothing narrower than the lowest
    // possible answer can be expected.
    EXPECT_GE(UT::ScreenIndex(&window), -1);
}

class FileNameTest : public ::testing::Test {
protected:
    void SetUp() override { L10n::InstallLanguage(QLocale(QLocale::English)); }
};

TEST_F(FileNameTest, DropsForbiddenCharacters) {
    // The no-break space before the l is dropped, whereas the ordinary blank before the m stays.
    const QString text = QString::fromUtf8("a/b\\c?d%e*f:g|h\"i<j>k\u00a0l m");
    EXPECT_EQ(UT::FilterChrforFileNames(text), "abcdefghijkl m");
    EXPECT_EQ(UT::FilterChrforFileNames(QString::fromUtf8("Pièce n° 3.v2")),
              QString::fromUtf8("Pièce n° 3.v2"));
}

TEST_F(FileNameTest, NeverUnsafe) {
    // Trimming and the fallback come after the removal of characters: " ../.. " loses its slash,
    // then its outer blanks and dots, is empty, and becomes "Document".
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", "Document"},
        {".", "Document"},
        {"..", "Document"},
        {" ../.. ", "Document"},
        {"  .hidden. ", "hidden"},
        {QString("tab\there\nnew") + QChar(0x7F) + QChar(0x85), "tabherenew"},
        {"///", "Document"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UT::FilterChrforFileNames(c.text), c.expected) << c.text.toStdString();
    }
    EXPECT_EQ(UT::FilterChrforFileNames("", 255), "Document");
}

TEST_F(FileNameTest, StaysWithinTheByteLimit) {
    const QString long1 = QString(300, QChar(0x00E9)); // 2 bytes each
    const QString cut = UT::FilterChrforFileNames(long1);
    EXPECT_LE(cut.toUtf8().size(), 255);
    // 255 bytes hold 127 characters of two bytes, 254 in all; the odd byte is left unused rather
    // than splitting a character.
    EXPECT_EQ(cut.size(), 127);
    QString emoji;
    for (int i = 0; i < 100; ++i) {
        emoji += QString::fromUtf8("\xF0\x9F\x93\x84"); // 4 bytes, a surrogate pair
    }
    const QString cutEmoji = UT::FilterChrforFileNames(emoji, 10);
    // Two signs of four bytes fit into 10; a third would need 12. Cutting by UTF-16 unit could
    // leave half a surrogate pair.
    EXPECT_EQ(cutEmoji.toUtf8().size(), 8);
    EXPECT_FALSE(cutEmoji.back().isHighSurrogate());
}

TEST_F(FileNameTest, CutNeverEndsOnABlankOrADot) {
    // Blanks and dots must be trimmed after the cut: "abcd efgh" cut to 5 bytes is "abcd ", which
    // gives "abcd".
    const struct {
        QString text;
        int maxBytes;
        QString expected;
    } cases[] = {
        {"abcd efgh", 5, "abcd"},                    // the cut falls just after the blank
        {"abc. .efgh", 5, "abc"},                    // blanks and dots before the cut all go
        {"abcdefgh", 5, "abcde"},                    // an ordinary cut is kept as it is
        {"Exhibit 4  Deed", 255, "Exhibit 4  Deed"}, // inner blanks stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UT::FilterChrforFileNames(c.text, c.maxBytes), c.expected)
            << c.text.toStdString() << " / " << c.maxBytes;
    }
}

TEST(TypeName, OfTheException) {
    EXPECT_EQ(UT::Type(std::runtime_error("x")), "std::runtime_error");
    EXPECT_EQ(UT::Type(std::invalid_argument("x")), "std::invalid_argument");
}

TEST(CheckExtension, AppendsPdfWhenMissing) {
    // Letter case is ignored and the ending must include the dot, so "pdf" becomes "pdf.pdf" while
    // "x.Pdf" is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"", ".pdf"},
        {"pdf", "pdf.pdf"},
        {"Report", "Report.pdf"},
        {"Report.PDF", "Report.PDF"},
        {"x.Pdf", "x.Pdf"},
        {"a.pdf.txt", "a.pdf.txt.pdf"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(MarquilloUtil::CheckExtension(name), expected) << name;
    }
}

} // namespace
