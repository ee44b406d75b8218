// Page extraction benchmark: "Extract each page" on a generated 1000-page
// document (PageExtraction::Run with one row per page, as the extraction
// window runs it), against `qpdf in.pdf --split-pages=1 o-%d.pdf` on the same
// input in the same run. Printed: both times with their processor time and
// the ratio (target <= 1.5).
//
// The files go to a folder in memory (/dev/shm) when there is one, as in
// bench_split_run: our writer syncs each file before its rename, qpdf does
// not. `bench_extraction disk` writes to the temporary folder instead.

#include "StampBench.h"

#include "common/ProgramState.h"
#include "tools/PageExtraction.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace stampbench;

namespace {

double ourRun(ProgramState& state, const QString& in, const QString& folder) {
    std::vector<PageExtraction::Row> rows;
    for (int page = 1; page <= kPages; ++page)
        rows.push_back(
            {QString("Page %1").arg(page), QString::number(page), QString::number(page)});
    QElapsedTimer timer;
    timer.start();
    const PageExtraction::Result result = PageExtraction::Run(state, in, QString(), rows, folder);
    const double seconds = timer.elapsed() / 1000.0;
    if (result.failures > 0 || result.written.size() != kPages) {
        std::fprintf(stderr, "extraction failed: %lld files written\n",
                     static_cast<long long>(result.written.size()));
        return -1;
    }
    return seconds;
}

double referenceRun(const QString& in, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    QProcess qpdf;
    qpdf.start("qpdf", {in, "--split-pages=1", QDir(folder).filePath("o-%d.pdf")});
    if (!qpdf.waitForFinished(600000) || qpdf.exitCode() != 0) {
        std::fprintf(stderr, "qpdf failed: %s\n", qpdf.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto output = outputFolder(argc, argv, "bench_extraction");
    const QTemporaryDir& dir = *output;
    const QString in = dir.filePath("in.pdf");
    if (!writeInput(in)) {
        std::fprintf(stderr, "cannot make the input file\n");
        return 1;
    }
    ProgramState state;
    const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
    const double reference = referenceRun(in, freshFolder(dir, "theirs"));
    const double referenceCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
    const double selfCpu = cpuSeconds(RUSAGE_SELF);
    const double ours = ourRun(state, in, freshFolder(dir, "ours"));
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - selfCpu;
    if (ours < 0 || reference < 0)
        return 1;
    const double ratio = ours / reference;
    std::printf("input: %d pages, %.1f KiB\n", kPages, QFileInfo(in).size() / 1024.0);
    std::printf("extract each page: %.3f s (processor time %.3f s)\n", ours, ourCpu);
    std::printf("qpdf --split-pages=1: %.3f s (processor time %.3f s)\n", reference, referenceCpu);
    std::printf("ratio: %.2f (target <= 1.5)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
