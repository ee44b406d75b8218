/*
 * Writes, reads and lists small files for tests through Qt's file classes. TreeText is built on
 * TreeIn, which takes file contents from ReadFile, so a file that cannot be opened looks like an
 * empty one in all three. WriteFile checks with GoogleTest's fatal assertions, which leave that
 * function only: its caller runs on.
 */
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testsupport {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList EntriesIn(const QString& folder) {
    // Without QDir::System, Qt would leave out broken links, pipes, sockets and devices.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::map<QString, QByteArray> TreeIn(const QString& folder) {
    std::map<QString, QByteArray> tree;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        const QString path = QDir(folder).relativeFilePath(entry.filePath());
        // Links are tested first because isDir follows them: a link to a folder would be recorded
        // as "folder".
        if (entry.isSymLink())
            tree[path] = "link to " + QFile::encodeName(entry.symLinkTarget());
        else if (entry.isDir())
            tree[path] = "folder";
        else
            tree[path] = ReadFile(entry.filePath());
    }
    return tree;
}

std::map<std::string, std::string> TreeText(const QString& folder) {
    std::map<std::string, std::string> text;
    for (const auto& [path, content] : TreeIn(folder))
        text[path.toStdString()] = content.toStdString();
    return text;
}

} // namespace testsupport
