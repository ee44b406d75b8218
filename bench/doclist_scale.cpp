// The document list's Stamp and its Merge and index at the size of a law
// office's bundle: 50, 200 and 500 generated documents of 1 to 19 pages
// (about 10 on average), each listed in its hidden working window, every row
// stamped "Per page" (a number a page), as the window's default row does.
// Each size gets a list of its own, shown as the user sees it: Stamp, then
// the list emptied and filled again, then Merge and index with the merged
// document, its outline and the text documents list, no pauses. Printed per
// size: the pages, each run's time and its time per page; the target is
// that the time per page stays about the same whatever the size (the
// largest size's within twice the smallest's).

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
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kTargetGrowth = 2.0;

int PagesOf(int document) {
    return 1 + (document * 7) % 19;
}

// A document of a few lines of text on every page.
bool WriteDocument(const QString& path, int number) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font("DejaVu Sans");
    font.setPointSize(11);
    painter.setFont(font);
    for (int page = 0; page < PagesOf(number); ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 8; ++line)
            painter.drawText(
                60, 80 + line * 16,
                QString("Document %1, page %2, line %3.").arg(number).arg(page + 1).arg(line + 1));
    }
    return painter.end();
}

qint64 Counter() {
    return StampyModule_Shared::TheCurrentStamp->Counter;
}

// A list of `files`, shown, every row "Per page".
void Fill(wTheDocList& list, const QStringList& files) {
    list.AddFiles(files);
    ::DocLB& rows = *list.DocLB();
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.item(row, ::DocLB::PerPage)->setCheckState(Qt::Checked);
}

void Empty(wTheDocList& list) {
    list.RemoveAllDoc();
    // The closed working windows go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Figures {
    int pages = 0;
    double stamp = 0;
    double index = 0;
    bool ok = false;
};

Figures Measure(const QStringList& files, const QString& folder) {
    Figures figures;
    for (int i = 0; i < files.size(); ++i)
        figures.pages += PagesOf(i);
    wTheDocList list(CurrentApp(), CurrentApp());
    list.show();
    Fill(list, files);
    const qint64 before = Counter();
    QElapsedTimer clock;
    clock.start();
    list.BStampAction();
    figures.stamp = clock.nsecsElapsed() / 1e9;
    const bool stamped = Counter() == before + figures.pages;
    Empty(list);

    Fill(list, files);
    IndexChoices choices;
    for (int row = 0; row < files.size(); ++row)
        choices.rows.push_back(
            {QString::number(row + 1), "", "", QFileInfo(files[row]).completeBaseName()});
    choices.generateDoc = true;
    choices.txt = true;
    const qint64 start = Counter();
    clock.restart();
    list.IndexDoc(folder, "Case.pdf", choices);
    figures.index = clock.nsecsElapsed() / 1e9;
    figures.ok = stamped && Counter() == start + figures.pages &&
                 QFileInfo(QDir(folder).filePath("Case.pdf")).size() > 0 &&
                 QFileInfo::exists(QDir(folder).filePath("Document note - Case.txt"));
    Empty(list);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {50, 200, 500};
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    int app_argc = 1;
    App app(app_argc, argv);
    if (app.TabPosition.isEmpty())
        app.TabPositionInit();
    app.Pref_SoundsOn = false;
    BatchTiming::SetPausesTaken(false);
    bench::SetUpPreset(app);

    const int most = *std::max_element(sizes.begin(), sizes.end());
    QStringList files;
    for (int i = 0; i < most; ++i) {
        files << dir.filePath(QString("Exhibit %1.pdf").arg(i + 1, 3, 10, QChar('0')));
        if (!WriteDocument(files.back(), i)) {
            std::fprintf(stderr, "cannot make the input\n");
            return 2;
        }
    }
    std::printf("documents | pages | Stamp | per page | Merge and index | per page\n");
    std::vector<double> stampPerPage, indexPerPage;
    for (const int size : sizes) {
        const QString folder = dir.filePath(QString("out%1").arg(size));
        QDir().mkpath(folder);
        const Figures figures = Measure(files.mid(0, size), folder);
        if (!figures.ok) {
            std::fprintf(stderr, "the run over %d documents failed\n", size);
            return 1;
        }
        const double stampPage = figures.stamp / figures.pages * 1000;
        const double indexPage = figures.index / figures.pages * 1000;
        stampPerPage.push_back(stampPage);
        indexPerPage.push_back(indexPage);
        std::printf("%d | %d | %.3f s | %.3f ms | %.3f s | %.3f ms\n", size, figures.pages,
                    figures.stamp, stampPage, figures.index, indexPage);
    }
    if (sizes.size() < 2)
        return 0;
    const bool stamp =
        benchtarget::AtMost("Stamp, time per page at the largest size / smallest",
                            stampPerPage.back() / stampPerPage.front(), kTargetGrowth);
    const bool index =
        benchtarget::AtMost("Merge and index, time per page at the largest size / smallest",
                            indexPerPage.back() / indexPerPage.front(), kTargetGrowth);
    return stamp && index ? 0 : 1;
}
