// What a viewer shows of written stamps does not change with the way the
// program holds and encodes their pictures. Every preset of a new database
// and every shipped one is stamped on consecutive pages, each with its own
// counter (a batch, as the following pages and the command line place them),
// on pages of every rotation, with and without a crop box; the written file
// is rendered at three resolutions (72, 150 and 180 dpi) and each render
// must equal, pixel for pixel, the render
// recorded in tests/data/stamp-renders.txt.
//
// The records hold a digest of each render. Set MQ_RECORD_STAMP_RENDERS to a
// file name to write the records anew (only for a change that is meant to
// change what stamps look like); a failing render is saved beside the test's
// temporary folder in MQ_FAILED_RENDERS when that is set.

#include "../storage/StorageFixture.h"

#include "engine/Marquillo.h"
#include "engine/MyPDFPageMBS.h"
#include "engine/StampComposerBatch.h"
#include "model/CustomPic.h"
#include "model/OBIR.h"
#include "model/PicturesToDraw.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QTextStream>

namespace {

constexpr int kPages = 12; // three of each rotation, the last four with a crop box
constexpr int kFirstCropped = 8;
constexpr double kScales[] = {1.0, 150.0 / 72.0, 2.5};
constexpr long long kRotations[] = {0, 90, 180, 270};

QString Digest(const QImage& render) {
    const QImage image = render.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    qsizetype(image.width()) * 4));
    return QString::fromLatin1(hash.result().toHex());
}

QMap<QString, QString> ReadRecords(const QString& path) {
    QMap<QString, QString> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return records;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype space = line.lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            records.insert(line.left(space), line.mid(space + 1));
    }
    return records;
}

class StampRenderTest : public StorageFixture {
protected:
    // One placed stamp per page, composed as one batch with counters 9, 10…
    std::vector<PicturesToDraw> StampsOf(const Stampy& preset) {
        std::vector<Marquillo::StampRecipe> recipes;
        for (int page = 0; page < kPages; ++page)
            recipes.push_back(Marquillo::RecipeForPreset(
                app, preset, 9 + page, preset.TheText, preset.CounterPrefix, preset.CounterSuffix,
                QStringLiteral("17/12/2026"), QStringLiteral("10:42")));
        const std::vector<Marquillo::PlacingPicture> pictures =
            Marquillo::ComposeStampsForPlacing(recipes);
        std::vector<PicturesToDraw> lists(kPages);
        for (int page = 0; page < kPages; ++page) {
            const platform::RowSharedImage& picture = pictures[size_t(page)].picture;
            EXPECT_FALSE(picture.isNull());
            auto stamp = std::make_shared<CustomPic>();
            stamp->Picture = picture;
            stamp->TheRect = QRectF(20, 30, picture.width() / 4.0, picture.height() / 4.0);
            lists[size_t(page)].ThePictures.push_back(stamp);
        }
        return lists;
    }
};

TEST_F(StampRenderTest, WrittenStampsRenderAsRecorded) {
    StartNew();
    // The sizes as a start loads them, the round seal's own among them.
    StampySizesModule::BuiltInSize_Load();
    ASSERT_TRUE(StampySizesModule::LoadCustomSize(app));
    ASSERT_EQ(OBIR::ImportStampies(app), 5) << messages().join('\n').toStdString();
    ASSERT_GE(StampyModule::TheStampies.size(), 6u);

    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(kPages, 340, 300);
    for (int page = 0; page < kPages; ++page) {
        fixture.pages[size_t(page)].rotate = kRotations[page % 4];
        fixture.pages[size_t(page)].content = QStringLiteral("0.9 0.9 0.6 rg 0 0 170 300 re f\n");
        if (page >= kFirstCropped)
            fixture.pages[size_t(page)].cropBox = fixtures::PdfFixtureBox{10, 12, 300, 280};
    }
    const QString in = home.filePath(QStringLiteral("in.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixture));

    const QString recordsFile = QStringLiteral(MQ_TEST_DATA "/stamp-renders.txt");
    const QString recordTo = qEnvironmentVariable("MQ_RECORD_STAMP_RENDERS");
    const QString failedTo = qEnvironmentVariable("MQ_FAILED_RENDERS");
    const QMap<QString, QString> recorded = ReadRecords(recordsFile);
    QStringList records;
    int compared = 0;
    for (size_t p = 0; p < StampyModule::TheStampies.size(); ++p) {
        const Stampy& preset = *StampyModule::TheStampies[p];
        SCOPED_TRACE(preset.StampyName.toStdString());
        auto doc = platform::PdfDocument::open(in).document;
        ASSERT_TRUE(doc);
        const QString out = home.filePath(QStringLiteral("out%1.pdf").arg(p));
        platform::PdfWriteOptions options;
        options.staticId = true;
        ASSERT_TRUE(Marquillo::WriteWithStamps(*doc, StampsOf(preset), out, options).ok);
        auto written = platform::PdfDocument::open(out).document;
        ASSERT_TRUE(written);
        for (int page = 0; page < kPages; ++page) {
            for (const double scale : kScales) {
                const QString key =
                    QStringLiteral("%1/page%2/x%3").arg(preset.StampyName).arg(page).arg(scale);
                const QImage render = written->page(page)->render(scale);
                ASSERT_FALSE(render.isNull()) << key.toStdString();
                const QString digest = Digest(render);
                records << key + QLatin1Char(' ') + digest;
                if (!recordTo.isEmpty())
                    continue;
                ASSERT_TRUE(recorded.contains(key)) << "no record for " << key.toStdString();
                const bool same = recorded.value(key) == digest;
                EXPECT_TRUE(same) << "the render of " << key.toStdString() << " changed";
                if (!same && !failedTo.isEmpty())
                    render.save(failedTo + QLatin1Char('/') + QString(key).replace('/', '-') +
                                QStringLiteral(".png"));
                ++compared;
            }
        }
    }
    if (!recordTo.isEmpty()) {
        QFile file(recordTo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write((records.join('\n') + '\n').toUtf8());
        return;
    }
    EXPECT_EQ(compared, recorded.size());
}

} // namespace
