// The gate before a file is read: a regular file, judged by what its links
// lead to, and nothing else, told apart by its status alone.

#include "WithoutPermissionOverride.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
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
        EXPECT_EQ(platform::IsReadableRegularFile(c.path), c.refusal == FileRefusal::None);
        EXPECT_EQ(platform::FileRefusalText(c.refusal).isEmpty(), c.refusal == FileRefusal::None);
    }
    ::close(socket);
}
