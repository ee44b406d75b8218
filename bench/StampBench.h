#pragma once

// What the stamping benchmarks share: the generated 1000-page input, the
// stamp pictures, the one-page stamp file of the reference and the
// reference run itself (`qpdf --overlay stamp.pdf --repeat=1 --`).

#include "PdfFixtures.h"

#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace stampbench {

using namespace platform;

constexpr int kPages = 1000;
constexpr QSize kStampPixels(648, 236);
constexpr double kStampWidth = 162, kStampHeight = 59;
constexpr double kPageWidth = 612, kPageHeight = 792;

// A page of ordinary vector content (rules and boxes), a few KiB.
inline QString pageContent(int page) {
    QString ops = "0.2 0.2 0.2 RG 0.5 w\n";
    for (int line = 0; line < 60; ++line) {
        const int y = 60 + line * 11;
        const int length = 300 + (line * 37 + page * 13) % 200;
        ops += QString("72 %1 m %2 %1 l S\n").arg(y).arg(72 + length);
    }
    ops += QString("0.8 0.9 1 rg 72 700 %1 40 re f\n").arg(200 + page % 250);
    return ops;
}

// A stamp as the application composes them: white ground, frame, text.
inline QImage stamp(int number) {
    QImage image(kStampPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 0, image.width(), 8, QColor(180, 0, 0));
    painter.fillRect(0, image.height() - 8, image.width(), 8, QColor(180, 0, 0));
    painter.fillRect(0, 0, 8, image.height(), QColor(180, 0, 0));
    painter.fillRect(image.width() - 8, 0, 8, image.height(), QColor(180, 0, 0));
    QFont font("DejaVu Sans");
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(180, 0, 0));
    painter.drawText(QRect(0, 10, image.width(), 120), Qt::AlignCenter,
                     QString("EXHIBIT %1").arg(number));
    font.setPixelSize(44);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 120, image.width(), 100), Qt::AlignCenter, "17/12/2026 Case 42-A");
    return image;
}

inline QRectF topRight() {
    return QRectF(kPageWidth - kStampWidth, 0, kStampWidth, kStampHeight);
}

inline bool writeInput(const QString& path, int pages = kPages) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(pages, kPageWidth, kPageHeight);
    for (int i = 0; i < pages; ++i)
        fixture.pages[static_cast<size_t>(i)].content = pageContent(i);
    return fixtures::WritePdfFixture(path, fixture);
}

// The one-page stamp file of the reference: a blank page of the same size
// with the stamp at the top right.
inline bool writeStampFile(const QString& dir, const QString& path) {
    const QString blank = dir + "/blank.pdf";
    if (!fixtures::WritePdfFixture(blank, fixtures::PdfFixtureOfPages(1, kPageWidth, kPageHeight)))
        return false;
    PdfOpenResult opened = PdfDocument::open(blank);
    if (!opened.ok())
        return false;
    PdfPagePictures pictures(1);
    pictures[0].push_back({stamp(0), topRight(), PdfPictureMask::WhiteTransparent});
    return opened.document->write(path, pictures).ok;
}

// Processor time (user and system) of this process or of its waited-for
// children, in seconds.
// The median of a series of figures; 0 for none.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

inline double referenceRun(const QString& in, const QString& stampFile, const QString& out) {
    QElapsedTimer timer;
    timer.start();
    QProcess qpdf;
    qpdf.start("qpdf", {"--overlay", stampFile, "--repeat=1", "--", in, out});
    if (!qpdf.waitForFinished(600000) || qpdf.exitCode() != 0) {
        std::fprintf(stderr, "qpdf --overlay failed: %s\n",
                     qpdf.readAllStandardError().constData());
        return -1;
    }
    return timer.elapsed() / 1000.0;
}

inline double kibPerPage(const QString& out, const QString& in, int pages = kPages) {
    return (QFileInfo(out).size() - QFileInfo(in).size()) / 1024.0 / pages;
}

// The machine's load average over the last minute, as /proc/loadavg says.
inline double loadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// VmHWM of process `pid` in KiB (0 once it has ended).
inline double highWaterKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The page counts given as `--pages N,M`, else `defaults`.
inline QList<int> pageCountsAsked(const QStringList& args, const QString& defaults) {
    const qsizetype at = args.indexOf("--pages");
    const QString list = at > 0 && at + 1 < args.size() ? args[at + 1] : defaults;
    QList<int> counts;
    for (const QString& n : list.split(',', Qt::SkipEmptyParts))
        counts << n.toInt();
    return counts;
}

// The rounds given as `--rounds N`, else 3.
inline int roundsAsked(const QStringList& args) {
    const qsizetype at = args.indexOf("--rounds");
    return at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 3;
}

// The folder for a run's files: in memory (/dev/shm) when there is one,
// unless the first argument is "disk", so that both sides are measured on
// their work (our writer syncs every file before its rename, qpdf does not).
inline std::unique_ptr<QTemporaryDir> outputFolder(int argc, char** argv, const char* name) {
    const bool onDisk = argc > 1 && QByteArray(argv[1]) == "disk";
    const bool inMemory = !onDisk && QFileInfo(QStringLiteral("/dev/shm")).isDir();
    const QString pattern = QStringLiteral("/%1-XXXXXX").arg(name);
    std::printf("files in %s\n", inMemory ? "memory (/dev/shm)" : "the temporary folder on disk");
    return std::make_unique<QTemporaryDir>(
        (inMemory ? QStringLiteral("/dev/shm") : QDir::tempPath()) + pattern);
}

// The folder `name` in `dir`, made.
inline QString freshFolder(const QTemporaryDir& dir, const char* name) {
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    return folder;
}

} // namespace stampbench
