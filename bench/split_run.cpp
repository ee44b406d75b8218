// Split benchmark: the splitting run (StampSplitRun::SplitDoc) on a
// generated 1000-page document with a stamp every 10 pages, cut into its 100
// pieces, one file each, against the two qpdf commands that do the same cut
// of the same input in the same run:
//     qpdf in.pdf --remove-unreferenced-resources=yes t.pdf
//     qpdf t.pdf --remove-unreferenced-resources=no --split-pages=10 o-%d.pdf
//
// "Ours" is opening the document model and the run (unused resources taken
// off once, 100 pieces written, each with its stamp drawn in); the stamps are
// composed and the choices made before the clock starts; the run takes no
// pauses. Printed: both times with their processor time, the ratio (target
// <= 1.5), then the same run with the combined document, the page numbers
// and the text documents list, and the peak memory after each run.
//
// The files go to a folder in memory (/dev/shm) when there is one, so that
// both sides are measured on their work: our writer syncs every file to
// disk before it renames it over its target, qpdf does not, and on a busy
// disk each sync costs one to two milliseconds. `bench_split_run disk`
// writes to the temporary folder on disk instead.

#include "StampBench.h"
#include "Target.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "model/CustomPic.h"
#include "tools/StampSplitRun.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

using namespace stampbench;

namespace {

constexpr int kPieceLength = 10;

// Every page of content, each page with resources of its own.
bool writeSplitInput(const QString& path) {
    return writeInput(path);
}

StampSplitRun::Choices choicesFor(bool everything) {
    StampSplitRun::Choices choices;
    for (int piece = 0; piece < kPages / kPieceLength; ++piece) {
        const int first = piece * kPieceLength + 1;
        choices.rows.push_back({QString::number(piece + 1), QString::number(first),
                                QString::number(first + kPieceLength - 1),
                                QString("Exhibit %1").arg(piece + 1)});
    }
    choices.generateAllFiles = true;
    choices.firstNumber = "1";
    choices.docName = "Bundle";
    if (everything) {
        choices.generateDoc = true;
        choices.numberPages = true;
        choices.lists.txt = true;
    }
    return choices;
}

// Opens the input as a document model, puts the stamps on every tenth page
// and runs the split into `folder`; seconds, -1 on failure.
double splitRun(ProgramState& state, const QString& in, const QString& folder,
                const std::vector<QImage>& stamps, bool everything) {
    QElapsedTimer timer;
    timer.start();
    DocumentOpenResult opened = DocumentModel::open(in, QString());
    if (!opened.ok) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.message));
        return -1;
    }
    DocumentModel& model = *opened.model;
    for (int page = 0; page < kPages; page += kPieceLength) {
        auto pic = std::make_shared<CustomPic>(kStampPixels.width(), kStampPixels.height());
        pic->Picture = stamps[static_cast<size_t>(page / kPieceLength)];
        pic->TheRect = topRight();
        model.addStamp(page, pic);
    }
    const StampSplitRun::Result result =
        StampSplitRun::SplitDoc(state, model, choicesFor(everything), folder, QString());
    const double seconds = timer.elapsed() / 1000.0;
    const int expected = kPages / kPieceLength + (everything ? 2 : 0);
    if (result.failures > 0 || result.written.size() != expected) {
        std::fprintf(stderr, "split failed: %lld files written\n",
                     static_cast<long long>(result.written.size()));
        return -1;
    }
    return seconds;
}

bool runQpdf(const QStringList& arguments) {
    QProcess qpdf;
    qpdf.start("qpdf", arguments);
    if (!qpdf.waitForFinished(600000) || qpdf.exitCode() != 0) {
        std::fprintf(stderr, "qpdf failed: %s\n", qpdf.readAllStandardError().constData());
        return false;
    }
    return true;
}

double referenceSplit(const QString& in, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    const QString trimmed = QDir(folder).filePath("t.pdf");
    if (!runQpdf({in, "--remove-unreferenced-resources=yes", trimmed}) ||
        !runQpdf({trimmed, "--remove-unreferenced-resources=no",
                  QString("--split-pages=%1").arg(kPieceLength),
                  QDir(folder).filePath("o-%d.pdf")}))
        return -1;
    return timer.elapsed() / 1000.0;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto output = outputFolder(argc, argv, "bench_split");
    const QTemporaryDir& dir = *output;
    const QString in = dir.filePath("in.pdf");
    if (!writeSplitInput(in)) {
        std::fprintf(stderr, "cannot make the input file\n");
        return 1;
    }
    std::vector<QImage> stamps;
    for (int piece = 0; piece < kPages / kPieceLength; ++piece)
        stamps.push_back(stamp(piece + 1));
    ProgramState state;
    state.TabPositionInit();

    const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
    const double reference = referenceSplit(in, freshFolder(dir, "theirs"));
    const double referenceCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
    const double selfCpu = cpuSeconds(RUSAGE_SELF);
    const double ours = splitRun(state, in, freshFolder(dir, "ours"), stamps, false);
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - selfCpu;
    const double oursPeak = peakMiB();
    if (ours < 0 || reference < 0)
        return 1;
    const double ratio = ours / reference;
    std::printf("input: %d pages, %.1f KiB; %d pieces of %d pages, a stamp on each first page\n",
                kPages, QFileInfo(in).size() / 1024.0, kPages / kPieceLength, kPieceLength);
    std::printf("open + split, one file per piece: %.3f s (processor time %.3f s, %d threads); "
                "peak memory %.1f MiB\n",
                ours, ourCpu, QThread::idealThreadCount(), oursPeak);
    std::printf("qpdf remove-unreferenced + split-pages: %.3f s (processor time %.3f s)\n",
                reference, referenceCpu);
    const bool met = benchtarget::AtMost("ratio", ratio, 1.5);

    const double allCpu = cpuSeconds(RUSAGE_SELF);
    const double everything = splitRun(state, in, freshFolder(dir, "all"), stamps, true);
    if (everything < 0)
        return 1;
    std::printf("open + split with page numbers, the combined document and the text list: "
                "%.3f s (processor time %.3f s); peak memory %.1f MiB\n",
                everything, cpuSeconds(RUSAGE_SELF) - allCpu, peakMiB());
    return met ? 0 : 2;
}
