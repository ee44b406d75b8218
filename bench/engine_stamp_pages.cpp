// The stamping benchmark with stamps composed by the engine: a generated
// 1000-page document, every page stamped at the preset's default position with
// a picture that the engine composed from a preset with that page's counter,
// so that no two pictures are alike, written to a new file as a save does
// (MyPDFPageMBS pages through the PDF layer). The reference is qpdf's overlay
// of a one-page stamp file onto every page of the same input.
//
// Two presets are measured:
// - the default preset of a new database: the round stamp picture with
//   "<Picture>", two line ends and "<Counter>" laid over it, 100 × 100 points;
// - a text preset: "EXHIBIT <Counter>" and the date, with a border,
//   162 × 59 points.
//
// Printed for each: the composing time (one by one, and as one batch), our time (open and write,
// the stamps being composed), the reference time, their ratio, processor times, and the size the
// stamps add to each page. Targets: ratio <= 1.5 and <= 16 KiB per page, for both presets; exits
// non-zero when either misses one.
//
//     bench_engine_stamp_pages [pages]     (default 1000)

#include "Target.h"
#include "common/PicUtility.h"
#include "common/PictureResources.h"
#include "common/ProgramState.h"
#include "engine/Marquillo.h"
#include "engine/MyPDFPageMBS.h"
#include "engine/StampComposerBatch.h"
#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/pdf/PdfDocument.h"

#include "PdfFixtures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr double kPageWidth = 612, kPageHeight = 792;

// The default preset as a new database holds it.
std::shared_ptr<Stampy> DefaultPreset() {
    auto preset = std::make_shared<Stampy>();
    preset->ID = 1;
    preset->TheText = QStringLiteral("<Picture>\r\r<Counter>");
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
    return preset;
}

// An exhibit stamp: text, counter, date and a border.
std::shared_ptr<Stampy> TextPreset() {
    auto preset = std::make_shared<Stampy>();
    preset->ID = 2;
    preset->TheText = QStringLiteral("EXHIBIT <Counter>\r<Date>");
    preset->CounterAutoIncrement = true;
    preset->TextFont = QStringLiteral("DejaVu Sans");
    preset->TextSize = 18;
    preset->TextBold = true;
    preset->TextAlignement = 2;
    preset->TextColor = QStringLiteral("&h00B40000");
    preset->PicBorder = true;
    preset->PicBorderColor = QStringLiteral("&h00B40000");
    preset->FinalPicSize = QStringLiteral("57mm X 21mm");
    preset->DocListPositionInd = 1;
    return preset;
}

// Makes the preset current as the stamp model and the application do.
void MakeCurrent(ProgramState& state, const std::shared_ptr<Stampy>& preset) {
    StampyModule_Shared::TheCurrentStamp = preset;
    preset->CopyToAppPref(state);
    Marquillo::SetTamponSize(state);
    Marquillo::ThePic = preset->PicturePath.isEmpty()
                            ? QImage()
                            : PicUtility::ModernizePicture(Pictures::MarquilloStamp());
    Marquillo::ScaleThePic(state);
    Marquillo::ScaleThePicPalette(state);
    Marquillo::ComputeDrawingPic(state, false);
}

// Composes and places one stamp per page, counter 1, 2, 3…, as stamping every
// page does. Empty lists when a composition is refused.
std::vector<PicturesToDraw> StampEveryPage(const ProgramState& state,
                                           const platform::PdfDocument& doc, Stampy& preset) {
    std::vector<PicturesToDraw> lists(doc.pageCount());
    for (int i = 0; i < doc.pageCount(); ++i) {
        preset.Counter = i + 1;
        const auto composed = Marquillo::ComputeTheDrawingPic(state);
        if (!composed.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(composed.message));
            return {};
        }
        const auto page = doc.page(i);
        QRectF rect = Marquillo::NewGetTheStampingRect(Marquillo::GetTheStampingPosition(state),
                                                       page->mediaWidth(), page->mediaHeight(),
                                                       page->rotation());
        rect.setSize(QSizeF(StampySizesModule::TamponWidth, StampySizesModule::TamponHeight));
        rect.translate(state.Pref_DocListX, state.Pref_DocListY);
        auto stamp = std::make_shared<CustomPic>();
        stamp->Picture = Marquillo::PictureForPlacing(*composed.picture);
        stamp->TheRect = rect;
        stamp->TheCounter = i + 1;
        stamp->StampyId = preset.ID;
        lists[i].ThePictures.push_back(stamp);
    }
    return lists;
}

// A page of ordinary vector content (rules and a box), a few KiB.
QString PageContent(int page) {
    QString ops = QStringLiteral("0.2 0.2 0.2 RG 0.5 w\n");
    for (int line = 0; line < 60; ++line) {
        const int y = 60 + line * 11;
        const int length = 300 + (line * 37 + page * 13) % 200;
        ops += QStringLiteral("72 %1 m %2 %1 l S\n").arg(y).arg(72 + length);
    }
    return ops;
}

// Processor time (user and system) of this process or of its waited-for
// children, in seconds.
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double KibPerPage(const QString& out, const QString& in, int pages) {
    return (QFileInfo(out).size() - QFileInfo(in).size()) / 1024.0 / pages;
}

struct Figures {
    double compose = 0, ours = 0, oursCpu = 0, reference = 0, referenceCpu = 0, kib = 0;
    double batch = 0, batchCpu = 0;
    bool ok = false;
};

Figures Run(ProgramState& state, const QTemporaryDir& dir, const QString& in, int pages,
            const std::shared_ptr<Stampy>& preset) {
    Figures f;
    MakeCurrent(state, preset);
    auto opened = platform::PdfDocument::open(in);
    if (!opened.ok()) {
        return f;
    }
    QElapsedTimer timer;
    timer.start();
    const std::vector<PicturesToDraw> lists = StampEveryPage(state, *opened.document, *preset);
    f.compose = timer.elapsed() / 1000.0;
    if (lists.empty()) {
        return f;
    }
    // The same stamps composed as one batch, as the following pages and the
    // command line compose them (on worker threads, rows shared).
    const double batchCpu = CpuSeconds(RUSAGE_SELF);
    timer.restart();
    const auto batch =
        Marquillo::ComposeStampsForPlacing(Marquillo::CurrentPresetRecipes(state, 1, 1, pages));
    f.batch = timer.elapsed() / 1000.0;
    f.batchCpu = CpuSeconds(RUSAGE_SELF) - batchCpu;
    if (batch.size() != size_t(pages)) {
        return f;
    }

    // Ours: open and write, as a save does.
    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const double selfCpu = CpuSeconds(RUSAGE_SELF);
    timer.restart();
    auto source = platform::PdfDocument::open(in);
    const auto written = Marquillo::WriteWithStamps(*source.document, lists, ours);
    f.ours = timer.elapsed() / 1000.0;
    f.oursCpu = CpuSeconds(RUSAGE_SELF) - selfCpu;
    if (!written.ok) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(written.message));
        return f;
    }

    // The reference: one page carrying the first stamp, overlaid on every page.
    const QString stampFile = dir.filePath(QStringLiteral("stamp.pdf"));
    std::vector<PicturesToDraw> first(1);
    first[0].ThePictures.push_back(lists[0].ThePictures[0]);
    const QString blank = dir.filePath(QStringLiteral("blank.pdf"));
    fixtures::WritePdfFixture(blank, fixtures::PdfFixtureOfPages(1, kPageWidth, kPageHeight));
    auto blankDoc = platform::PdfDocument::open(blank);
    if (!blankDoc.ok() || !Marquillo::WriteWithStamps(*blankDoc.document, first, stampFile).ok) {
        return f;
    }
    const QString theirs = dir.filePath(QStringLiteral("theirs.pdf"));
    const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
    timer.restart();
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--overlay"), stampFile, QStringLiteral("--repeat=1"),
                QStringLiteral("--"), in, theirs});
    if (!qpdf.waitForFinished(600000) || qpdf.exitCode() != 0) {
        std::fprintf(stderr, "qpdf --overlay failed\n");
        return f;
    }
    f.reference = timer.elapsed() / 1000.0;
    f.referenceCpu = CpuSeconds(RUSAGE_CHILDREN) - childCpu;
    f.kib = KibPerPage(ours, in, pages);
    f.ok = true;
    return f;
}

bool Print(const char* name, const Figures& f, int pages) {
    std::printf("%s\n", name);
    std::printf("  composing %d stamps: %.3f s\n", pages, f.compose);
    std::printf("  composing them as one batch: %.3f s (processor time %.3f s)\n", f.batch,
                f.batchCpu);
    std::printf("  ours (open and write): %.3f s (processor time %.3f s, %d threads)\n", f.ours,
                f.oursCpu, QThread::idealThreadCount());
    std::printf("  qpdf --overlay --repeat=1 (one stamp): %.3f s (processor time %.3f s)\n",
                f.reference, f.referenceCpu);
    const bool fast = benchtarget::AtMost("  ratio", f.ours / f.reference, 1.5);
    const bool small = benchtarget::AtMost("  size overhead per page", f.kib, 16, " KiB");
    return fast && small;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The state handed to the engine and the model.
    ProgramState prefs;
    prefs.TabPositionInit();
    prefs.d = QDateTime(QDate(2026, 12, 17), QTime(18, 0));
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("100 * 100"), 100, 100));

    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    fixtures::PdfFixture input = fixtures::PdfFixtureOfPages(pages, kPageWidth, kPageHeight);
    for (int i = 0; i < pages; ++i) {
        input.pages[static_cast<size_t>(i)].content = PageContent(i);
    }
    if (!fixtures::WritePdfFixture(in, input) || Pictures::MarquilloStamp().isNull()) {
        std::fprintf(stderr, "cannot make the input (are the resources built?)\n");
        return 1;
    }
    std::printf("input: %d pages, %.1f KiB\n", pages, QFileInfo(in).size() / 1024.0);

    const Figures round = Run(prefs, dir, in, pages, DefaultPreset());
    const Figures text = Run(prefs, dir, in, pages, TextPreset());
    if (!round.ok || !text.ok) {
        return 1;
    }
    const bool roundMet =
        Print("default preset (round stamp picture, 100 x 100 points)", round, pages);
    const bool textMet =
        Print("text preset (EXHIBIT <Counter> and date, border, 162 x 59 points)", text, pages);
    return roundMet && textMet ? 0 : 2;
}
