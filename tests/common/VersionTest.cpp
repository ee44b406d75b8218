// The order of versions and the grammar of the server's version file.

#include "common/Version.h"
#include "common/UpdateServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Covers the update rules that decide whether a version is newer, how the server's version file
// splits into fields, which archive names are accepted, and which folder counts as a self-updating
// installation. The version and file name checks work on text alone, while the installation test
// builds a real folder and rewrites its mark file between calls. Refusals show as false, an empty
// optional or an empty path, not as exceptions.
TEST(Version, NewerIsComparedComponentByComponent) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        {"2.1.3", "2.1.2", true},        {"2130", "2.1.2", true},     {"2.1.3.0", "2.1.2", true},
        {"2120", "2.1.2", false},        {"2.1.2", "2.1.2", false},   {"2.1.2.0", "2.1.2", false},
        {"2.1.11", "2.1.10", true},      {"2.1.10", "2.1.11", false}, {"2.1.10", "2.1.9", true},
        {"2.2", "2.1.12", true},         {"3", "2.9.9", true},        {"2.1.1", "2.1.2", false},
        {" 2.1.3", "2.1.2", true},       {"", "2.1.2", false},        {"2.1.x", "2.1.2", false},
        {"2..3", "2.1.2", false},        {"-3", "2.1.2", false},      {"2.1.3", "", false},
        {"99999999999", "2.1.2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Version::IsNewer(QString::fromLatin1(c.candidate), QString::fromLatin1(c.current)),
            c.newer)
            << c.candidate << " against " << c.current;
    }
}

TEST(VersionFile, ThreeFieldsAfterLineEndsAreDeletedAndTheTextTrimmed) {
    using UpdateServer::ParseVersionFile;
    using UpdateServer::RemoveLineEndings;
    EXPECT_EQ(RemoveLineEndings(QStringLiteral("2130%New.tar.gz\r\n%New.exe\n")),
              QStringLiteral("2130%New.tar.gz%New.exe"));
    const auto fields = ParseVersionFile(QStringLiteral("  2.1.3 % a.tar.gz %x.exe  "));
    // An ASSERT, since the lines below dereference the result.
    ASSERT_TRUE(fields);
    // Trimming applies to the text as a whole, not to the fields: the blank before the percent
    // sign stays in the version.
    EXPECT_EQ(fields->version, QStringLiteral("2.1.3 "));
    EXPECT_EQ(fields->archive, QStringLiteral(" a.tar.gz "));
    EXPECT_EQ(fields->windows, QStringLiteral("x.exe"));
    // The number of fields is checked, not their content, so three empty fields are accepted;
    // callers must look at the values themselves.
    EXPECT_TRUE(ParseVersionFile(QStringLiteral("%%")));
    EXPECT_FALSE(ParseVersionFile(QStringLiteral("2.1.3%a")));
    EXPECT_FALSE(ParseVersionFile(QStringLiteral("2.1.3%a%b%c")));
    EXPECT_FALSE(ParseVersionFile(QString()));
    EXPECT_EQ(UpdateServer::VersionDigits(QStringLiteral("2.1.3.0")), QStringLiteral("2130"));
    EXPECT_EQ(UpdateServer::NotesFileName(QStringLiteral("2130")),
              QStringLiteral("MQversion2130.rtf"));
}

TEST(VersionFile, TheArchiveMustBeAPlainFileName) {
    for (const char* name : {"Marquillo-2.1.3-linux.tar.gz", "a_b+c.tgz"})
        EXPECT_TRUE(UpdateServer::IsPlainFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"", ".", "..", "../x", "a/b", " a.tar.gz", "a b", "a%b", "a\\b"})
        EXPECT_FALSE(UpdateServer::IsPlainFileName(QString::fromLatin1(name))) << name;
}

TEST(InstallRoot, OnlyAMarkedFolderOfTheUserIsASelfUpdatingInstallation) {
    QTemporaryDir scratch;
    const QString root = QDir(scratch.path()).filePath(QStringLiteral("Marquillo"));
    // The folders must exist before the mark is written, because opening a file does not create
    // them.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/share/marquillo")));
    EXPECT_TRUE(UpdateServer::CheckedInstallRoot(root).isEmpty()); // no mark yet

    QFile mark(UpdateServer::InstallMarkPath(root));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.write(R"({"product":"marquillo","version":"2.1.2","platform":"linux-x86_64"})");
    // Closing writes out the buffered text; until then a reader could find the mark empty.
    mark.close();
    EXPECT_EQ(UpdateServer::CheckedInstallRoot(root), root);
    EXPECT_EQ(UpdateServer::ReadInstallMark(root)->version, QStringLiteral("2.1.2"));
    // The same folder through "..", or through a link, is not the folder named.
    EXPECT_EQ(UpdateServer::CheckedInstallRoot(root + QStringLiteral("/share/..")), root);
    const QString link = QDir(scratch.path()).filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(root, link));
    EXPECT_TRUE(UpdateServer::CheckedInstallRoot(link).isEmpty());
    for (const char* shared : {"/", "/usr", "/usr/local", "/opt"})
        EXPECT_TRUE(UpdateServer::CheckedInstallRoot(QString::fromLatin1(shared)).isEmpty());

    ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mark.write(R"({"product":"other","version":"2.1.2"})");
    mark.close();
    // The folder was accepted a moment ago, so this also shows that the mark is read again at each
    // call; a mark naming another product does not count.
    EXPECT_TRUE(UpdateServer::CheckedInstallRoot(root).isEmpty());
}
