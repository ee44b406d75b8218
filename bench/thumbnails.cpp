// Thumbnail benchmark: a generated 1000-page document opened as a document
// model and shown in the thumbnail column, every page's thumbnail made by the
// thumbnail thread and stored in the model. The reference is
// `pdftoppm -scale-to 150` on the same file, run in the same process run.
//
// Prints both times, their ratio, and the memory the process holds with the
// document open and every thumbnail built (VmHWM and VmRSS).
// Targets: ratio <= 0.2 and <= 250 MB.
//
//     bench_thumbnails [crop]
//
// With "crop", every page carries a crop box 36 points inside its media box:
// the thumbnails show the crop box, rendered by poppler from a copy of the
// file made at opening; the reference renders the crop box too (-cropbox).

#include "PdfFixtures.h"
#include "StampBench.h"
#include "Target.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "pageview/ThumbNailsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kPages = 1000;
constexpr double kPageWidth = 612, kPageHeight = 792;

// A page of ordinary vector content (rules, boxes and a tinted band), a few
// KiB, different on every page.
QString pageContent(int page) {
    QString ops = "0.2 0.2 0.2 RG 0.5 w\n";
    for (int line = 0; line < 60; ++line) {
        const int y = 60 + line * 11;
        const int length = 300 + (line * 37 + page * 13) % 200;
        ops += QString("72 %1 m %2 %1 l S\n").arg(y).arg(72 + length);
    }
    ops += QString("0.8 0.9 1 rg 72 700 %1 40 re f\n").arg(200 + page % 250);
    return ops;
}

bool writeInput(const QString& path, bool cropped) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(kPages, kPageWidth, kPageHeight);
    for (int i = 0; i < kPages; ++i) {
        fixture.pages[static_cast<size_t>(i)].content = pageContent(i);
        if (cropped)
            fixture.pages[static_cast<size_t>(i)].cropBox =
                fixtures::PdfFixtureBox{36, 36, kPageWidth - 36, kPageHeight - 36};
    }
    return fixtures::WritePdfFixture(path, fixture);
}

double referenceRun(const QString& in, const QString& outPrefix, bool cropped) {
    QElapsedTimer timer;
    timer.start();
    QProcess pdftoppm;
    QStringList args{"-scale-to", "150", "-png", in, outPrefix};
    if (cropped)
        args.prepend("-cropbox");
    pdftoppm.start("pdftoppm", args);
    if (!pdftoppm.waitForFinished(600000) || pdftoppm.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed: %s\n", pdftoppm.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

// The value in kB of a line of /proc/self/status ("VmHWM:", "VmRSS:").
double statusMegabytes(const QByteArray& key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

struct OurRun {
    double seconds = -1;
    int thumbnails = 0;
};

// Shows the column for `model` and runs the event loop until every page has
// its thumbnail.
OurRun ourRun(DocumentModel& model, ProgramState& state) {
    QWidget window;
    window.resize(400, 900);
    auto* panel = new ThumbNailsPanel(state, &window);
    panel->setGeometry(20, 7, 200, 880);
    panel->setDocument(&model);
    QEventLoop loop;
    QObject::connect(panel->thumbNailThread(), &ThreadThumbBuild::finished, &loop, [&] {
        if (!panel->thumbNailThread()->isRunning())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    window.show(); // starts the run
    loop.exec();
    OurRun run;
    run.seconds = timer.elapsed() / 1000.0;
    for (int i = 0; i < model.pageCount(); ++i)
        run.thumbnails += model.entry(i)->thumbnail.isNull() ? 0 : 1;
    window.hide();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool cropped = argc > 1 && QString(argv[1]) == QLatin1String("crop");
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf");
    if (!writeInput(in, cropped)) {
        std::fprintf(stderr, "cannot make the input file\n");
        return 1;
    }
    const double reference = referenceRun(in, dir.filePath("ref"), cropped);

    QElapsedTimer opening;
    opening.start();
    DocumentOpenResult opened = DocumentModel::open(in, QString());
    if (!opened.ok) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.message));
        return 1;
    }
    const double openSeconds = opening.elapsed() / 1000.0;
    ProgramState state;
    state.Pref_ThumbNailSliderValue = 200;
    const OurRun our = ourRun(*opened.model, state);
    const double hwm = statusMegabytes("VmHWM:"), rss = statusMegabytes("VmRSS:");
    if (our.seconds < 0 || reference < 0)
        return 1;
    const double ratio = our.seconds / reference;
    std::printf("input: %d pages%s, %.1f KiB\n", kPages, cropped ? " with crop boxes" : "",
                QFileInfo(in).size() / 1024.0);
    std::printf("opening the document: %.3f s\n", openSeconds);
    std::printf("ours: %d thumbnails (200 x 150 box) in %.3f s (%d threads)\n", our.thumbnails,
                our.seconds, QThread::idealThreadCount());
    std::printf("pdftoppm -scale-to 150: %.3f s\n", reference);
    std::printf("load average %.1f; with the document open and every thumbnail built VmRSS %.1f "
                "MB\n",
                stampbench::loadAverage(), rss);
    const bool fast = benchtarget::AtMost("ratio", ratio, 0.2);
    const bool small = benchtarget::AtMost("VmHWM", hwm, 250, " MB");
    const bool ok = our.thumbnails == kPages && fast && small;
    return ok ? 0 : 2;
}
