// Opening a generated 1000-page document in the page view: the time from
// opening the file to its first page painted on the canvas. The document is
// written before the clock starts; "opened" is the document model, "shown"
// the view set up with its first page rendered, "painted" the canvas's first
// paint. Target: painted within 0.5 s; exits non-zero when it misses it.
// With "crop", every page carries a crop box 36 points inside its media box
// (the page shown is the crop box, which poppler renders from a copy of the
// file made at opening).
//
//     bench_pageview_first_paint [pages] [crop]     (default 1000, no crop box)

#include "Target.h"
#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"

#include "PdfFixtures.h"
#include "StampBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kTargetSeconds = 0.5;

// Pages of ordinary vector content: a fill and a few hundred lines.
QString PageContent() {
    QString ops = QStringLiteral("0.2 0.2 0.5 RG 0.5 w ");
    for (int i = 0; i < 300; ++i)
        ops += QStringLiteral("%1 %2 m %3 %4 l S ")
                   .arg(40 + i % 50)
                   .arg(60 + i * 2)
                   .arg(400 + i % 120)
                   .arg(62 + i * 2);
    return ops;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QString(argv[1]).toInt() : 1000;
    const bool cropped = argc > 2 && QString(argv[2]) == QLatin1String("crop");
    QTemporaryDir dir;
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(pages, 612, 792);
    for (auto& page : fixture.pages) {
        page.fill = QColor(0xF4F4F0);
        page.content = PageContent();
        if (cropped)
            page.cropBox = fixtures::PdfFixtureBox{36, 36, 576, 756};
    }
    const QString path = dir.filePath("big.pdf");
    if (!fixtures::WritePdfFixture(path, fixture))
        return 2;
    ProgramState state;
    QWidget window;
    window.resize(CCVavUdo::kDesignSize);

    QElapsedTimer clock;
    clock.start();
    DocumentOpenResult opened = DocumentModel::open(path, QString());
    if (!opened.ok) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(opened.message));
        return 2;
    }
    const double openedAt = clock.nsecsElapsed() / 1e9;
    auto* view = new CCVavUdo(state, &window);
    view->setDocument(opened.model.get());
    view->MacInitCC();
    view->HandleViewMenu(0);
    if (view->WinDisplayCanvas1->pageState() != WinDisplayCanvas::PageState::Rendered) {
        QEventLoop loop;
        QObject::connect(view, &CCVavUdo::pageShown, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double shownAt = clock.nsecsElapsed() / 1e9;
    window.show();
    view->WinDisplayCanvas1->repaint(); // the first paint, now
    const double paintedAt = clock.nsecsElapsed() / 1e9;

    std::printf("pages %d%s: opened %.3f s, shown %.3f s, load average %.1f\n", pages,
                cropped ? " with crop boxes" : "", openedAt, shownAt, stampbench::loadAverage());
    return benchtarget::AtMost("painted", paintedAt, kTargetSeconds, " s") ? 0 : 1;
}
