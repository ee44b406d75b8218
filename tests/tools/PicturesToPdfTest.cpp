// Pictures to one PDF: pages in list order, each its picture as stored,
// turned clockwise when wider than tall, on white, as RGB JPEG, one point per
// pixel; missing files give no page; an unreadable picture or an empty list
// writes nothing.

#include "ProgramFixture.h"
#include "QpdfCheck.h"

#include "common/L10n.h"
#include "platform/Folders.h"
#include "platform/pdf/PdfDocument.h"
#include "tools/PicturesToPdf.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace fixtures;

namespace {

class PicturesToPdfTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // A picture of the given size, white with a red square at the top left.
    QString Picture(const QString& name, QSize size, const char* format,
                    QImage::Format pixels = QImage::Format_RGB32) {
        QImage picture(size, pixels);
        picture.fill(pixels == QImage::Format_ARGB32 ? QColor(0, 0, 0, 0) : QColor(Qt::white));
        if (pixels != QImage::Format_ARGB32 && pixels != QImage::Format_Grayscale8) {
            QPainter painter(&picture);
            painter.fillRect(0, 0, size.width() / 10, size.width() / 10, Qt::red);
        }
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return path;
    }

    // A file of the test's folder holding `bytes`.
    QString Written(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
        return path;
    }

    QStringList FivePictures() {
        return {Picture("wide.jpg", {4000, 3000}, "JPEG"), Picture("tall.png", {3000, 4000}, "PNG"),
                Picture("small.tif", {300, 200}, "TIFF"),
                Picture("clear.png", {100, 50}, "PNG", QImage::Format_ARGB32),
                Picture("grey.jpg", {80, 60}, "JPEG", QImage::Format_Grayscale8)};
    }

    static std::vector<QSizeF> PageSizes(const QString& path) {
        std::vector<QSizeF> sizes;
        const auto opened = platform::PdfDocument::open(path);
        if (!opened.ok())
            return sizes;
        for (int i = 0; i < opened.document->pageCount(); ++i)
            sizes.push_back(opened.document->page(i)->mediaBox().size());
        return sizes;
    }

    // Page `page` (from 1) rendered at `dpi`.
    QImage Render(const QString& path, int page, int dpi) {
        const QString prefix = dir.filePath(QStringLiteral("render%1").arg(page));
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm",
                       {"-cropbox", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                        QString::number(page), "-singlefile", "-png", path, prefix});
        pdftoppm.waitForFinished(60000);
        return QImage(prefix + ".png");
    }

    QTemporaryDir dir;
};

bool Reddish(QColor c) {
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}
bool Whitish(QColor c) {
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

} // namespace

TEST_F(PicturesToPdfTest, EveryPictureBecomesAnUprightJpegPageOfItsOwnSize) {
    const QString out = dir.filePath("Merged document.pdf");
    int steps = 0;
    const PicturesToPdf::Result result =
        PicturesToPdf::Write(app, FivePictures(), out, std::nullopt, [&steps] { ++steps; });
    ASSERT_TRUE(result.ok) << app.messages.join('\n').toStdString();
    EXPECT_EQ(result.pages, 5);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(PageSizes(out),
              (std::vector<QSizeF>{{3000, 4000}, {3000, 4000}, {200, 300}, {50, 100}, {60, 80}}));
    EXPECT_EQ(QpdfCheckFailure(out), QString());

    // Every picture JPEG data in RGB.
    QProcess images;
    images.start("pdfimages", {"-list", out});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 5);
    for (const QString& line : lines) {
        const QStringList fields = line.simplified().split(' ');
        EXPECT_EQ(fields.value(5), "rgb") << line.toStdString();
        EXPECT_EQ(fields.value(8), "jpeg") << line.toStdString();
    }

    // The landscape picture turned clockwise: its top-left marker now at the
    // top right.
    const QImage first = Render(out, 1, 6);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(Reddish(first.pixelColor(first.width() - 4, 4)));
    EXPECT_TRUE(Whitish(first.pixelColor(4, 4)));
    EXPECT_TRUE(Whitish(first.pixelColor(first.width() - 4, first.height() - 4)));
    // The transparent picture is white, not black.
    const QImage clear = Render(out, 4, 72);
    ASSERT_FALSE(clear.isNull());
    EXPECT_TRUE(Whitish(clear.pixelColor(clear.width() / 2, clear.height() / 2)));

    const auto opened = platform::PdfDocument::open(out);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.document->info().title, "Merged document.pdf");
    EXPECT_EQ(opened.document->info().author, Marquillo::ProductCredit());
}

TEST_F(PicturesToPdfTest, AMissingFileGivesNoPageAndAnUnreadableOneWritesNothing) {
    QStringList files = FivePictures();
    ASSERT_TRUE(QFile::remove(files[1]));
    const QString out = dir.filePath("out.pdf");
    int steps = 0;
    ASSERT_TRUE(PicturesToPdf::Write(app, files, out, std::nullopt, [&steps] { ++steps; }).ok);
    EXPECT_EQ(PageSizes(out).size(), 4u);
    EXPECT_EQ(steps, 5);

    const QString bad = Written("bad.png", "not a picture");
    const QString second = dir.filePath("second.pdf");
    const PicturesToPdf::Result unreadable =
        PicturesToPdf::Write(app, {files[0], bad}, second, std::nullopt);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_TRUE(unreadable.stopped);
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("bad.png"));
    EXPECT_FALSE(QFileInfo::exists(second));

    app.messages.clear();
    const PicturesToPdf::Result none =
        PicturesToPdf::Write(app, {dir.filePath("gone.png")}, second, std::nullopt);
    EXPECT_TRUE(none.stopped);
    EXPECT_EQ(app.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(second)) << "no PDF without pages";
    EXPECT_TRUE(PicturesToPdf::StoredSize(bad).isEmpty());
    EXPECT_EQ(PicturesToPdf::StoredSize(files[0]), QSize(4000, 3000));
}

namespace {

// A GIF of `width` × `height` (Qt writes none): a 128-colour palette and
// 8-bit codes, a clear code every 126 pixels so that the code width never
// grows, in blocks of 255 bytes.
QByteArray Gif(int width, int height) {
    QByteArray gif("GIF89a");
    const auto word = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char(v >> 8));
    };
    word(width);
    word(height);
    gif.append(char(0xf6)).append('\0').append('\0');
    for (int i = 0; i < 128; ++i)
        gif.append(char(i * 2)).append(char(255 - i * 2)).append(char(i));
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0').append(char(7));
    QByteArray codes;
    for (int i = 0; i < width * height; ++i) {
        if (i % 126 == 0)
            codes.append(char(128));
        codes.append(char((i / 7) % 128));
    }
    codes.append(char(129));
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        gif.append(char(block.size())).append(block);
    }
    return gif.append('\0').append(';');
}

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

} // namespace

// A picture that cannot be read stops the run before anything is written:
// the message names it and says that nothing was written for the other
// pictures either; a file already at the destination stays as it was.
TEST_F(PicturesToPdfTest, AnUnreadablePictureSaysThatNothingWasWritten) {
    const QString bad = Written("bad.png", "not a picture");
    const QString out = Written("Exhibits.pdf", "an earlier PDF");
    const QStringList files = {Picture("first.jpg", {40, 30}, "JPEG"), bad,
                               Picture("third.png", {30, 40}, "PNG")};
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    const PicturesToPdf::Result result = PicturesToPdf::Write(app, files, out);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.stopped);
    ASSERT_EQ(app.messages, QStringList{PicturesToPdf::StoppedMessage("bad.png")});
    EXPECT_TRUE(app.messages[0].startsWith(PicturesToPdf::UnreadableMessage({"bad.png"})));
    EXPECT_TRUE(app.messages[0].contains("Nothing was written")) << app.messages[0].toStdString();
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an earlier PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_EQ(L10n::Text("PicturesToPdf", "kNothingWritten", "", "FR"),
              QString::fromUtf8("Rien n'a été enregistré : le PDF n'est créé que si toutes les "
                                "images peuvent être lues."));
}

// The converter's output is the user's target: the program's database (or
// another file of its data folder) is never written over, filtered or not.
TEST_F(PicturesToPdfTest, TheProgramsDatabaseIsNeverTheOutput) {
    const QString folder = platform::DataFolderPathOnly();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = QDir(folder).filePath("Marquillo.db");
    {
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the database");
    }
    const QStringList files = {Picture("first.png", {40, 30}, "PNG")};

    const PicturesToPdf::Result result = PicturesToPdf::Write(app, files, database);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("one of the program's own files"))
        << app.messages[0].toStdString();
    QFile kept(database);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the database"));
}

// A picture whose file ends before the picture does would be padded with
// grey or black and reported as converted: it is refused by name, as an
// unreadable one is, and nothing is written; the whole file is converted.
TEST_F(PicturesToPdfTest, APictureCutShortIsRefusedWithItsName) {
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    const struct {
        const char* name;
        QByteArray bytes;
    } formats[] = {{"picture.jpg", Encoded(picture, "JPEG")},
                   {"picture.bmp", Encoded(picture, "BMP")},
                   {"picture.gif", Gif(300, 200)},
                   {"picture.png", Encoded(picture, "PNG")},
                   {"picture.tif", Encoded(picture, "TIFF")}};
    for (const auto& f : formats) {
        ASSERT_GT(f.bytes.size(), 1000) << f.name;
        for (const double kept : {1.0, 0.99, 0.5}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(kept));
            const QString path = dir.filePath(f.name);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(f.bytes.left(qsizetype(f.bytes.size() * kept)));
            file.close();
            const QString out = dir.filePath("out.pdf");
            QFile::remove(out);
            app.messages.clear();
            const PicturesToPdf::Result result = PicturesToPdf::Write(app, {path}, out);
            if (kept == 1.0) {
                EXPECT_TRUE(result.ok) << app.messages.join('\n').toStdString();
                EXPECT_EQ(PageSizes(out), (std::vector<QSizeF>{{200, 300}}));
                continue;
            }
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.stopped);
            EXPECT_EQ(app.messages, QStringList{PicturesToPdf::StoppedMessage(f.name)});
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
}
