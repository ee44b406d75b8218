// The second reader's check where the readers disagree, in the command-line
// run `marquillo in.pdf --t --d out.pdf`: a generated document of 10,000 and
// 20,000 pages, each with its own line of text, made to need repair (its
// cross-reference offsets shifted by a line inserted after the header) and
// to be read otherwise by the two readers (its page tree's /Count says one
// page more than it lists), so that every page's words are compared
// ("checked"); beside the run on the same document needing the same repair
// with its /Count right ("repaired"), where the readers agree and the check
// stops at the pages' sizes: the run without the check. The sound document
// is run too, for reference. Each run's wall time, processor time (its own
// and that of the readers it waited for) and peak memory are printed, as
// medians of several rounds. Targets: at 10,000 pages the checked run takes
// at most twice the repaired run's wall and processor time (the check costs
// at most the run's own time); and the check's cost grows linearly: the
// processor time it adds at 20,000 pages is at most 2.5 times what it adds
// at 10,000.
//
//     bench_page_check [--pages 10000,20000] [--rounds 3] [--keep]

#include "StampBench.h"
#include "Target.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Run {
    int status = -1;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0; // the program's own, sampled while it runs
};

Run RunProgram(const QString& program, const QString& home, const QString& in, const QString& out) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    QDir().mkpath(home + "/data");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    Run run;
    const double cpuBefore = stampbench::cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {in, "--t", "--d", out});
    double peakKiB = 0;
    while (!process.waitForFinished(5))
        peakKiB = std::max(peakKiB, stampbench::highWaterKiB(process.processId()));
    run.seconds = timer.elapsed() / 1000.0;
    run.cpuSeconds = stampbench::cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    run.peakMiB = peakKiB / 1024.0;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// `sound` made to need repair, a line after the header shifting every offset
// of the cross-reference table; with `disagree`, to be read otherwise by the
// two readers too: the root's /Count says a page more.
bool WriteRepaired(const QString& sound, const QString& path, int pages, bool disagree) {
    QFile in(sound);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    const QByteArray count = "/Count " + QByteArray::number(pages);
    const qsizetype at = bytes.indexOf(count + " ");
    const qsizetype at2 = at >= 0 ? at : bytes.indexOf(count + "\n");
    const qsizetype header = bytes.indexOf('\n');
    if (at2 < 0 || header < 0)
        return false;
    if (disagree)
        bytes.replace(at2, count.size(), "/Count " + QByteArray::number(pages + 1));
    bytes.insert(header + 1, "% shifted\n");
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

bool WriteSound(const QString& path, int pages) {
    fixtures::PdfFixture fixture =
        fixtures::PdfFixtureOfPages(pages, stampbench::kPageWidth, stampbench::kPageHeight);
    for (int i = 0; i < pages; ++i) {
        fixtures::PdfFixturePage& page = fixture.pages[static_cast<size_t>(i)];
        page.content = stampbench::pageContent(i);
        page.text = QString("Section %1, page %2 of the generated document").arg(i / 10).arg(i);
    }
    fixture.oneFont = true;
    return fixtures::WritePdfFixture(path, fixture);
}

// The medians' inputs of one kind of run.
struct Series {
    std::vector<double> wall, cpu, peak;
    void add(const Run& run) {
        wall.push_back(run.seconds);
        cpu.push_back(run.cpuSeconds);
        peak.push_back(run.peakMiB);
    }
};

struct Figures {
    Series sound, repaired, checked;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + "/marquillo";
    const QStringList args = QCoreApplication::arguments();
    const int rounds = stampbench::roundsAsked(args);
    QTemporaryDir dir;
    // `--keep`: the inputs stay (to run the program again by hand).
    dir.setAutoRemove(!args.contains("--keep"));
    const QList<int> counts = stampbench::pageCountsAsked(args, QStringLiteral("10000,20000"));
    for (int pages : counts) {
        const QString sound = dir.filePath(QString("sound%1.pdf").arg(pages));
        if (!WriteSound(sound, pages) ||
            !WriteRepaired(sound, dir.filePath(QString("repaired%1.pdf").arg(pages)), pages,
                           false) ||
            !WriteRepaired(sound, dir.filePath(QString("checked%1.pdf").arg(pages)), pages, true)) {
            std::fprintf(stderr, "cannot make the inputs\n");
            return 1;
        }
    }
    if (!dir.autoRemove())
        std::printf("inputs in %s\n", qPrintable(dir.path()));
    // A first run makes the database, as a first start would.
    const QString home = dir.filePath("home");
    RunProgram(program, home, dir.filePath(QString("sound%1.pdf").arg(counts.value(0))),
               dir.filePath("first.pdf"));
    std::printf("pages | load | sound | repaired | checked (each: wall, processor, peak)\n");
    std::map<int, Figures> figures;
    const auto input = [&dir](const char* kind, int pages) {
        return dir.filePath(QString("%1%2.pdf").arg(QLatin1String(kind)).arg(pages));
    };
    for (int round = 0; round < rounds; ++round) {
        for (int pages : counts) {
            const double load = stampbench::loadAverage();
            const QString out = dir.filePath("out.pdf");
            const Run sound = RunProgram(program, home, input("sound", pages), out);
            const Run repaired = RunProgram(program, home, input("repaired", pages), out);
            const Run checked = RunProgram(program, home, input("checked", pages), out);
            if (sound.status != 0 || repaired.status != 0 || checked.status != 0) {
                std::fprintf(stderr, "a run failed: %d, %d, %d\n", sound.status, repaired.status,
                             checked.status);
                return 1;
            }
            std::printf("%d | %.1f", pages, load);
            for (const Run& run : {sound, repaired, checked})
                std::printf(" | %.3f s, %.3f s, %.0f MiB", run.seconds, run.cpuSeconds,
                            run.peakMiB);
            std::printf("\n");
            std::fflush(stdout);
            Figures& f = figures[pages];
            f.sound.add(sound);
            f.repaired.add(repaired);
            f.checked.add(checked);
        }
    }
    bool met = true;
    std::map<int, double> added; // the processor time the check adds
    for (const auto& [pages, f] : figures) {
        std::printf("%d pages, medians of %zu rounds:\n", pages, f.sound.wall.size());
        const std::pair<const char*, const Series*> kinds[] = {
            {"sound", &f.sound}, {"repaired", &f.repaired}, {"checked", &f.checked}};
        for (const auto& [name, series] : kinds)
            std::printf("  %-8s %.3f s, %.3f s processor, %.0f MiB\n", name,
                        stampbench::median(series->wall), stampbench::median(series->cpu),
                        stampbench::median(series->peak));
        added[pages] = stampbench::median(f.checked.cpu) - stampbench::median(f.repaired.cpu);
        if (pages == 10000) {
            met = benchtarget::AtMost("  wall time, checked / repaired",
                                      stampbench::median(f.checked.wall) /
                                          stampbench::median(f.repaired.wall),
                                      2.0) &&
                  met;
            met = benchtarget::AtMost("  processor time, checked / repaired",
                                      stampbench::median(f.checked.cpu) /
                                          stampbench::median(f.repaired.cpu),
                                      2.0) &&
                  met;
        }
    }
    if (added.count(10000) && added.count(20000) && added[10000] > 0)
        met = benchtarget::AtMost("processor time the check adds, 20,000 / 10,000 pages",
                                  added[20000] / added[10000], 2.5) &&
              met;
    return met ? 0 : 1;
}
