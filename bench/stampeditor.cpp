// The stamp editor's preview redraw: a keystroke in the stamp text composes
// the preview again, on the default preset with its picture. Target: at
// most 10 ms a keystroke, so that typing never lags.
//
// With "--screenshot <file.png>" it shows the editor on the default preset
// instead, saves a picture of the window and ends (scripts/
// screenshot-stampeditor runs it under a virtual X server).
//
// Both run on a database of their own in a temporary data folder.

#include "Target.h"
#include "controls/PrefModule.h"
#include "core/AppPrefs.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "stampeditor/wStamps.h"
#include "storage/DB.h"

#include "WindowScreenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>

namespace {

// A program with a new database and its default preset current.
bool StartProgram(AppPrefs& app) {
    InstallCurrentApp(&app);
    app.TabPositionInit();
    if (DB::StartDatabase(app) != DB::StartResult::Ready)
        return false;
    // The sizes as the program's start reads them: the default preset's size
    // is a custom size of the new database.
    StampySizesModule::BuiltInSize_Load();
    StampySizesModule::LoadCustomSize(app);
    StampyModule_Shared::LoadAllStampiesFromTable(app);
    return StampyModule::SelectDefaultStampy(app);
}

int Screenshot(const QString& path) {
    PrefModule::ByDefault(); // the theme as the program's start-up leaves it
    AppPrefs app;
    if (!StartProgram(app))
        return 1;
    return benchscreenshot::SaveWindowPicture(std::make_unique<wStamps>(app, app), path);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication application(argc, argv);
    if (const std::optional<QString> path = benchscreenshot::ScreenshotArgument())
        return Screenshot(*path);
    AppPrefs app;
    if (!StartProgram(app))
        return 1;
    auto* window = new wStamps(app, app);
    window->DrawCanvas(); // first composition outside the clock (font caches)
    constexpr int kRuns = 200;
    const int before = window->PreviewCompositions;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRuns; ++i)
        window->TextArea1->setPlainText(QStringLiteral("Exhibit <Counter> %1 <Picture>").arg(i));
    const double perKeystroke = double(clock.nsecsElapsed()) / 1e6 / kRuns;
    std::printf("stamp editor preview per keystroke: %.2f ms (%d runs, %d compositions)\n",
                perKeystroke, kRuns, window->PreviewCompositions - before);
    const bool met = benchtarget::AtMost("preview per keystroke", perKeystroke, 10, " ms");
    delete window;
    return met ? 0 : 1;
}
