// Stamped pages with pictures composed by the engine: the default preset (the
// round stamp picture with "<Picture>", two line ends and "<Counter>" over it,
// 100 × 100 points, top right) with its own counter on every page, so that no
// two pictures are alike, written into a document of A4 pages the way a save
// does. Compared with `qpdf --overlay` putting one stamp page on every page,
// and measured in bytes added per page.
//
//     bench_engine_stamp_pages [pages]     (default 1000)

#include "common/PicUtility.h"
#include "common/PictureResources.h"
#include "core/AppPrefs.h"
#include "engine/Marquillo.h"
#include "engine/MyPDFPageMBS.h"
#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfFromPictures.h"

#include "PdfFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The default preset as a new database holds it, made current.
std::shared_ptr<Stampy> MakeDefaultPresetCurrent() {
    auto preset = std::make_shared<Stampy>();
    preset->ID = 1;
    preset->TheText = QStringLiteral("<Picture>\r\r<Counter>");
    preset->Counter = 1;
    preset->CounterAutoIncrement = true;
    preset->TextFont = QStringLiteral("Helvetica");
    preset->TextSize = 16;
    preset->TextBold = true;
    preset->TextAlignement = 2;
    preset->TextColor = QStringLiteral("&h00FF0000");
    preset->PictureBk = true;
    preset->PictureScale = 17.0;
    preset->PicAlignement = 2;
    preset->PicturePath = QStringLiteral("Marquillo");
    preset->FinalPicSize = QStringLiteral("100 * 100");
    preset->DocListPositionInd = 1;
    preset->DocListX = -20;
    preset->DocListY = 20;
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("100 * 100"), 100, 100));
    StampyModule_Shared::TheCurrentStamp = preset;
    preset->CopyToAppPref();
    Marquillo::SetTamponSize();
    Marquillo::ThePic = PicUtility::ModernizePicture(Pictures::MarquilloStamp());
    Marquillo::ScaleThePic();
    Marquillo::ScaleThePicPalette();
    Marquillo::ComputeDrawingPic(false);
    return preset;
}

double Seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    AppPrefs prefs;
    InstallCurrentApp(&prefs);
    prefs.TabPositionInit();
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
    auto preset = MakeDefaultPresetCurrent();
    if (Marquillo::ThePic.isNull()) {
        std::fprintf(stderr, "the round stamp picture is missing (build the resources)\n");
        return 1;
    }

    // Engine: compose every page's stamp with its counter and place it at
    // the default position with the preset's offsets, as stamping does.
    QElapsedTimer timer;
    timer.start();
    std::vector<PicturesToDraw> lists(pages);
    for (int i = 0; i < pages; ++i) {
        preset->Counter = i + 1;
        const auto composed = Marquillo::ComputeTheDrawingPic();
        if (!composed.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(composed.message));
            return 1;
        }
        const auto page = opened.document->page(i);
        QRectF rect = Marquillo::NewGetTheStampingRect(Marquillo::GetTheStampingPosition(),
                                                       page->mediaWidth(), page->mediaHeight(),
                                                       page->rotation());
        rect.setSize(QSizeF(StampySizesModule::TamponWidth, StampySizesModule::TamponHeight));
        rect.translate(prefs.Pref_DocListX, prefs.Pref_DocListY);
        auto stamp = std::make_shared<CustomPic>();
        stamp->Picture = Marquillo::PictureForPlacing(*composed.picture);
        stamp->TheRect = rect;
        stamp->TheCounter = i + 1;
        stamp->StampyId = preset->ID;
        lists[i].ThePictures.push_back(stamp);
    }
    const double composeTime = Seconds(timer);
    if (qEnvironmentVariableIsSet("MQ_BENCH_DUMP")) {
        lists[0].ThePictures[0]->Picture.save(qEnvironmentVariable("MQ_BENCH_DUMP"));
    }
    const QString stamped = dir.filePath(QStringLiteral("stamped.pdf"));
    timer.restart();
    const auto written = Marquillo::WriteWithStamps(*opened.document, lists, stamped);
    const double writeTime = Seconds(timer);
    if (!written.ok) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(written.message));
        return 1;
    }

    // qpdf --overlay with one stamp page repeated over every page.
    const QString stampPage = dir.filePath(QStringLiteral("stamp.pdf"));
    platform::WritePdfFromPictures(stampPage,
                                   {{lists[0].ThePictures[0]->Picture, QSizeF(595, 842)}},
                                   platform::PdfPictureEncoding::Flate);
    const QString overlaid = dir.filePath(QStringLiteral("overlay.pdf"));
    timer.restart();
    const int rc = QProcess::execute(
        QStringLiteral("qpdf"), {source, QStringLiteral("--overlay"), stampPage,
                                 QStringLiteral("--repeat=1"), QStringLiteral("--"), overlaid});
    const double overlayTime = Seconds(timer);

    const double perPage =
        (QFileInfo(stamped).size() - QFileInfo(source).size()) / double(pages) / 1024.0;
    std::printf("pages                          %d\n", pages);
    std::printf("engine: compose and place      %.3f s\n", composeTime);
    std::printf("engine: write                  %.3f s\n", writeTime);
    std::printf("qpdf --overlay                 %.3f s%s\n", overlayTime,
                rc == 0 ? "" : " (qpdf failed)");
    std::printf("write / overlay                %.2f (target <= 1.5)\n", writeTime / overlayTime);
    std::printf("(compose + write) / overlay    %.2f\n", (composeTime + writeTime) / overlayTime);
    std::printf("added per page                 %.1f KiB (target <= 16)\n", perPage);
    InstallCurrentApp(nullptr);
    return 0;
}
