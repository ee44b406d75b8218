// The second reader's check where the readers disagree, in the command-line
// run `marquillo in.pdf --t --d out.pdf`: a generated document of 10,000 and
// 20,000 pages, each with its own line of text, made to need repair (its
// cross-reference offsets shifted by a line inserted after the header) and
// to be read otherwise by the two readers (its page tree's /Count says one
// page more than it lists), so that every page's words are compared; beside
// the run on the same document sound, which is not checked. Each run's wall
// time, processor time (its own and that of the readers it waited for) and
// peak memory are printed, as medians of several rounds. Targets: at 10,000
// pages the checked run takes at most twice the sound run's wall and
// processor time (the check costs at most the run's own time); and the
// check's cost grows linearly: what it adds at 20,000 pages is at most 2.5
// times what it adds at 10,000.
//
//     bench_page_check [--pages 10000,20000] [--rounds 3]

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

// VmHWM of process `pid` in KiB (0 once it has ended).
double HighWaterKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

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
        peakKiB = std::max(peakKiB, HighWaterKiB(process.processId()));
    run.seconds = timer.elapsed() / 1000.0;
    run.cpuSeconds = stampbench::cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    run.peakMiB = peakKiB / 1024.0;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// `sound` made to need repair and to be read otherwise by the two readers:
// a line after the header shifts every offset of the cross-reference
// table, and the root's /Count says a page more.
bool WriteDisagreeing(const QString& sound, const QString& path, int pages) {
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    std::vector<double> soundWall, soundCpu, checkedWall, checkedCpu, soundPeak, checkedPeak;
};

QList<int> PageCounts(const QStringList& args) {
    const qsizetype at = args.indexOf("--pages");
    QList<int> counts;
    const QString list = at > 0 && at + 1 < args.size() ? args[at + 1] : QString("10000,20000");
    for (const QString& n : list.split(',', Qt::SkipEmptyParts))
        counts << n.toInt();
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + "/marquillo";
    const QStringList args = QCoreApplication::arguments();
    const qsizetype roundsAt = args.indexOf("--rounds");
    const int rounds = roundsAt > 0 && roundsAt + 1 < args.size() ? args[roundsAt + 1].toInt() : 3;
    QTemporaryDir dir;
    const QList<int> counts = PageCounts(args);
    for (int pages : counts) {
        const QString sound = dir.filePath(QString("sound%1.pdf").arg(pages));
        if (!WriteSound(sound, pages) ||
            !WriteDisagreeing(sound, dir.filePath(QString("checked%1.pdf").arg(pages)), pages)) {
            std::fprintf(stderr, "cannot make the inputs\n");
            return 1;
        }
    }
    // A first run makes the database, as a first start would.
    const QString home = dir.filePath("home");
    RunProgram(program, home, dir.filePath(QString("sound%1.pdf").arg(counts.value(0))),
               dir.filePath("first.pdf"));
    std::printf("pages | load | sound: wall, cpu, peak | checked: wall, cpu, peak, status\n");
    std::map<int, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (int pages : counts) {
            const double load = stampbench::loadAverage();
            const Run sound =
                RunProgram(program, home, dir.filePath(QString("sound%1.pdf").arg(pages)),
                           dir.filePath("out.pdf"));
            const Run checked =
                RunProgram(program, home, dir.filePath(QString("checked%1.pdf").arg(pages)),
                           dir.filePath("out.pdf"));
            if (sound.status != 0 || checked.status != 0) {
                std::fprintf(stderr, "a run failed: %d, %d\n", sound.status, checked.status);
                return 1;
            }
            std::printf("%d | %.1f | %.3f s, %.3f s, %.0f MiB | %.3f s, %.3f s, %.0f MiB, %d\n",
                        pages, load, sound.seconds, sound.cpuSeconds, sound.peakMiB,
                        checked.seconds, checked.cpuSeconds, checked.peakMiB, checked.status);
            std::fflush(stdout);
            Figures& f = figures[pages];
            f.soundWall.push_back(sound.seconds);
            f.soundCpu.push_back(sound.cpuSeconds);
            f.soundPeak.push_back(sound.peakMiB);
            f.checkedWall.push_back(checked.seconds);
            f.checkedCpu.push_back(checked.cpuSeconds);
            f.checkedPeak.push_back(checked.peakMiB);
        }
    }
    bool met = true;
    std::map<int, double> added; // the check's median processor time
    for (const auto& [pages, f] : figures) {
        std::printf("%d pages, medians of %zu rounds: sound %.3f s (%.3f s cpu, %.0f MiB), "
                    "checked %.3f s (%.3f s cpu, %.0f MiB)\n",
                    pages, f.soundWall.size(), Median(f.soundWall), Median(f.soundCpu),
                    Median(f.soundPeak), Median(f.checkedWall), Median(f.checkedCpu),
                    Median(f.checkedPeak));
        added[pages] = Median(f.checkedCpu) - Median(f.soundCpu);
        if (pages == 10000) {
            met = benchtarget::AtMost("  wall time, checked / sound",
                                      Median(f.checkedWall) / Median(f.soundWall), 2.0) &&
                  met;
            met = benchtarget::AtMost("  processor time, checked / sound",
                                      Median(f.checkedCpu) / Median(f.soundCpu), 2.0) &&
                  met;
        }
    }
    if (added.count(10000) && added.count(20000) && added[10000] > 0)
        met = benchtarget::AtMost("processor time the check adds, 20,000 / 10,000 pages",
                                  added[20000] / added[10000], 2.5) &&
              met;
    return met ? 0 : 1;
}
