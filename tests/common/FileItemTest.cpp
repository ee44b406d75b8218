// A file item as the diagnostics listing reads it: its properties in their
// fixed order, the values as text, and the file-item property as a path.

#include "common/FileItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Searches in list order and returns the first match. A missing name records a failure without
// stopping the test and yields a null string, so a caller that expects an empty value still fails
// when the property itself is absent.
QString ValueOf(const QList<FileItemProperty>& properties, const char* name) {
    for (const FileItemProperty& property : properties) {
        if (property.name == QLatin1String(name))
            return property.value;
    }
    ADD_FAILURE() << "no property " << name;
    return {};
}

TEST(FileItem, PropertiesComeInTheirFixedOrderWithTextValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closed before the item is built, so the five buffered bytes are on disk and the size reads
    // 5.
    file.close();

    const QList<FileItemProperty> properties = FileItemProperties(FileItem(path));

    QStringList names;
    for (const FileItemProperty& property : properties)
        names << property.name;
    // The whole list is compared at once: an added, missing or moved property fails here.
    EXPECT_EQ(names, (QStringList{"fileName", "absolutePath", "size", "exists", "isDir", "isFile",
                                  "isSymLink", "isHidden", "isReadable", "isWritable",
                                  "isExecutable", "owner", "group", "permissions", "lastModified",
                                  "birthTime", "suffix", "symLinkTarget", "parent"}));
    EXPECT_EQ(ValueOf(properties, "fileName"), QStringLiteral("notes.txt"));
    EXPECT_EQ(ValueOf(properties, "absolutePath"), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(ValueOf(properties, "size"), QStringLiteral("5"));
    EXPECT_EQ(ValueOf(properties, "exists"), QStringLiteral("true"));
    EXPECT_EQ(ValueOf(properties, "isDir"), QStringLiteral("false"));
    EXPECT_EQ(ValueOf(properties, "suffix"), QStringLiteral("txt"));
    // Only the length is fixed, since the permissions of a new file depend on the umask of the
    // process.
    EXPECT_EQ(ValueOf(properties, "permissions").size(), 9);
    EXPECT_FALSE(ValueOf(properties, "lastModified").isEmpty());
    // The folder that holds it, as its path.
    EXPECT_EQ(ValueOf(properties, "parent"), QFileInfo(dir.path()).absoluteFilePath());
}

TEST(FileItem, AFileItemPropertyThatHoldsNoFileIsEmpty) {
    // The root has no folder above it, so its parent is empty text.
    EXPECT_EQ(ValueOf(FileItemProperties(FileItem(QStringLiteral("/"))), "parent"), QString());
    // An item without a path still lists its properties; otherwise ValueOf would report them as
    // missing.
    const QList<FileItemProperty> none = FileItemProperties(FileItem());
    EXPECT_EQ(ValueOf(none, "parent"), QString());
    EXPECT_EQ(ValueOf(none, "exists"), QStringLiteral("false"));
}

} // namespace
