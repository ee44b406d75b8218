// The gate before a file is read: a regular file, judged by what its links
// lead to, and nothing else; opened once without waiting, and read through
// that descriptor, at most the reader's limit.

#include "WithoutPermissionOverride.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::FileRefusal;

namespace {

// A socket file at `path`, open while the returned descriptor is.
int BoundSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(),
                std::min<size_t>(native.size(), sizeof address.sun_path - 1));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

} // namespace

TEST(RegularFile, OnlyARegularFileReachedThroughItsLinksMayBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile plain(at("plain.pdf"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("%PDF-1.4\n");
    plain.close();
    QFile::copy(plain.fileName(), at("locked.pdf"));
    QFile::setPermissions(at("locked.pdf"), QFileDevice::WriteOwner);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe.pdf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(at("folder.pdf")));
    const int socket = BoundSocket(at("socket.pdf"));
    const struct {
        const char* link;
        QString target;
    } links[] = {{"to-plain.pdf", at("plain.pdf")}, {"to-zero.pdf", "/dev/zero"},
                 {"to-pipe.pdf", at("pipe.pdf")},   {"to-folder.pdf", at("folder.pdf")},
                 {"dangling.pdf", at("gone.pdf")},  {"to-link.pdf", at("to-zero.pdf")}};
    for (const auto& l : links)
        ASSERT_TRUE(QFile::link(l.target, at(l.link))) << l.link;

    const struct {
        QString path;
        FileRefusal refusal;
    } cases[] = {
        {at("plain.pdf"), FileRefusal::None},         {at("to-plain.pdf"), FileRefusal::None},
        {at("locked.pdf"), FileRefusal::NotReadable}, {at("gone.pdf"), FileRefusal::Missing},
        {at("dangling.pdf"), FileRefusal::Missing},   {QString(), FileRefusal::Missing},
        {at("folder.pdf"), FileRefusal::Folder},      {at("to-folder.pdf"), FileRefusal::Folder},
        {at("pipe.pdf"), FileRefusal::NotRegular},    {at("to-pipe.pdf"), FileRefusal::NotRegular},
        {at("to-zero.pdf"), FileRefusal::NotRegular}, {at("to-link.pdf"), FileRefusal::NotRegular},
        {at("socket.pdf"), FileRefusal::NotRegular},  {"/dev/null", FileRefusal::NotRegular},
    };
    fixtures::WithoutPermissionOverride obeyed;
    for (const auto& c : cases) {
        EXPECT_EQ(platform::RegularFileRefusal(c.path), c.refusal) << c.path.toStdString();
        // Opening judges the descriptor the same way, and never waits for
        // a writer of the pipe.
        const platform::FileOpening opening = platform::OpenRegularFile(c.path);
        EXPECT_EQ(opening.refusal, c.refusal) << c.path.toStdString();
        EXPECT_EQ(opening.file != nullptr, c.refusal == FileRefusal::None);
        EXPECT_EQ(platform::IsReadableRegularFile(c.path), c.refusal == FileRefusal::None);
        EXPECT_EQ(platform::FileRefusalText(c.refusal).isEmpty(), c.refusal == FileRefusal::None);
    }
    ::close(socket);
}

namespace {

void Append(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

} // namespace

// What is read is the file that was opened: its name switched to a device
// afterwards (a link to /dev/zero put in its place) changes nothing.
TEST(RegularFile, TheFileOpenedIsTheFileReadWhateverItsNameLeadsToLater) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    Append(path, "%PDF-1.4 the opened file");
    const platform::FileOpening opening = platform::OpenRegularFile(path);
    ASSERT_NE(opening.file, nullptr);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));

    const platform::FileRead read = platform::ReadOpenedFile(*opening.file, 1024);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.bytes, QByteArray("%PDF-1.4 the opened file"));
    EXPECT_EQ(platform::ReadOpenedFileStart(*opening.file, 5), QByteArray("%PDF-"));
    const int again = opening.file->reopen();
    ASSERT_GE(again, 0);
    char first[5] = {};
    EXPECT_EQ(::read(again, first, sizeof first), 5);
    EXPECT_EQ(QByteArray(first, 5), QByteArray("%PDF-"));
    ::close(again);
    EXPECT_EQ(platform::ReadRegularFile(path, 1024).refusal, FileRefusal::NotRegular);
}

// A reader takes at most its limit: a file that goes past it is refused,
// whether its size said so (checked before any read), it grows while it is
// read, or its size says 0 while it holds much more (files of /proc).
TEST(RegularFile, AFileThatGoesPastTheReadersLimitIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("growing.txt"));
    Append(path, QByteArray(1000, 'a'));
    EXPECT_EQ(platform::ReadRegularFile(path, 1000).bytes, QByteArray(1000, 'a'));
    EXPECT_EQ(platform::ReadRegularFile(path, 999).refusal, FileRefusal::TooLarge);

    const platform::FileOpening opening = platform::OpenRegularFile(path);
    ASSERT_NE(opening.file, nullptr);
    int appended = 0;
    const platform::FileRead grown = platform::ReadOpenedFile(*opening.file, 64 * 1024, [&] {
        ++appended;
        Append(path, QByteArray(8 * 1024, 'b'));
    });
    EXPECT_EQ(grown.refusal, FileRefusal::TooLarge);
    EXPECT_TRUE(grown.bytes.isEmpty());
    EXPECT_GE(appended, 8);

    // A file of size 0 that holds text, and one that holds far more than
    // any reader may take.
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    const platform::FileRead status =
        platform::ReadRegularFile(QStringLiteral("/proc/self/status"), 1 << 20);
    EXPECT_TRUE(status.ok());
    EXPECT_TRUE(status.bytes.contains("Name:"));
    EXPECT_EQ(platform::ReadRegularFile(QStringLiteral("/proc/self/status"), 16).refusal,
              FileRefusal::TooLarge);
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/pagemap")).size(), 0);
    EXPECT_EQ(platform::ReadRegularFile(QStringLiteral("/proc/self/pagemap"), 1 << 20).refusal,
              FileRefusal::TooLarge);
}
