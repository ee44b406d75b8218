// Stamped pages with pictures composed by the engine: the default preset (the
// round stamp picture with "<Picture>", two line ends and "<Counter>" over it,
// 100 × 100 points) with its own counter on every page, so that no two
// pictures are alike, written into a document of A4 pages. Compared with
// `qpdf --overlay` putting one stamp page on every page, and measured in bytes
// added per page.
//
//     bench_engine_stamp_pages [pages]     (default 1000)

#include "common/PictureResources.h"
#include "engine/StampComposer.h"
#include "engine/StampGeometry.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfFromPictures.h"

#include "PdfFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The round stamp picture at the default preset's scale (17 percent × 4
// pixels per point), scaled once as the engine keeps it.
QImage ScaledStampPicture() {
    const QImage picture = Pictures::MarquilloStamp();
    return picture.isNull() ? picture
                            : picture.scaled(picture.size() * 0.68, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
}

Marquillo::StampRecipe DefaultPreset(const QImage& scaledPicture, qint64 counter) {
    Marquillo::StampRecipe r;
    r.text = QStringLiteral("<Picture>\r\r<Counter>");
    r.tags.dateName = QStringLiteral("Date");
    r.tags.timeName = QStringLiteral("Time");
    r.tags.counterName = QStringLiteral("Counter");
    r.tags.pictureName = QStringLiteral("Picture");
    r.tags.counterText = QString::number(counter);
    r.hasPicturePath = true;
    r.picture = scaledPicture;
    r.style.family = QStringLiteral("Helvetica");
    r.style.pixelSize = 16 * 4;
    r.style.alignment = 2;
    r.style.color = QColor(255, 0, 0);
    r.style.bold = true;
    r.picAlignment = 2;
    r.pictureBehindText = true;
    r.stampSize = QSize(100, 100);
    r.factor = 4;
    return r;
}

double Seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.pdf"));
    if (!fixtures::WritePdfFixture(source, fixtures::PdfFixtureOfPages(pages, 595, 842))) {
        std::fprintf(stderr, "cannot write the source document\n");
        return 1;
    }
    auto opened = platform::PdfDocument::open(source);
    if (!opened.ok()) {
        std::fprintf(stderr, "cannot open the source document\n");
        return 1;
    }

    const QImage scaled = ScaledStampPicture();
    if (scaled.isNull()) {
        std::fprintf(stderr, "the round stamp picture is missing (build the resources)\n");
        return 1;
    }

    // Engine: compose every page's stamp, place it top right, write.
    QElapsedTimer timer;
    timer.start();
    platform::PdfPagePictures pictures(pages);
    for (int i = 0; i < pages; ++i) {
        const auto composed = Marquillo::ComposeStamp(DefaultPreset(scaled, i + 1));
        const QPoint at =
            Marquillo::StampingTopLeft(Marquillo::StampPosition::TopRight, 595, 842, 0, 100, 100);
        pictures[i].push_back({composed.stamp.image, QRectF(at.x() - 20, at.y() + 20, 100, 100),
                               composed.stamp.transparent == 1
                                   ? platform::PdfPictureMask::WhiteTransparent
                                   : platform::PdfPictureMask::OwnAlpha});
    }
    const double composeTime = Seconds(timer);
    if (qEnvironmentVariableIsSet("MQ_BENCH_DUMP")) {
        pictures[0][0].image.save(qEnvironmentVariable("MQ_BENCH_DUMP"));
    }
    const QString stamped = dir.filePath(QStringLiteral("stamped.pdf"));
    const auto written = opened.document->write(stamped, pictures);
    const double engineTime = Seconds(timer);
    if (!written.ok) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(written.message));
        return 1;
    }

    // qpdf --overlay with one stamp page repeated over every page.
    const QString stampPage = dir.filePath(QStringLiteral("stamp.pdf"));
    platform::WritePdfFromPictures(
        stampPage,
        {{Marquillo::ComposeStamp(DefaultPreset(scaled, 1)).stamp.image, QSizeF(595, 842)}},
        platform::PdfPictureEncoding::Flate);
    const QString overlaid = dir.filePath(QStringLiteral("overlay.pdf"));
    timer.restart();
    const int rc = QProcess::execute(
        QStringLiteral("qpdf"), {source, QStringLiteral("--overlay"), stampPage,
                                 QStringLiteral("--repeat=1"), QStringLiteral("--"), overlaid});
    const double overlayTime = Seconds(timer);

    const double perPage =
        (QFileInfo(stamped).size() - QFileInfo(source).size()) / double(pages) / 1024.0;
    std::printf("pages                       %d\n", pages);
    std::printf("engine: compose             %.3f s\n", composeTime);
    std::printf("engine: write               %.3f s\n", engineTime - composeTime);
    std::printf("engine: compose + write     %.3f s\n", engineTime);
    std::printf("qpdf --overlay              %.3f s%s\n", overlayTime,
                rc == 0 ? "" : " (qpdf failed)");
    std::printf("ratio write / overlay       %.2f (target <= 1.5)\n",
                (engineTime - composeTime) / overlayTime);
    std::printf("ratio compose+write / overlay %.2f\n", engineTime / overlayTime);
    std::printf("added per page              %.1f KiB (target <= 16)\n", perPage);
    return 0;
}
