// The document of a silent run opened on a worker during the start-up: taken
// once, by the path it was started with, with the outcome of an opening on
// the spot (a locked file is refused as the silent password check refuses
// it).

#include "core/DocumentPrefetch.h"

#include "PdfFixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DocumentPrefetch, IsTakenOnceByItsPathWithTheOutcomeOfAnOpening) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(plain, fixtures::PdfFixtureOfPages(3)));
    fixtures::PdfFixture lockedFixture = fixtures::PdfFixtureOfPages(1);
    lockedFixture.userPassword = QStringLiteral("secret");
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(locked, lockedFixture));

    const struct {
        QString path;
        platform::PdfOpenStatus status;
        int pages;
    } cases[] = {
        {plain, platform::PdfOpenStatus::NotEncrypted, 3},
        {locked, platform::PdfOpenStatus::Cancelled, 0},
        {dir.filePath(QStringLiteral("missing.pdf")), platform::PdfOpenStatus::Unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        DocumentPrefetch prefetch;
        prefetch.Start(c.path);
        EXPECT_FALSE(prefetch.Take(c.path + QStringLiteral(".other")));
        std::optional<platform::PdfOpenResult> opened = prefetch.Take(c.path);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->status, c.status);
        EXPECT_EQ(opened->document ? opened->document->pageCount() : 0, c.pages);
        // Taken once: the next caller opens the file itself.
        EXPECT_FALSE(prefetch.Take(c.path));
    }
}

TEST(DocumentPrefetch, NothingStartedGivesNothing) {
    DocumentPrefetch prefetch;
    EXPECT_FALSE(prefetch.Take(QString()));
    prefetch.Start(QString());
    EXPECT_FALSE(prefetch.Take(QString()));
}

} // namespace
