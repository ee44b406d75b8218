#pragma once

// A page view in a bare test window over a generated document, with a
// current preset whose stamps are a solid colour (so that a grab shows
// exactly where a stamp is) and the host's calls recorded.

#include "EventLoopWait.h"
#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "ProgramFixture.h"
#include "SolidStampPreset.h"

#include "document/DocumentModel.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "pageview/CCVavUdo.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/WinDisplayCanvas.h"

#include <QApplication>
#include <QStringList>

#include <memory>

namespace pvtest {

using fixtures::WaitUntil;

// The stamps' colour and the pages' colour.
inline constexpr QRgb kStampColour = 0x00C000u;
inline constexpr QRgb kPageColour = 0xE0E8FFu;

inline bool Near(QRgb a, QRgb b, int tolerance = 40) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PageViewTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        app.Pref_DocDPI = 144;
        preset = fixtures::MakeSolidStampPreset(app, QStringLiteral("pv"));
    }
    void TearDown() override {
        window.reset();
        model.reset();
        ProgramFixture::TearDown();
    }

    // A document of `count` pages of `width` x `height` points, each filled
    // with the page colour, with a media box at `origin` and `rotate`.
    QString writeDocument(int count, double width = 300, double height = 400,
                          std::optional<long long> rotate = {}, QPointF origin = {}) {
        fixtures::PdfFixture fixture;
        fixture.pages.clear();
        for (int i = 0; i < count; ++i) {
            fixtures::PdfFixturePage page;
            page.width = width;
            page.height = height;
            page.origin = origin;
            page.rotate = rotate;
            page.fill = QColor(kPageColour);
            fixture.pages.push_back(page);
        }
        const QString path = dir.filePath(QStringLiteral("doc%1.pdf").arg(files++));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }

    // Opens `path` in a page view of a bare window `size` large, shown, its
    // first page on the canvas.
    CCVavUdo& show(const QString& path, QSize size = CCVavUdo::kDesignSize) {
        DocumentOpenResult opened =
            DocumentModel::open(path, QString(), [this](const QString& l) { modelLog << l; });
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        model = std::move(opened.model);
        window = std::make_unique<QWidget>();
        window->resize(size);
        view = new CCVavUdo(app, window.get());
        view->resize(size);
        PageViewHost host;
        host.DisplayPageNumber = [this](int n, int count) {
            pageField = n;
            totalPages = count;
        };
        host.ShowCounter = [this](qint64 c) { counterField = c; };
        host.ProgressStart = [this](int max, const QString& label) {
            progress << QStringLiteral("start %1 %2").arg(max).arg(label);
        };
        host.ProgressStep = [this](int v) { progress << QStringLiteral("step %1").arg(v); };
        host.ProgressEnd = [this] { progress << QStringLiteral("end"); };
        view->setDocument(model.get(), host);
        EXPECT_TRUE(view->MacInitCC());
        view->HandleViewMenu(0);
        window->show();
        EXPECT_TRUE(WaitUntil([this] { return window->isVisible(); }));
        waitForPage();
        return *view;
    }

    void waitForPage() {
        EXPECT_TRUE(WaitUntil([this] {
            return view->WinDisplayCanvas1->pageState() == WinDisplayCanvas::PageState::Rendered;
        }));
    }

    WinDisplayCanvas& canvas() { return *view->WinDisplayCanvas1; }
    QImage grab() { return canvas().grab().toImage(); }
    QPoint pageCorner() { return {canvas().XPagePic(), canvas().YPagePic()}; }
    // The canvas point of page point (x, y) at the current zoom.
    QPoint at(double x, double y) {
        const double s = view->ScaleFactor();
        return pageCorner() + QPoint(int(x * s), int(y * s));
    }
    const PicturesToDraw& stamps(int page) { return *model->stamps(page); }

    QTemporaryDir dir;
    int files = 0;
    std::shared_ptr<Stampy> preset;
    std::unique_ptr<DocumentModel> model;
    std::unique_ptr<QWidget> window;
    CCVavUdo* view = nullptr;
    QStringList modelLog;
    QStringList progress;
    int pageField = 0;
    int totalPages = 0;
    qint64 counterField = -1;
};

} // namespace pvtest
