// The round stamp designer's full redraw: the default seal at zoom 4 with a
// 1600 x 1200 photograph-like centre picture, drawn by the designer's Run as
// every edit and every step of a dragged slider draws it. Target: at most
// 20 ms a redraw, so that a dragged slider redraws at screen rate.
//
// With "--screenshot <file.png>" it shows a designer with its defaults
// instead, saves a picture of the window and ends (scripts/
// screenshot-roundstamp runs it under a virtual X server).

#include "Target.h"
#include "controls/PrefModule.h"
#include "core/AppPrefs.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/wRoundStamp.h"

#include "WindowScreenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>

#include <cstdio>

namespace {

QImage CentrePicture() {
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    return picture;
}

// Shows a fresh designer, lets the window system draw it, saves its picture.
int Screenshot(const QString& path) {
    PrefModule::ByDefault(); // the theme as the program's start-up leaves it
    AppPrefs state;
    return benchscreenshot::SaveWindowPicture(std::make_unique<wRoundStamp>(state, state), path);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const std::optional<QString> path = benchscreenshot::ScreenshotArgument())
        return Screenshot(*path);
    AppPrefs state;
    auto* window = new wRoundStamp(state, state);
    window->BKPic = CentrePicture();
    window->TFReduction->setText(QStringLiteral("10"));
    window->Run(); // first drawing outside the clock (font caches)
    constexpr int kRuns = 200;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRuns; ++i) {
        window->TFCenterAngle->setText(QString::number(200 + i % 20)); // redraws
    }
    const double perRedraw = double(clock.nsecsElapsed()) / 1e6 / kRuns;
    std::printf("round stamp redraw at zoom 4 with a centre picture: %.2f ms (%d runs)\n",
                perRedraw, kRuns);
    const bool met = benchtarget::AtMost("round stamp redraw", perRedraw, 20, " ms");
    delete window;
    return met ? 0 : 1;
}
