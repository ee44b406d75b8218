// A pipe or a device where a document, a picture or an import is expected:
// every reader refuses it at once, by its status, instead of waiting on the
// pipe for ever or reading the device until memory runs out.

#include "ProgramFixture.h"

#include "common/UT.h"
#include "core/ClipboardDocument.h"
#include "engine/Marquillo.h"
#include "model/StampyModule.h"
#include "platform/pdf/PdfDocument.h"
#include "storage/SettingsTransfer.h"
#include "tools/PageExtraction.h"
#include "tools/PicturesToPdf.h"

#include <QDir>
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
