// Save benchmark: the save job (DocumentSave) on a generated 1000-page
// document with an outline entry per page and page labels, every page
// stamped with its own picture (white ground see-through, as composed stamps
// are), against `qpdf --overlay stamp.pdf --repeat=1 --` on the same input in
// the same run.
//
// Prints the time of opening the document model and saving it, the save
// alone, the reference, and the ratio of the first to the reference.
// Target: ratio <= 1.5.

#include "PdfOutlineFixtures.h"
#include "StampBench.h"
#include "Target.h"

#include "document/DocumentModel.h"
#include "document/DocumentSave.h"
#include "model/CustomPic.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

using namespace stampbench;

namespace {

bool writeRichInput(const QString& path) {
    if (!writeInput(path))
        return false;
    std::vector<fixtures::PdfFixtureOutlineEntry> outline;
    for (int i = 0; i < kPages; ++i)
        outline.emplace_back(QString("Exhibit %1").arg(i + 1), i);
    return fixtures::AddPdfFixtureOutline(path, outline);
}

// A composed stamp: its white ground transparent.
QImage seeThrough(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage ground = picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor);
    image.setAlphaChannel(ground.convertToFormat(QImage::Format_Grayscale8));
    return image;
}

struct Timings {
    double openAndSave = -1;
    double save = -1;
};

Timings saveRun(const QString& in, const QString& out, const std::vector<QImage>& stamps) {
    Timings t;
    QElapsedTimer timer;
    timer.start();
    DocumentOpenResult opened = DocumentModel::open(in, QString());
    if (!opened.ok) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.message));
        return t;
    }
    DocumentModel& model = *opened.model;
    for (int i = 0; i < kPages; ++i) {
        auto pic = std::make_shared<CustomPic>(kStampPixels.width(), kStampPixels.height());
        pic->Picture = stamps[static_cast<size_t>(i)];
        pic->TheRect = topRight();
        model.addStamp(i, pic);
    }
    QElapsedTimer saveTimer;
    saveTimer.start();
    const DocumentSaveResult result = DocumentSave(model, out).run();
    t.save = saveTimer.elapsed() / 1000.0;
    t.openAndSave = timer.elapsed() / 1000.0;
    if (!result.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(result.message));
        t.openAndSave = t.save = -1;
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), ours = dir.filePath("ours.pdf");
    const QString stampFile = dir.filePath("stamp.pdf"), theirs = dir.filePath("theirs.pdf");
    if (!writeRichInput(in) || !writeStampFile(dir.path(), stampFile)) {
        std::fprintf(stderr, "cannot make the input files\n");
        return 1;
    }
    std::vector<QImage> stamps;
    for (int i = 0; i < kPages; ++i)
        stamps.push_back(seeThrough(stamp(i + 1)));

    const double childCpu = cpuSeconds(RUSAGE_CHILDREN);
    const double reference = referenceRun(in, stampFile, theirs);
    const double referenceCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpu;
    const double selfCpu = cpuSeconds(RUSAGE_SELF);
    const Timings our = saveRun(in, ours, stamps);
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - selfCpu;
    if (our.openAndSave < 0 || reference < 0)
        return 1;
    const double ratio = our.openAndSave / reference;
    std::printf("input: %d pages with an outline entry each, %.1f KiB\n", kPages,
                QFileInfo(in).size() / 1024.0);
    std::printf("open + save job (%d distinct stamps): %.3f s (save alone %.3f s; processor "
                "time %.3f s, %d threads)\n",
                kPages, our.openAndSave, our.save, ourCpu, QThread::idealThreadCount());
    std::printf("qpdf --overlay --repeat=1 (one stamp): %.3f s (processor time %.3f s)\n",
                reference, referenceCpu);
    std::printf("output: %.1f KiB (qpdf overlay: %.1f KiB)\n", QFileInfo(ours).size() / 1024.0,
                QFileInfo(theirs).size() / 1024.0);
    return benchtarget::AtMost("ratio", ratio, 1.5) ? 0 : 2;
}
