// The built-in pictures: every accessor finds its file, hands out one shared
// picture, and retries a picture that could not be loaded.

#include "common/PictureResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pairs an accessor with its name, so that a failure in a loop says which picture it was.
struct Accessor {
    const char* name;
    std::function<QImage()> get;
};

const std::vector<Accessor>& All() {
    // The table is included with a macro that turns each row into one entry, so a new row is
    // tested without a change here. The macro leaves the file name unused.
    static const std::vector<Accessor> all = {
#define MQ_PICTURE(name, file) {#name, Pictures::name},
#include "common/PictureResources_Table.inc"
#undef MQ_PICTURE
    };
    return all;
}

TEST(PictureResources, EveryPictureLoads) {
    // Must be adjusted when the table gains or loses a row; it also keeps the loop from passing on
    // an empty list.
    ASSERT_EQ(All().size(), 67u);
    for (const Accessor& a : All()) {
        const QImage picture = a.get();
        EXPECT_FALSE(picture.isNull()) << a.name;
    }
}

TEST(PictureResources, TwoCallsGiveTheSamePicture) {
    for (const Accessor& a : All()) {
        // Equal keys mean shared image data; loading the file twice would give two keys.
        EXPECT_EQ(a.get().cacheKey(), a.get().cacheKey()) << a.name;
    }
}

TEST(PictureResources, IrregularFileNamesKeepTheirCase) {
    EXPECT_TRUE(QFile::exists(QDir(Pictures::Folder()).filePath("Save16.png")));
    // Relies on a file system that tells upper from lower case.
    EXPECT_FALSE(QFile::exists(QDir(Pictures::Folder()).filePath("save16.png")));
    EXPECT_FALSE(Pictures::save16().isNull());
    EXPECT_FALSE(Pictures::ctlProgressWheel().isNull());
    EXPECT_FALSE(Pictures::checkmarkWhite25().isNull());
}

TEST(PictureSlot, RetriesUntilTheFileIsThere) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Late.png");
    Pictures::PictureSlot slot;
    EXPECT_TRUE(slot.Get(path).isNull());
    // The second miss shows that a failure is not remembered: each call tries again until a
    // picture loads.
    EXPECT_TRUE(slot.Get(path).isNull());
    QImage red(3, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    const QImage loaded = slot.Get(path);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    // Held from now on, even when the file goes away.
    ASSERT_TRUE(QFile::remove(path));
    // With the file gone, an equal key can only come from the picture the slot holds.
    EXPECT_EQ(slot.Get(path).cacheKey(), loaded.cacheKey());
}

TEST(PictureSlot, AnUnreadableFileGivesNull) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Broken.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    Pictures::PictureSlot slot;
    // A file that exists but cannot be decoded gives the same null picture as a missing one,
    // without an exception.
    EXPECT_TRUE(slot.Get(path).isNull());
}

} // namespace
