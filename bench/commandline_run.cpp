// The command-line run end to end: `marquillo in.pdf --t --d out.pdf` on
// generated documents of 1000 and 10,000 pages (start-up, stamping every page
// from the current preset, writing), against `qpdf --overlay stamp.pdf
// --repeat=1 --` on the same file, the two interleaved, in several rounds.
// Each run's own peak memory and processor time are read from its exit
// (VmHWM while it runs, wait4), the bytes the stamps add per page from the files, and the
// machine's load is printed beside them. Targets, at 10,000 pages and more,
// on the medians of the rounds: wall time <= 1.0 of qpdf's, processor time
// <= 2.5 of qpdf's. The bytes added per page are printed, not held to a
// target: they are those of what each page draws.
//
//     bench_commandline_run [--pages 1000,10000] [--rounds 3] [--keep DIR]

#include "StampBench.h"
#include "Target.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <iterator>
#include <map>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // processor time, user and system
    double peakMiB = 0;    // the process's own maximum resident size
};

// Runs `program` with `args` and `env` and waits for it; its own figures.
Run RunChild(const QString& program, const QStringList& args, const QStringList& env) {
    std::vector<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString& a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envBytes;
    for (const QString& e : env)
        envBytes.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return run;
    int status = 0;
    rusage usage{};
    // The child's own high-water mark, read while it runs: the one wait4
    // reports starts from this process's size at the spawn (Linux keeps the
    // larger of the two across exec), which the generated inputs make large.
    double peakKiB = 0;
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        peakKiB = std::max(peakKiB, stampbench::highWaterKiB(pid));
        usleep(2000);
    }
    if (done != pid)
        return run;
    run.seconds = timer.elapsed() / 1000.0;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    run.peakMiB = peakKiB / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The program on `in`, in a data folder of its own.
Run RunProgram(const QString& program, const QString& home, const QString& in, const QString& out) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    QDir().mkpath(home + "/data");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return RunChild(program, {in, "--t", "--d", out}, env.toStringList());
}

Run RunReference(const QString& in, const QString& stampFile, const QString& out) {
    return RunChild("qpdf", {"--overlay", stampFile, "--repeat=1", "--", in, out},
                    QProcessEnvironment::systemEnvironment().toStringList());
}

// One run of the program on `in`, with the time at which each line of its
// run log reached stderr: where the time of a run goes, phase by phase.
void PrintPhases(const QString& program, const QString& home, const QString& in,
                 const QString& out) {
    struct Phase {
        const char* line; // the first log line that ends the phase
        const char* name;
    };
    static const Phase kPhases[] = {
        {"Corvelle : App Opening", "process start, libraries, Qt"},
        {"Corvelle : AppInit Done", "database (key derivation), preferences, presets"},
        {"Corvelle : mOpenADoc Opening", "password check: the input opened"},
        {"numbers taken", "document window, numbers taken"},
        {"Stamping done", "first page stamped"},
        {"Duplicate Stamps done", "every following page stamped"},
        {"Saving doc done", "written"},
        {"Corvelle : closing", "run log stored, windows closed"},
        {"Quit after treating CommandLine", "presets and preferences saved"},
    };
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    std::vector<double> at(std::size(kPhases), -1);
    size_t next = 0;
    QByteArray pending;
    timer.start();
    process.start(program, {in, "--t", "--d", out});
    const auto readLines = [&] {
        pending += process.readAllStandardError();
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (next < std::size(kPhases) && line.contains(kPhases[next].line))
                at[next++] = timer.elapsed() / 1000.0;
        }
    };
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        readLines();
    }
    readLines();
    const double exited = timer.elapsed() / 1000.0;
    std::printf("phases of one run (load %.1f):\n", stampbench::loadAverage());
    double last = 0;
    for (size_t k = 0; k < std::size(kPhases); ++k) {
        if (at[k] < 0)
            continue;
        std::printf("  %6.3f s  +%.3f s  %s\n", at[k], at[k] - last, kPhases[k].name);
        last = at[k];
    }
    std::printf("  %6.3f s  +%.3f s  exit\n", exited, exited - last);
}

// The ratios and sizes of one page count over the rounds.
struct Rounds {
    std::vector<double> wall, cpu, kib;
};

bool PrintTargets(int pages, const Rounds& r) {
    std::printf("%d pages, medians of %zu rounds:\n", pages, r.wall.size());
    const bool wall =
        benchtarget::AtMost("  wall time, ours / qpdf", stampbench::median(r.wall), 1.0);
    const bool cpu =
        benchtarget::AtMost("  processor time, ours / qpdf", stampbench::median(r.cpu), 2.5);
    // The bytes are those of what is drawn (the seal's band of each page):
    // shown, not held to a target.
    std::printf("  added per page: %.2f KiB\n", stampbench::median(r.kib));
    return wall && cpu;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + "/marquillo";
    // `--keep DIR`: the inputs, the data folder and the outputs go to DIR and
    // stay there (to run the program again by hand, under a profiler).
    const QStringList args = QCoreApplication::arguments();
    const qsizetype keep = args.indexOf("--keep");
    const int rounds = stampbench::roundsAsked(args);
    QTemporaryDir temporary;
    const QString dir = keep > 0 && keep + 1 < args.size() ? args[keep + 1] : temporary.path();
    QDir().mkpath(dir);
    const QList<int> counts = stampbench::pageCountsAsked(args, QStringLiteral("1000,10000"));
    const QString stampFile = dir + "/stamp.pdf";
    if (!stampbench::writeStampFile(dir, stampFile)) {
        std::fprintf(stderr, "cannot make the stamp file\n");
        return 1;
    }
    for (int pages : counts) {
        if (!stampbench::writeInput(dir + QString("/in%1.pdf").arg(pages), pages)) {
            std::fprintf(stderr, "cannot make the input\n");
            return 1;
        }
    }
    // A first run makes the database and imports the presets, as a first
    // start would; the measured runs are the ordinary ones after it.
    const QString home = dir + "/home";
    if (!RunProgram(program, home, dir + QString("/in%1.pdf").arg(counts.value(0)),
                    dir + "/first.pdf")
             .ok) {
        std::fprintf(stderr, "the first run failed\n");
        return 1;
    }
    std::printf("pages | load | marquillo --t --d | qpdf --overlay | ratio | peak ours, qpdf | "
                "KiB/page | processor time ours, qpdf | ratio\n");
    std::map<int, Rounds> figures;
    for (int round = 0; round < rounds; ++round) {
        for (int pages : counts) {
            const QString in = dir + QString("/in%1.pdf").arg(pages);
            const QString ours = dir + QString("/ours%1.pdf").arg(pages);
            const double load = stampbench::loadAverage();
            const Run run = RunProgram(program, home, in, ours);
            const Run reference =
                RunReference(in, stampFile, dir + QString("/ref%1.pdf").arg(pages));
            if (!run.ok || !reference.ok) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
            const double kib = stampbench::kibPerPage(ours, in, pages);
            std::printf("%d | %.1f | %.3f s | %.3f s | %.2f | %.0f, %.0f MiB | %.2f | %.2f s, "
                        "%.2f s | %.2f\n",
                        pages, load, run.seconds, reference.seconds,
                        run.seconds / reference.seconds, run.peakMiB, reference.peakMiB, kib,
                        run.cpuSeconds, reference.cpuSeconds,
                        run.cpuSeconds / reference.cpuSeconds);
            Rounds& r = figures[pages];
            r.wall.push_back(run.seconds / reference.seconds);
            r.cpu.push_back(run.cpuSeconds / reference.cpuSeconds);
            r.kib.push_back(kib);
            std::fflush(stdout);
        }
    }
    for (int pages : counts)
        PrintPhases(program, home, dir + QString("/in%1.pdf").arg(pages),
                    dir + QString("/phases%1.pdf").arg(pages));
    bool met = true;
    for (const auto& [pages, r] : figures) {
        if (pages >= 10000)
            met = PrintTargets(pages, r) && met;
    }
    return met ? 0 : 2;
}
