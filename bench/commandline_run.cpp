// The command-line run end to end: `marquillo in.pdf --t --d out.pdf` on the
// generated 1000-page document (start-up, stamping every page from the
// current preset, writing), against `qpdf --overlay stamp.pdf --repeat=1 --`
// on the same file, in the same run. Also the run's peak memory and the bytes
// the stamps add per page.

#include "StampBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // processor time, user and system
    double peakMiB = 0;
};

// Runs the program on `in` in a data folder of its own.
Run RunProgram(const QString& program, const QString& home, const QString& in, const QString& out) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    QDir().mkpath(home + "/data");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    process.setProcessEnvironment(env);
    const double cpuBefore = stampbench::cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {in, "--t", "--d", out});
    Run run;
    if (!process.waitForFinished(600000)) {
        process.kill();
        return run;
    }
    run.seconds = timer.elapsed() / 1000.0;
    run.cpuSeconds = stampbench::cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    run.peakMiB = usage.ru_maxrss / 1024.0; // the largest child so far
    return run;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + "/marquillo";
    // `--keep DIR`: the input, the data folder and the outputs go to DIR and
    // stay there (to run the program again by hand, under a profiler).
    const QStringList args = QCoreApplication::arguments();
    const qsizetype keep = args.indexOf("--keep");
    QTemporaryDir temporary;
    struct Folder {
        QString path;
        QString filePath(const QString& name) const { return path + "/" + name; }
    } dir{keep > 0 && keep + 1 < args.size() ? args[keep + 1] : temporary.path()};
    QDir().mkpath(dir.path);
    const QString in = dir.filePath("in.pdf");
    const QString stampFile = dir.filePath("stamp.pdf");
    if (!stampbench::writeInput(in) || !stampbench::writeStampFile(dir.path, stampFile)) {
        std::fprintf(stderr, "cannot make the input\n");
        return 1;
    }
    // A first run makes the database and imports the presets, as a first
    // start would; the measured runs are the ordinary ones after it.
    const QString home = dir.filePath("home");
    if (!RunProgram(program, home, in, dir.filePath("first.pdf")).ok) {
        std::fprintf(stderr, "the first run failed\n");
        return 1;
    }
    std::printf("%d pages: marquillo --t --d | qpdf --overlay | ratio | peak | KiB/page | "
                "processor time: ours, qpdf\n",
                stampbench::kPages);
    for (int round = 0; round < 3; ++round) {
        const QString ours = dir.filePath(QString("ours%1.pdf").arg(round));
        const Run run = RunProgram(program, home, in, ours);
        const double qpdfCpuBefore = stampbench::cpuSeconds(RUSAGE_CHILDREN);
        const double reference =
            stampbench::referenceRun(in, stampFile, dir.filePath(QString("ref%1.pdf").arg(round)));
        const double qpdfCpu = stampbench::cpuSeconds(RUSAGE_CHILDREN) - qpdfCpuBefore;
        if (!run.ok || reference <= 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        std::printf("%.3f s | %.3f s | %.2f | %.0f MiB | %.1f | %.2f s, %.2f s\n", run.seconds,
                    reference, run.seconds / reference, run.peakMiB,
                    stampbench::kibPerPage(ours, in), run.cpuSeconds, qpdfCpu);
    }
    return 0;
}
