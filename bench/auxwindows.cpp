// Opening the preferences window: building its four pages, loading every
// preference into them and starting its height animation. Target: at most
// 150 ms, so that the Preferences command answers at once.
//
// With "--screenshot <folder>" it shows the preferences window on each of its
// four pages and the auxiliary windows instead, saves a picture of each into
// the folder and ends (scripts/screenshot-windows runs it under a virtual X
// server).

#include "Target.h"
#include "common/FileItem.h"
#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "controls/PrefModule.h"
#include "windows/ErrWin.h"
#include "windows/mErr.h"
#include "windows/wClipBoardError.h"
#include "windows/wIntrospection.h"
#include "windows/wPalette.h"
#include "windows/wReglages.h"

#include "WindowScreenshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

bool Save(QWidget& window, const QString& path) {
    return benchscreenshot::SavePicture(window, path, 800);
}

// The interface settings window, and the diagnostics window listing this
// program's file.
bool SettingsScreenshots(const QString& folder) {
    auto* settings = new wReglages({});
    settings->show();
    bool saved = Save(*settings, QDir(folder).filePath(QStringLiteral("interface-settings.png")));
    settings->close();
    wIntrospection* diagnostics = wIntrospection::instance();
    wIntrospection::AppendRows(
        diagnostics->LB1(), FileItemProperties(FileItem(QCoreApplication::applicationFilePath())));
    saved = Save(*diagnostics, QDir(folder).filePath(QStringLiteral("introspection.png"))) && saved;
    diagnostics->close();
    return saved;
}

int Screenshots(const QString& folder) {
    QDir().mkpath(folder);
    PrefModule::ByDefault();
    SoundUtil::InitTabSound();
    ProgramState state;
    state.Pref_FTPAdress = QStringLiteral("ftp://files.example.org/exhibits/");
    state.Pref_FTPUser = QStringLiteral("clerk");
    state.Pref_FTPPass = QStringLiteral("s3cr$t");
    state.Pref_FTPPort = 2121;
    state.Pref_LinkOrder = QStringLiteral("12");
    bool saved = true;
    auto* palette = new wPalette(state, {});
    const char* pages[] = {"general", "update", "link", "advanced"};
    for (int i = 0; i < 4; ++i) {
        palette->TheToggleButton_Pressed(i);
        saved = Save(*palette,
                     QDir(folder).filePath(
                         QStringLiteral("preferences-%1.png").arg(QLatin1String(pages[i])))) &&
                saved;
    }
    palette->close();
    saved = SettingsScreenshots(folder) && saved;
    mErr::Display(
        QStringLiteral("App.UnhandledException"), QStringLiteral("std::out_of_range"),
        QStringLiteral("std::__throw_out_of_range_fmt(char const*, ...)\n"
                       "QObject::event(QEvent*)\nQApplication::notify(QObject*, QEvent*)"));
    saved = Save(*ErrWin::existing(), QDir(folder).filePath(QStringLiteral("error-report.png"))) &&
            saved;
    ErrWin::existing()->close();
    wClipBoardError* clipboard = wClipBoardError::instance();
    clipboard->UpdateTA(QStringLiteral("Exhibit 12 - page 3 of 7"),
                        QStringLiteral("The clipboard holds no page range: \"Exhibit 12 - page 3 "
                                       "of 7\".\nCopy a range such as 2-4."));
    saved = Save(*clipboard, QDir(folder).filePath(QStringLiteral("clipboard-error.png"))) && saved;
    clipboard->close();
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const std::optional<QString> folder = benchscreenshot::ScreenshotArgument())
        return Screenshots(*folder);
    SoundUtil::InitTabSound();
    ProgramState state;
    delete new wPalette(state, {}); // first opening outside the clock (fonts, pictures)
    constexpr int kRuns = 20;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRuns; ++i)
        delete new wPalette(state, {});
    const double perOpening = double(clock.nsecsElapsed()) / 1e6 / kRuns;
    std::printf("preferences window opening: %.2f ms (%d runs)\n", perOpening, kRuns);
    return benchtarget::AtMost("preferences window opening", perOpening, 150, " ms") ? 0 : 1;
}
