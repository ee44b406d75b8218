// The merge-and-index run of the document list over 100 generated 10-page
// documents (text in an embedded font and a picture on every page), listed
// in hidden working windows: stamping page 1 of each, the merged document
// with its outline, the text documents list, no pauses; timed from the
// index window's Save to the files written. The reference, in the same run,
// is `qpdf --empty --pages <the 100 files> -- out.pdf`. Also the same run
// with every page stamped and page numbers on, and the peak resident memory.

#include "DocListBench.h"
#include "Target.h"
#include "core/App.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/wTheDocList.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "windowkit/BatchTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kDocuments = 100;
constexpr int kPages = 10;
constexpr double kTargetRatio = 1.3;
constexpr double kTargetMiB = 400;

// A document of text and a photo-like picture on every page.
bool WriteDocument(const QString& path, int number) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QImage picture(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x + number) % 256, (y * 3) % 256, (x * y) % 256));
    QFont font("DejaVu Sans");
    font.setPointSize(11);
    painter.setFont(font);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(60, 80 + line * 16,
                             QString("Document %1, page %2, line %3: the parties agree.")
                                 .arg(number)
                                 .arg(page + 1)
                                 .arg(line + 1));
        painter.drawImage(QRect(60, 740, 160, 100), picture);
    }
    return painter.end();
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Reference(const QStringList& files, const QString& out) {
    QElapsedTimer clock;
    clock.start();
    QProcess qpdf;
    qpdf.start("qpdf", QStringList{"--empty", "--pages"} + files + QStringList{"--", out});
    if (!qpdf.waitForFinished(600000) || qpdf.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

struct Outcome {
    double listed = 0;
    double run = 0;
    bool ok = false;
};

Outcome RunIndex(const QStringList& files, const QString& folder, bool everyPage) {
    Outcome outcome;
    wTheDocList list(CurrentApp(), CurrentApp());
    QElapsedTimer clock;
    clock.start();
    list.AddFiles(files);
    outcome.listed = clock.nsecsElapsed() / 1e9;
    ::DocLB& rows = *list.DocLB();
    IndexChoices choices;
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.item(row, ::DocLB::Page1)->setCheckState(everyPage ? Qt::Unchecked : Qt::Checked);
        choices.rows.push_back(
            {QString::number(row + 1), "", "", QFileInfo(files[row]).completeBaseName()});
    }
    choices.generateDoc = true;
    choices.txt = true;
    choices.numberPages = everyPage;
    clock.restart();
    list.IndexDoc(folder, "Case.pdf", choices);
    outcome.run = clock.nsecsElapsed() / 1e9;
    outcome.ok = rows.rowCount() == kDocuments &&
                 QFileInfo(QDir(folder).filePath("Case.pdf")).size() > 0 &&
                 QFileInfo::exists(QDir(folder).filePath("Document note - Case.txt"));
    list.RemoveAllDoc();
    // The closed working windows go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    App app(argc, argv);
    if (app.TabPosition.isEmpty())
        app.TabPositionInit();
    app.Pref_SoundsOn = false;
    BatchTiming::SetPausesTaken(false);
    bench::SetUpPreset(app);

    QStringList files;
    for (int i = 0; i < kDocuments; ++i) {
        files << dir.filePath(QString("Exhibit %1.pdf").arg(i + 1, 3, 10, QChar('0')));
        if (!WriteDocument(files.back(), i)) {
            std::fprintf(stderr, "cannot make the input\n");
            return 2;
        }
    }
    std::printf("%d documents of %d pages: listed | index run | qpdf --empty --pages | ratio\n",
                kDocuments, kPages);
    bool met = true;
    // Round 0 warms the caches (fonts, the stamp's first composition) and is
    // shown but not held to the target.
    for (int round = 0; round < 4; ++round) {
        const QString folder = dir.filePath(QString("out%1").arg(round));
        QDir().mkpath(folder);
        const Outcome ours = RunIndex(files, folder, false);
        const double reference = Reference(files, dir.filePath(QString("ref%1.pdf").arg(round)));
        if (!ours.ok || reference <= 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        const double ratio = ours.run / reference;
        if (round > 0)
            met = met && ratio <= kTargetRatio;
        std::printf("page 1 stamped%s: %.3f s | %.3f s | %.3f s | %.2f\n",
                    round == 0 ? " (warm-up)" : "", ours.listed, ours.run, reference, ratio);
    }
    const double peak = PeakMiB();
    std::printf("ratio of rounds 1-3: %s (target <= %.1f)\n", met ? "met" : "missed", kTargetRatio);
    const bool small = benchtarget::AtMost("peak resident memory", peak, kTargetMiB, " MiB");
    const QString folder = dir.filePath("every");
    QDir().mkpath(folder);
    const Outcome every = RunIndex(files, folder, true);
    const double reference = Reference(files, dir.filePath("ref-every.pdf"));
    std::printf("every page stamped, page numbers: %.3f s | %.3f s | %.3f s | %.2f\n", every.listed,
                every.run, reference, every.run / reference);
    std::printf("peak resident memory with every page stamped: %.0f MiB\n", PeakMiB());
    return met && every.ok && small ? 0 : 1;
}
