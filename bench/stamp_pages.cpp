// Stamping benchmark: a generated 1000-page document, every page stamped with
// its own 648 x 236-pixel picture (a 162 x 59-point stamp at 4 pixels per
// point) at the top right, written to a new file. The reference is qpdf's
// own overlay of a one-page stamp file onto every page of the same input.
//
// Prints our time (open and write, the stamps being already composed), the
// reference time, their ratio, and the output's size overhead per page.
// Targets: ratio <= 1.5 and <= 16 KiB per page.

#include "PdfFixtures.h"

#include "platform/pdf/PdfDocument.h"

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

namespace {

constexpr int kPages = 1000;
constexpr QSize kStampPixels(648, 236);
constexpr double kStampWidth = 162, kStampHeight = 59;
constexpr double kPageWidth = 612, kPageHeight = 792;

// A page of ordinary vector content (rules and boxes), a few KiB.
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

// A stamp as the application composes them: white ground, frame, text.
QImage stamp(int number) {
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

QRectF topRight() {
    return QRectF(kPageWidth - kStampWidth, 0, kStampWidth, kStampHeight);
}

bool writeInput(const QString& path) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(kPages, kPageWidth, kPageHeight);
    for (int i = 0; i < kPages; ++i)
        fixture.pages[static_cast<size_t>(i)].content = pageContent(i);
    return fixtures::WritePdfFixture(path, fixture);
}

// The one-page stamp file of the reference: a blank page of the same size
// with the stamp at the top right.
bool writeStampFile(const QString& dir, const QString& path) {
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
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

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

double referenceRun(const QString& in, const QString& stampFile, const QString& out) {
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

double kibPerPage(const QString& out, const QString& in) {
    return (QFileInfo(out).size() - QFileInfo(in).size()) / 1024.0 / kPages;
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
    std::printf("ratio: %.2f (target <= 1.5)\n", ratio);
    std::printf("size overhead: %.2f KiB per page (target <= 16; qpdf overlay: %.2f)\n", overhead,
                kibPerPage(theirs, in));
    return ratio <= 1.5 && overhead <= 16 ? 0 : 2;
}
