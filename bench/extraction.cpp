// Page extraction benchmark: "Extract each page" on a generated 1000-page
// document (PageExtraction::Run with one row per page, as the extraction
// window runs it), against `qpdf in.pdf --split-pages=1 o-%d.pdf` on the same
// input in the same run. The two are run in turns, three times each, so that
// a change of the machine's load touches both; printed: each side's best time
// with its processor time, the ratio of the bests (target <= 1.5) and the
// load average. By default on two inputs: the generated document, and the
// same pages with a line of text each in one font that every page's own
// resources name (the trim then reads every page's content); `--input FILE`
// measures that document instead; `--input FILE --ours-only FOLDER` only
// extracts its pages into FOLDER, once, so that the whole process can be
// timed from outside; `--keep` leaves the generated inputs in the folder it
// names.
//
// The files go to a folder in memory (/dev/shm) when there is one, as in
// bench_split_run: our writer syncs each file before its rename, qpdf does
// not. `bench_extraction disk` writes to the temporary folder instead.

#include "StampBench.h"
#include "Target.h"

#include "common/ProgramState.h"
#include "platform/pdf/PdfDocument.h"
#include "tools/PageExtraction.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

using namespace stampbench;

namespace {

double ourRun(ProgramState& state, const QString& in, const QString& folder, int pages) {
    std::vector<PageExtraction::Row> rows;
    for (int page = 1; page <= pages; ++page)
        rows.push_back(
            {QString("Page %1").arg(page), QString::number(page), QString::number(page)});
    QElapsedTimer timer;
    timer.start();
    const PageExtraction::Result result = PageExtraction::Run(state, in, QString(), rows, folder);
    const double seconds = timer.elapsed() / 1000.0;
    if (result.failures > 0 || result.written.size() != pages) {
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

// The generated input with a line of text on every page, in one font that
// each page's own resources name (one font object for the whole document).
bool writeOneFontInput(const QString& path) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(kPages, kPageWidth, kPageHeight);
    fixture.oneFont = true;
    for (int i = 0; i < kPages; ++i) {
        fixtures::PdfFixturePage& page = fixture.pages[static_cast<size_t>(i)];
        page.content = pageContent(i);
        page.text = QString("Page %1 of the generated document").arg(i + 1);
    }
    return fixtures::WritePdfFixture(path, fixture);
}

// Both sides on `in`, in turns; whether the ratio of the bests is within
// the target.
bool measure(ProgramState& state, const QString& in, const QTemporaryDir& dir) {
    const auto opened = platform::PdfDocument::open(in);
    if (!opened.ok()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(in));
        return false;
    }
    const int pages = opened.document->pageCount();
    constexpr int kRounds = 3;
    double reference = -1, referenceCpu = 0, ours = -1, ourCpu = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QByteArray theirs = "theirs" + QByteArray::number(round);
        const QByteArray mine = "ours" + QByteArray::number(round);
        const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
        const double referenceTime = referenceRun(in, freshFolder(dir, theirs.constData()));
        const double referenceRoundCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
        const double selfCpu = cpuSeconds(RUSAGE_SELF);
        const double ourTime = ourRun(state, in, freshFolder(dir, mine.constData()), pages);
        const double ourRoundCpu = cpuSeconds(RUSAGE_SELF) - selfCpu;
        if (ourTime < 0 || referenceTime < 0)
            return false;
        if (reference < 0 || referenceTime < reference)
            reference = referenceTime, referenceCpu = referenceRoundCpu;
        if (ours < 0 || ourTime < ours)
            ours = ourTime, ourCpu = ourRoundCpu;
        QDir(dir.filePath(QString::fromLatin1(theirs))).removeRecursively();
        QDir(dir.filePath(QString::fromLatin1(mine))).removeRecursively();
    }
    std::printf("input: %s, %d pages, %.1f KiB\n", qPrintable(QFileInfo(in).fileName()), pages,
                QFileInfo(in).size() / 1024.0);
    std::printf("best of %d turns each:\n", kRounds);
    std::printf("extract each page: %.3f s (processor time %.3f s)\n", ours, ourCpu);
    std::printf("qpdf --split-pages=1: %.3f s (processor time %.3f s)\n", reference, referenceCpu);
    std::printf("load average %.2f\n", loadAverage());
    return benchtarget::AtMost("ratio", ours / reference, 1.5);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto output = outputFolder(argc, argv, "bench_extraction");
    const QTemporaryDir& dir = *output;
    const QStringList args = app.arguments();
    if (args.contains("--keep")) {
        output->setAutoRemove(false);
        std::printf("inputs kept in %s\n", qPrintable(dir.path()));
    }
    const qsizetype given = args.indexOf("--input");
    QStringList inputs;
    if (given > 0 && given + 1 < args.size()) {
        inputs << args[given + 1];
    } else {
        inputs << dir.filePath("in.pdf") << dir.filePath("one-font.pdf");
        if (!writeInput(inputs[0]) || !writeOneFontInput(inputs[1])) {
            std::fprintf(stderr, "cannot make the input files\n");
            return 1;
        }
    }
    ProgramState state;
    // One run of ours alone, to time the whole process from outside.
    const qsizetype alone = args.indexOf("--ours-only");
    if (alone > 0 && alone + 1 < args.size()) {
        const auto opened = platform::PdfDocument::open(inputs[0]);
        return opened.ok() &&
                       ourRun(state, inputs[0], args[alone + 1], opened.document->pageCount()) >= 0
                   ? 0
                   : 1;
    }
    bool met = true;
    for (const QString& in : inputs)
        met = measure(state, in, dir) && met;
    return met ? 0 : 2;
}
