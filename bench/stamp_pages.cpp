// Stamping benchmark: a generated 1000-page document, every page stamped with
// its own 648 x 236-pixel picture (a 162 x 59-point stamp at 4 pixels per
// point) at the top right, written to a new file. The reference is qpdf's
// own overlay of a one-page stamp file onto every page of the same input.
//
// Prints our time (open and write, the stamps being already composed), the
// reference time, their ratio, and the output's size overhead per page.
// Targets: ratio <= 1.5 and <= 16 KiB per page.

#include "StampBench.h"
#include "Target.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

using namespace platform;
using namespace stampbench;

namespace {

double ourRun(const QString& in, const QString& out, const std::vector<QImage>& stamps) {
    QElapsedTimer timer;
    timer.start();
    PdfOpenResult opened = PdfDocument::open(in);
    if (!opened.ok()) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.message));
        return -1;
    }
    PdfPagePictures pictures(kPages);
    for (int i = 0; i < kPages; ++i)
        pictures[static_cast<size_t>(i)].push_back(
            {stamps[static_cast<size_t>(i)], topRight(), PdfPictureMask::WhiteTransparent});
    const PdfWriteResult result = opened.document->write(out, pictures);
    if (!result.ok) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(result.message));
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), ours = dir.filePath("ours.pdf");
    const QString stampFile = dir.filePath("stamp.pdf"), theirs = dir.filePath("theirs.pdf");
    if (!writeInput(in) || !writeStampFile(dir.path(), stampFile)) {
        std::fprintf(stderr, "cannot make the input files\n");
        return 1;
    }
    std::vector<QImage> stamps;
    for (int i = 0; i < kPages; ++i)
        stamps.push_back(stamp(i + 1));

    const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
    const double reference = referenceRun(in, stampFile, theirs);
    const double referenceCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
    const double selfCpu = cpuSeconds(RUSAGE_SELF);
    const double our = ourRun(in, ours, stamps);
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - selfCpu;
    if (our < 0 || reference < 0)
        return 1;
    const double ratio = our / reference;
    const double overhead = kibPerPage(ours, in);
    std::printf("input: %d pages, %.1f KiB\n", kPages, QFileInfo(in).size() / 1024.0);
    std::printf("ours (%d distinct stamps): %.3f s (processor time %.3f s, %d threads)\n", kPages,
                our, ourCpu, QThread::idealThreadCount());
    std::printf("qpdf --overlay --repeat=1 (one stamp): %.3f s (processor time %.3f s)\n",
                reference, referenceCpu);
    std::printf("qpdf overlay size overhead: %.2f KiB per page\n", kibPerPage(theirs, in));
    const bool fast = benchtarget::AtMost("ratio", ratio, 1.5);
    const bool small = benchtarget::AtMost("size overhead per page", overhead, 16, " KiB");
    return fast && small ? 0 : 2;
}
