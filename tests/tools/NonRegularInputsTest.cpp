// A pipe or a device where a document, a picture or an import is expected:
// every reader refuses it at once, by its status, instead of waiting on the
// pipe for ever or reading the device until memory runs out; and a file that
// holds more than its reader may take is refused at that limit.

#include "ProgramFixture.h"

#include "common/UT.h"
#include "core/ClipboardDocument.h"
#include "engine/Marquillo.h"
#include "model/StampyModule.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "platform/pdf/PdfDocument.h"
#include "storage/SettingsTransfer.h"
#include "tools/PageExtraction.h"
#include "tools/PicturesToPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

TEST_F(ProgramFixture, EveryReaderRefusesAPipeAndADeviceAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.pdf");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkdir(out));
    app.TempFolder = out;

    for (const QString& path : {pipe, zero}) {
        SCOPED_TRACE(path.toStdString());
        const platform::PdfOpenResult opened = platform::PdfDocument::open(path);
        EXPECT_EQ(opened.status, platform::PdfOpenStatus::Unreadable);
        EXPECT_TRUE(opened.message.contains("not a regular file")) << opened.message.toStdString();
        EXPECT_FALSE(UT::ReadWholeFile(path, 1024));
        EXPECT_FALSE(SettingsTransfer::ReadImportFile(path));
        EXPECT_FALSE(StampyModule::ReadPresetFile(app.sink, path));
        QString why;
        EXPECT_TRUE(PicturesToPdf::ReadPicture(path, &why).isNull());
        EXPECT_EQ(why, "it is not a regular file");
        EXPECT_FALSE(PicturesToPdf::StoredSize(path).isValid());
        EXPECT_FALSE(Marquillo::PicToPdfIn(path, out).ok());
        EXPECT_FALSE(PageExtraction::Run(app, path, {}, {{"Part", "1", "1"}}, out).opened);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        EXPECT_FALSE(DocumentFromClipboard(&data, app).ok());
    }
    EXPECT_TRUE(QDir(out).isEmpty());
}

// A file whose size says 0 but that holds far more than any reader may take
// (/proc/self/pagemap): every reader stops at its limit and refuses it,
// rather than reading until memory runs out.
TEST_F(ProgramFixture, EveryReaderRefusesAFileThatHoldsMoreThanItsSizeSays) {
    const QString endless = QStringLiteral("/proc/self/pagemap");
    ASSERT_EQ(QFileInfo(endless).size(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkdir(out));
    app.TempFolder = out;

    const platform::PdfOpenResult opened = platform::PdfDocument::open(endless);
    EXPECT_EQ(opened.status, platform::PdfOpenStatus::Unreadable);
    EXPECT_TRUE(opened.message.contains("too large")) << opened.message.toStdString();
    EXPECT_FALSE(UT::ReadWholeFile(endless, 1 << 20));
    EXPECT_FALSE(StampyModule::ReadPresetFile(app.sink, endless));
    EXPECT_TRUE(PicturesToPdf::ReadPicture(endless).isNull());
    EXPECT_FALSE(Marquillo::PicToPdfIn(endless, out).ok());
    EXPECT_FALSE(PageExtraction::Run(app, endless, {}, {{"Part", "1", "1"}}, out).opened);
    EXPECT_TRUE(QDir(out).isEmpty());
}

// A picture file that holds more than a picture of the allowed size could
// (here a small JPEG carrying megabytes of application data) is refused once
// the reading passes that bound; allowed more, the same file reads.
TEST_F(ProgramFixture, APictureFilePastItsReadersLimitIsRefused) {
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(small.save(&buffer, "JPEG"));
    QByteArray segments;
    for (int i = 0; i < 48; ++i)
        segments += QByteArray("\xff\xef\xff\xff", 4) + QByteArray(65533, 'x');
    jpeg.insert(2, segments);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("padded.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();

    const platform::PictureRead refused = platform::ReadWholePicture(path, 1, false);
    EXPECT_TRUE(refused.picture.isNull());
    EXPECT_EQ(refused.error, platform::FileRefusalText(platform::FileRefusal::TooLarge));
    const platform::PictureRead read = platform::ReadWholePicture(path, 8, false);
    EXPECT_EQ(read.picture.size(), QSize(8, 8)) << read.error.toStdString();
}
